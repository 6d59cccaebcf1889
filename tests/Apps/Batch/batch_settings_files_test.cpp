// A pipe or a file of gigabytes at a settings file's name (the preferences,
// the user's media sizes): every family's run still ends by itself, saying
// the file is not read, with the settings' defaults; the file is left as it
// was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "AppDataScope.h"
#include "BoundedRun.h"
#include "PdfFixtures.h"
#include "TestPaths.h"

namespace fs = std::filesystem;

namespace {

// Generous: a run past it is stuck, not slow.
const testsupport::RunBounds kBounds{rlim_t(6) << 30, 120, 180};

struct Family {
    const char* name;
    std::vector<std::string> arguments;
    // Which settings files its run reads.
    bool readsPreferences;
    bool readsMedia;
};

TEST(BatchSettingsFiles, APipeOrAHugeFileAtASettingsFileIsNotReadAndTheDefaultsHold)
{
    const std::string bates = testsupport::sourceDir() + "/samples/bates.nxp";
    const Family families[] = {
        {"stamp", {"--command", "StamperCmd", "--params", bates, "--output-dir", "out"}, true, false},
        {"report", {"--command", "ReportAllLinksCmd", "--set", "ReportFile:string=out/report.pdf"}, true, false},
        {"bookmark",
         {"--exec", "Tolvek::BMBookmarkFolderMenuItemIName", "--set", "mAddTree:bool=false", "--set",
          "mRootFolder:string=chapters", "--set", "mSavePath:string=out/book.pdf"},
         true, false},
        {"imposition",
         {"--exec", "Tolvek::IMPMenuItemIName", "--set", "kImposType:int=0", "--set", "kHorCopies:int=2", "--set",
          "kVertCopies:int=2", "--set", "kAutoSizeMedia:bool=true", "--output-dir", "out"},
         true, true},
    };
    const char* const files[] = {"OrvindaleSettings.osetf", "ImpositionCustomMedia.osetf"};
    const char* const kinds[] = {"pipe", "2 GB"};
    for (const char* settingsFile : files) {
        for (const char* kind : kinds) {
            for (const Family& family : families) {
                SCOPED_TRACE(std::string(settingsFile) + ", " + kind + ", " + family.name);
                const testsupport::AppDataScope appData;
                testsupport::ScratchFolder folder;
                fs::create_directory(folder.path() / "out");
                fs::copy_file(testsupport::sourceDir() + "/samples/letter-2.pdf", folder.file("letter.pdf"));
                fs::create_directory(folder.path() / "chapters");
                fs::copy_file(folder.file("letter.pdf"), folder.file("chapters/letter.pdf"));
                const fs::path settings = appData.dataHome().toStdString() + "/Tolvek/PDF Orvindale/Settings";
                fs::create_directories(settings);
                const fs::path path = settings / settingsFile;
                if (std::string(kind) == "pipe") {
                    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
                } else {
                    { std::ofstream create(path); }
                    fs::resize_file(path, std::uintmax_t(2) << 30);
                }

                std::vector<std::string> arguments = family.arguments;
                arguments.push_back("letter.pdf");
                const testsupport::BoundedRun run = testsupport::runBatchBounded(folder, arguments, kBounds);
                ASSERT_FALSE(run.killed) << "still running after " << kBounds.wallSeconds << " s";
                EXPECT_EQ(run.signal, 0) << run.output;
                EXPECT_EQ(run.status, 0) << run.output;
                EXPECT_NE(run.output.find("letter.pdf: done"), std::string::npos) << run.output;
                const bool reads = std::string(settingsFile) == files[0] ? family.readsPreferences : family.readsMedia;
                const std::string note = "The settings file " + path.string() + (kind == kinds[0] ? " is not a regular file" : " is larger than 1 MB");
                if (reads)
                    EXPECT_NE(run.output.find(note), std::string::npos) << run.output;
                EXPECT_EQ(fs::is_fifo(path), kind == kinds[0]) << "the file is left as it was";
                if (kind == kinds[1])
                    EXPECT_EQ(fs::file_size(path), std::uintmax_t(2) << 30) << "the file is left as it was";
                // The stamp's Bates number has the default length.
                if (std::string(family.name) == "stamp")
                    EXPECT_NE(testsupport::pdfText(folder.file("out/letter.pdf")).find("ABC000001"), std::string::npos);
            }
        }
    }
}

} // namespace
