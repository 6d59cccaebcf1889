// The form fields an action names (/Fields): a checkable list of the
// document's fields, read from and written back to the action dictionary.
#pragma once

#include "host/cos.h"
#include "host/pd.h"

class QListWidget;

// Lists the document's fields by full name, checked when /Fields names
// them (by name or as a field dictionary); names the document lacks are
// kept as checked entries of their own.
void fillFieldList(QListWidget* list, const host::PDDoc& doc, const host::CosObj& actionDict);
// /Fields becomes the checked names, or goes when none is checked (every
// field).
void storeFieldList(const QListWidget* list, const host::CosObj& actionDict);
