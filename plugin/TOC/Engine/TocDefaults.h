// The parameters a new "TocCmd" starts with: every key of a contents job
// with the value the engine uses when the key is absent, so that the runner
// knows each key and its type.
#pragma once

#include "host/cabinet.h"

namespace toc {

void PutEngineDefaults(host::ASCab& cabinet);

// The keys a contents job reads that the defaults above do not hold (the
// heading levels and the files of a contents of several files), each with
// a value of its type; a trailing '#' stands for the level or file number.
void PutReadKeys(host::ASCab& keys);

} // namespace toc
