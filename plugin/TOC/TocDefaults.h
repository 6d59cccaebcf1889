// The parameters a new "TocCmd" starts with: every key of a contents job
// with the value the engine uses when the key is absent, so that the runner
// knows each key and its type.
#pragma once

#include "host/cabinet.h"

namespace toc {

void PutEngineDefaults(host::ASCab& cabinet);

} // namespace toc
