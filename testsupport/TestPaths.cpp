/*
 * Makes each test's scratch space and runs commands through the shell. ScratchFolder creates a
 * uniquely named folder under the system temporary folder and removes it, with everything in it,
 * when destroyed. runBatch builds one shell line: cd into the folder, the optional prefix, then
 * the built orvindale-batch with the plug-in folder. It hands that line to runCommand, which
 * collects the combined output through a pipe.
 */
#include "TestPaths.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <sys/wait.h>

namespace testsupport {

ScratchFolder::ScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "orvindale-scratch-XXXXXX").string();
    // mkdtemp fills in the six X's inside the string's own buffer, so pattern holds the real name
    // afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a scratch folder");
    m_path = pattern;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code error;
    // The error_code overload keeps the destructor from throwing; a folder that cannot be removed
    // is left behind silently.
    std::filesystem::remove_all(m_path, error);
}

std::vector<std::string> ScratchFolder::entryNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_path))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string shellQuoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text) {
        // A quote cannot sit inside single quotes, so it closes the word, adds an escaped quote
        // and reopens: it's becomes 'it'\''s'.
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

int runCommand(const std::string& commandLine, std::string& output)
{
    output.clear();
    FILE* pipe = popen((commandLine + " 2>&1").c_str(), "r");
    if (!pipe)
        return -1;
    std::array<char, 4096> buffer;
    size_t count;
    while ((count = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        output.append(buffer.data(), count);
    const int status = pclose(pipe);
    // A command ended by a signal gives -1, as a failed popen does.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int runBatch(const ScratchFolder& folder, const std::string& arguments, std::string& output,
             const std::string& runVia)
{
    // Only the folder and plug-in path are quoted; arguments reach the shell as written.
    return runCommand("cd " + shellQuoted(folder.path().string()) + " && " + (runVia.empty() ? "" : runVia + " ") +
                          binDir() + "/orvindale-batch --plugin-dir " + shellQuoted(pluginDir()) + " " + arguments,
                      output);
}

} // namespace testsupport
