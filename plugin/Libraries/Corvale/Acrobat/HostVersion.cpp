/*
 * Reports a host too old for a call by throwing a plug-in error with code 1 that names the call,
 * the requirement, the file and the line.
 */
#include "Libraries/Corvale/Acrobat/HostVersion.h"

#include <string>

namespace orvindale {

void AVAssertFailed(const char* requirement, const char* call, const char* file, int line)
{
    throw host::PluginError(1, std::string("The host is too old: ") + call + " needs " + requirement + " (" + file + ":"
                                   + std::to_string(line) + ")");
}

} // namespace orvindale
