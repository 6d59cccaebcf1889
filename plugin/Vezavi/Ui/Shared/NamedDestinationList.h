// The named destinations of a document in a combo box, for the dialogs
// that let the user pick one.
#pragma once

#include "host/pd.h"

class QComboBox;

// Fills the box with the document's named destinations in the tree's
// order; with `limit` above 0 and more names than that, only `limit` names
// and then "more...". With `showProgress`, the progress monitor counts the
// names loaded.
void LoadNamedDestToList(QComboBox* box, const host::PDDoc& doc, unsigned short showProgress, long limit);
