// Where tests find the built programs, the plug-in and their scratch space.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

inline std::string binDir() { return ORVINDALE_BIN_DIR; }
inline std::string pluginDir() { return ORVINDALE_PLUGIN_DIR; }
inline std::string sourceDir() { return ORVINDALE_SOURCE_DIR; }
// The library that, preloaded, refuses the window platform's plug-in as the
// loader refuses a module it has no memory to map (PlatformPluginRefusal.cpp).
inline std::string platformPluginRefusal() { return ORVINDALE_PLATFORM_PLUGIN_REFUSAL; }

// The pdflatex manual the tests share: bookmarks in three levels, links,
// named destinations (its .tex stands beside it).
inline std::string latexManual() { return sourceDir() + "/tests/SM/SplitNavigation/data/manual.pdf"; }

// The dblatex user manual: 143 pages, 339 bookmarks, a contents section of
// links (tests/data/README.md says where it comes from).
inline std::string dblatexManual() { return sourceDir() + "/tests/data/dblatex-manual.pdf"; }

// A fresh folder removed when the object goes away.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::string file(const std::string& name) const { return (m_path / name).string(); }
    // The names of what the folder holds, sorted.
    std::vector<std::string> entryNames() const;

private:
    std::filesystem::path m_path;
};

// `text` as one shell word, in single quotes.
std::string shellQuoted(const std::string& text);

// Runs a command line through the shell; answers its exit code and puts
// what it printed (stdout and stderr together) in
// `output`.
int runCommand(const std::string& commandLine, std::string& output);

// Runs orvindale-batch with the built plug-in, in `folder`, with
// `arguments` (shell syntax); answers its exit status and puts what it
// printed in `output`. `runVia`, when given, is put before the program on
// the command line: variables to set, env with its options, or a program
// that runs the rest.
int runBatch(const ScratchFolder& folder, const std::string& arguments, std::string& output,
             const std::string& runVia = {});

} // namespace testsupport
