// The keys a batch command reads beyond the parameters it starts with.
#pragma once

namespace host {

// The command property that names them: a cabinet holding each such key
// with a value of the key's type. A key ending in '#' stands for that text
// followed by any decimal number ("mtype#" for "mtype1", "mtype2" ...).
constexpr const char* CommandParamKeysProp = "ParamKeys";

} // namespace host
