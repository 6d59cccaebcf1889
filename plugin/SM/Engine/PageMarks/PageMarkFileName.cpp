#include "SM/Engine/PageMarks/PageMarkFileName.h"

#include <string_view>

#include "Services/OutputNames.h"

namespace pagemark {
namespace {

// Only "/" separates folders: a backslash is a character of the name (the
// cleaner makes it "_").
bool IsSeparator(char c) { return c == '/'; }

// An absolute path whose every folder is a plain name.
bool IsPlainAbsolutePath(std::string_view path)
{
    if (path.empty() || path.front() != '/')
        return false;
    for (size_t start = 1; start < path.size();) {
        size_t end = start;
        while (end < path.size() && !IsSeparator(path[end]))
            ++end;
        const std::string_view step = path.substr(start, end - start);
        if (step.empty() || step == "." || step == "..")
            return false;
        start = end + 1;
    }
    return !IsSeparator(path.back());
}

} // namespace

bool CleanFileName(std::string& name)
{
    size_t nameStart = 0;
    for (size_t i = 0; i < name.size(); ++i)
        if (IsSeparator(name[i]))
            nameStart = i + 1;
    std::string folder = IsPlainAbsolutePath(name) ? name.substr(0, nameStart) : std::string();
    std::string last = name.substr(nameStart);
    if (last.empty() || last == "." || last == "..")
        return false;
    // Through the cleaner of every output name, full stops kept.
    name = folder + outputname::CleanOutputName(last, outputname::Rules::Plain);
    return true;
}

} // namespace pagemark
