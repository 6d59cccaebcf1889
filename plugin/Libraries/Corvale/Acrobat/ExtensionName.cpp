/*
 * Turns the plug-in's fixed extension name into a host atom on each call.
 */
#include "Libraries/Corvale/Acrobat/ExtensionName.h"

namespace {

constexpr const char* kExtensionName = "Tolvek::OrvindalePlugin";

} // namespace

host::ASAtom GetExtensionName() { return host::atomFromString(kExtensionName); }
