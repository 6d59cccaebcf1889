// Which libraries a run maps: poppler and the libraries under it come with
// the host's page reader, opened only when a page is drawn or its text is
// read; without the reader such a run fails the file with a clear message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PdfFixtures.h"
#include "TestPaths.h"

namespace fs = std::filesystem;
using testsupport::shellQuoted;

namespace {

struct LoadedLibraries {
    int status = -1;
    std::string output; // what the run printed, the loader's lines left out
    std::string loaded; // the loader's lines
};

// Runs `program` in `folder` with the loader reporting every file it maps.
LoadedLibraries runLogged(const testsupport::ScratchFolder& folder, const std::string& program,
                          const std::string& arguments)
{
    const std::string log = folder.file("loader.log");
    LoadedLibraries run;
    run.status = testsupport::runCommand("cd " + shellQuoted(folder.path().string()) + " && LD_DEBUG=files LD_DEBUG_OUTPUT="
                                             + shellQuoted(log) + " " + shellQuoted(program) + " --plugin-dir "
                                             + shellQuoted(testsupport::pluginDir()) + " " + arguments,
                                         run.output);
    // The loader writes one file per process, named after its id.
    for (const auto& entry : fs::directory_iterator(folder.path()))
        if (entry.path().filename().string().rfind("loader.log", 0) == 0) {
            std::ifstream in(entry.path());
            run.loaded.append(std::istreambuf_iterator<char>(in), {});
        }
    return run;
}

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The loader names each file it maps as "file=NAME", NAME a path for a
// module opened by its path.
bool maps(const LoadedLibraries& run, const std::string& library)
{
    for (size_t at = run.loaded.find("file="); at != std::string::npos; at = run.loaded.find("file=", at + 1)) {
        const size_t end = run.loaded.find_first_of(" \n", at);
        if (run.loaded.substr(at + 5, end - at - 5).find(library) != std::string::npos)
            return true;
    }
    return false;
}

TEST(BatchLibraries, PopplerIsMappedOnlyByRunsThatReadPages)
{
    struct Case {
        const char* arguments;
        bool readsPages;
    };
    const Case cases[] = {
        {"--list-commands", false},
        {"--merge merged.pdf a.pdf b.pdf", false},
        {"--command ZEMO_CreatePageLinksCmd a.pdf", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.arguments);
        testsupport::ScratchFolder folder;
        testsupport::PdfBuilder().pages(2).write(folder.file("a.pdf"));
        testsupport::PdfBuilder().pages(1).write(folder.file("b.pdf"));
        const LoadedLibraries run = runLogged(folder, testsupport::binDir() + "/orvindale-batch", test.arguments);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_TRUE(maps(run, "OrvindalePlugin.so")) << run.loaded;
        EXPECT_EQ(maps(run, "libpoppler"), test.readsPages) << run.loaded;
        EXPECT_EQ(maps(run, "libOrvindaleHostPageReader.so"), test.readsPages) << run.loaded;
    }
}

// The window system's platform plug-in (offscreen, headless) is started by
// the widgets' application alone: a run that makes no widgets does without
// it, a menu item's run, whose dialogs are made unattended, has it and
// works.
TEST(BatchLibraries, OnlyRunsThatMakeWidgetsStartThePlatformPlugin)
{
    struct Case {
        const char* arguments;
        bool makesWidgets;
        const char* written; // a file the run must leave in the folder
    };
    const Case cases[] = {
        {"--list-commands", false, nullptr},
        {"--merge merged.pdf a.pdf b.pdf", false, "merged.pdf"},
        {"--mark 1=first --output-dir out a.pdf", false, "out/a.pdf"},
        {"--command ZEMO_CreatePageLinksCmd --output-dir out a.pdf", false, "out/a.pdf"},
        {"--exec Tolvek::SMSplitMenuItemIName --set PagesPerFile:int=1 --set SaveAsSource:bool=false "
         "--set TargetFolderName:string=out/ a.pdf",
         true, "out/a_1.pdf"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.arguments);
        testsupport::ScratchFolder folder;
        fs::create_directories(folder.path() / "out");
        testsupport::PdfBuilder().pages(2).write(folder.file("a.pdf"));
        testsupport::PdfBuilder().pages(1).write(folder.file("b.pdf"));
        const LoadedLibraries run = runLogged(folder, testsupport::binDir() + "/orvindale-batch", test.arguments);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(maps(run, "libqoffscreen.so"), test.makesWidgets) << run.loaded;
        if (test.written)
            EXPECT_TRUE(fs::exists(folder.path() / test.written)) << run.output;
    }
}

TEST(BatchLibraries, WithoutThePageReaderAFileThatNeedsItFailsWithAMessageAndStaysAsItWas)
{
    // The runner and the host library laid out as installed, without the
    // page reader beside the host library.
    testsupport::ScratchFolder folder;
    fs::create_directories(folder.path() / "bin");
    fs::create_directories(folder.path() / "lib");
    fs::copy_file(testsupport::binDir() + "/orvindale-batch", folder.path() / "bin/orvindale-batch");
    fs::create_symlink(fs::path(testsupport::binDir()) / "../lib/libOrvindaleHost.so",
                       folder.path() / "lib/libOrvindaleHost.so");
    testsupport::PdfBuilder().pages(2).write(folder.file("a.pdf"));
    testsupport::PdfBuilder().pages(1).write(folder.file("b.pdf"));
    const std::string before = fileBytes(folder.file("a.pdf"));

    const std::string program = folder.file("bin/orvindale-batch");
    const LoadedLibraries reading =
        runLogged(folder, program, "--command ZEMO_CreatePageLinksCmd --save a.pdf b.pdf");
    EXPECT_EQ(reading.status, 1) << "files failed, no crash: " << reading.output;
    EXPECT_NE(reading.output.find("a.pdf: failed"), std::string::npos) << reading.output;
    EXPECT_NE(reading.output.find("b.pdf: failed"), std::string::npos) << reading.output;
    EXPECT_NE(reading.output.find("the page reader cannot be loaded, so pages cannot be drawn nor their text read: "),
              std::string::npos)
        << reading.output;
    EXPECT_NE(reading.output.find("libOrvindaleHostPageReader.so"), std::string::npos) << reading.output;
    EXPECT_FALSE(maps(reading, "libpoppler")) << reading.loaded;
    EXPECT_EQ(fileBytes(folder.file("a.pdf")), before);

    // What does not read pages runs as before.
    const LoadedLibraries merging = runLogged(folder, program, "--merge merged.pdf a.pdf b.pdf");
    EXPECT_EQ(merging.status, 0) << merging.output;
    EXPECT_TRUE(fs::exists(folder.file("merged.pdf")));
}

} // namespace
