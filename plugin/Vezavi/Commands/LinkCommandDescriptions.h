// The lines that describe a link batch command's parameters in a sequence
// window: entries "1", "2", ... of the description cabinet. A value outside
// the codes a line knows reads "Unknown".
#pragma once

#include <string_view>

#include "host/cabinet.h"

void BuildLinkParamDesc(std::string_view commandName, const host::ASCab& params, host::ASCab& description);
