#include "Libraries/Corvale/Acrobat/AssertionReport.h"

#include <string>

#include "host/core.h"

namespace orvindale {
namespace {

// Source paths are reported from the plug-in's own folder on, so that the
// text does not depend on where the sources were built.
const char* ModuleName(const char* file)
{
    const std::string_view path(file);
    const auto position = path.rfind("plugin/");
    return position == std::string_view::npos ? file : file + position + 7;
}

} // namespace

void AVAssertFailed(const char* expression, const char* file, int line)
{
    throw host::PluginError(1, std::string("Assertion '") + expression + "' failed in module: " + ModuleName(file)
                                   + " at line: " + std::to_string(line));
}

} // namespace orvindale
