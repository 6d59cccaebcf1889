// The text description of split parameters that the host shows for the
// command in a batch sequence: host texts under the keys "1" to "19".
#pragma once

#include "host/cabinet.h"

// Writes the description of `params` into `desc` (emptied on a host error).
void PIBuildParamDescFromParams(const host::ASCab& params, host::ASCab& desc);
