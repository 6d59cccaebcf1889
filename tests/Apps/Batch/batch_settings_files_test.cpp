// A pipe or a file of gigabytes at a settings file's name (the preferences,
// the user's media sizes): every family's run still ends by itself, saying
// the file is not read, with the settings' defaults; the file is left as it
// was. Likewise a pipe or a folder at the name of a settings file's lock,
// and a lock another run holds: the run ends, saying the settings are not
// written, and a stop signal ends it while it waits.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "AppDataScope.h"
#include "BoundedRun.h"
#include "PdfFixtures.h"
#include "SpawnedBatch.h"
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

// A run of each family on "letter.pdf"; the imposition's names a sheet of
// its own, which it keeps among the user's sizes.
std::vector<Family> Families()
{
    const std::string bates = testsupport::sourceDir() + "/samples/bates.nxp";
    return {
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
}

// A scratch folder with "letter.pdf", "chapters/letter.pdf" and "out", and
// the settings folder of `appData`.
struct RunFolder {
    explicit RunFolder(const testsupport::AppDataScope& appData)
        : settings(appData.dataHome().toStdString() + "/Tolvek/PDF Orvindale/Settings")
    {
        fs::create_directory(folder.path() / "out");
        fs::copy_file(testsupport::sourceDir() + "/samples/letter-2.pdf", folder.file("letter.pdf"));
        fs::create_directory(folder.path() / "chapters");
        fs::copy_file(folder.file("letter.pdf"), folder.file("chapters/letter.pdf"));
        fs::create_directories(settings);
    }
    testsupport::ScratchFolder folder;
    fs::path settings;
};

TEST(BatchSettingsFiles, APipeOrAHugeFileAtASettingsFileIsNotReadAndTheDefaultsHold)
{
    const std::vector<Family> families = Families();
    const char* const files[] = {"OrvindaleSettings.osetf", "ImpositionCustomMedia.osetf"};
    const char* const kinds[] = {"pipe", "2 GB"};
    for (const char* settingsFile : files) {
        for (const char* kind : kinds) {
            for (const Family& family : families) {
                SCOPED_TRACE(std::string(settingsFile) + ", " + kind + ", " + family.name);
                const testsupport::AppDataScope appData;
                const RunFolder run(appData);
                const testsupport::ScratchFolder& folder = run.folder;
                const fs::path path = run.settings / settingsFile;
                if (std::string(kind) == "pipe") {
                    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
                } else {
                    { std::ofstream create(path); }
                    fs::resize_file(path, std::uintmax_t(2) << 30);
                }

                std::vector<std::string> arguments = family.arguments;
                arguments.push_back("letter.pdf");
                const testsupport::BoundedRun ran = testsupport::runBatchBounded(folder, arguments, kBounds);
                ASSERT_FALSE(ran.killed) << "still running after " << kBounds.wallSeconds << " s";
                EXPECT_EQ(ran.signal, 0) << ran.output;
                EXPECT_EQ(ran.status, 0) << ran.output;
                EXPECT_NE(ran.output.find("letter.pdf: done"), std::string::npos) << ran.output;
                const bool reads = std::string(settingsFile) == files[0] ? family.readsPreferences : family.readsMedia;
                const std::string note = "The settings file " + path.string() + (kind == kinds[0] ? " is not a regular file" : " is larger than 1 MB");
                if (reads)
                    EXPECT_NE(ran.output.find(note), std::string::npos) << ran.output;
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

// A pipe put at the preferences file's name as a run starts, after the run
// may have looked at the name and before it opens it: while the run lives,
// the name is taken in turns by the file and by a pipe. The run never waits
// on the pipe; it ends by itself, and wherever it met the pipe it says so.
TEST(BatchSettingsFiles, APipePutAtThePreferencesAsARunStartsBlocksNothing)
{
    const testsupport::AppDataScope appData;
    const RunFolder run(appData);
    const fs::path path = run.settings / "OrvindaleSettings.osetf";
    const fs::path file = run.folder.file("prefs.osetf");
    std::atomic<bool> ended{false};
    std::thread turns([&] {
        while (!ended) {
            std::ofstream(file) << "[General]\nS%3ABatesFixedLength=6\n";
            std::error_code ignored;
            fs::rename(file, path, ignored);
            fs::remove(path, ignored);
            ::mkfifo(path.c_str(), 0600);
        }
    });
    std::vector<std::string> arguments = Families().front().arguments;
    arguments.push_back("letter.pdf");
    const testsupport::BoundedRun ran = testsupport::runBatchBounded(run.folder, arguments, kBounds);
    ended = true;
    turns.join();
    ASSERT_FALSE(ran.killed) << "still running after " << kBounds.wallSeconds << " s";
    EXPECT_EQ(ran.signal, 0) << ran.output;
    EXPECT_EQ(ran.status, 0) << ran.output;
    EXPECT_NE(ran.output.find("letter.pdf: done"), std::string::npos) << ran.output;
    std::istringstream lines(ran.output);
    for (std::string line; std::getline(lines, line);)
        if (line.find(path.string()) != std::string::npos)
            EXPECT_NE(line.find(" is not a regular file"), std::string::npos)
                << "an unclear note: " << line;
}

// The imposition of the families, on a sheet of its own, which it keeps
// among the user's sizes.
Family ImpositionOnANewSheet()
{
    return {"imposition on a new sheet",
            {"--exec", "Tolvek::IMPMenuItemIName", "--set", "kImposType:int=0", "--set", "kHorCopies:int=2", "--set",
             "kVertCopies:int=2", "--set", "kAutoSizeMedia:bool=false", "--set", "kSheetName:string=Poster", "--set",
             "kHorSheetSize:double=1400", "--set", "kVertSheetSize:double=1800", "--output-dir", "out"},
            true, true};
}

TEST(BatchSettingsFiles, APipeOrAFolderAtASettingsLockEndsTheRunWithANoteAndNothingWritten)
{
    std::vector<Family> families = Families();
    families.push_back(ImpositionOnANewSheet());
    struct Lock {
        const char* settingsFile;
        std::vector<Family> writers;
    };
    const Lock locks[] = {{"OrvindaleSettings.osetf", families},
                          {"ImpositionCustomMedia.osetf", {ImpositionOnANewSheet()}}};
    for (const Lock& lock : locks) {
        for (const bool pipe : {true, false}) {
            for (const Family& family : lock.writers) {
                SCOPED_TRACE(std::string(lock.settingsFile) + (pipe ? ", pipe, " : ", folder, ") + family.name);
                const testsupport::AppDataScope appData;
                const RunFolder run(appData);
                const fs::path file = run.settings / lock.settingsFile;
                const fs::path lockPath = file.string() + ".lock";
                if (pipe)
                    ASSERT_EQ(::mkfifo(lockPath.c_str(), 0600), 0);
                else
                    fs::create_directory(lockPath);

                std::vector<std::string> arguments = family.arguments;
                arguments.push_back("letter.pdf");
                const testsupport::BoundedRun ran = testsupport::runBatchBounded(run.folder, arguments, kBounds);
                ASSERT_FALSE(ran.killed) << "still running after " << kBounds.wallSeconds << " s";
                EXPECT_EQ(ran.signal, 0) << ran.output;
                EXPECT_EQ(ran.status, 0) << ran.output;
                EXPECT_NE(ran.output.find("letter.pdf: done"), std::string::npos) << ran.output;
                const std::string note = "The settings file " + file.string() + " is not written: its lock "
                                         + lockPath.string() + (pipe ? " is not a regular file" : " is a folder");
                EXPECT_NE(ran.output.find(note), std::string::npos) << ran.output;
                EXPECT_FALSE(fs::exists(file)) << "written past its lock";
                EXPECT_TRUE(pipe ? fs::is_fifo(lockPath) : fs::is_directory(lockPath)) << "the lock was touched";
            }
        }
    }
}

// A link at a settings file's name, to a file elsewhere or to nothing, and
// (for a run as root) a file of another user there: the file is neither
// read nor written, and the file elsewhere, an entry that is no size among
// them, stays as it was.
TEST(BatchSettingsFiles, ALinkOrAnotherUsersFileAtASettingsFileIsNeitherReadNorWritten)
{
    const std::string bytes = "[General]\nvictim=media\n";
    const struct {
        const char* settingsFile;
        Family writer;
    } files[] = {{"OrvindaleSettings.osetf", Families().front()},
                 {"ImpositionCustomMedia.osetf", ImpositionOnANewSheet()},
                 {"ImpLastUsed.osetf", Families().back()}};
    const char* const kinds[] = {"link to a file", "link to nothing", "another user's file"};
    for (const auto& each : files) {
        for (const std::string kind : kinds) {
            SCOPED_TRACE(std::string(each.settingsFile) + ", " + kind);
            if (kind == kinds[2] && ::geteuid() != 0)
                continue; // only root can give a file to another user
            const testsupport::AppDataScope appData;
            const RunFolder run(appData);
            const fs::path path = run.settings / each.settingsFile;
            const fs::path elsewhere = run.folder.file("elsewhere.osetf");
            const fs::path nowhere = run.folder.file("nowhere.osetf");
            std::ofstream(elsewhere) << bytes;
            if (kind == kinds[0]) {
                fs::create_symlink(elsewhere, path);
            } else if (kind == kinds[1]) {
                fs::create_symlink(nowhere, path);
            } else {
                std::ofstream(path) << bytes;
                ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
            }

            std::vector<std::string> arguments = each.writer.arguments;
            arguments.push_back("letter.pdf");
            const testsupport::BoundedRun ran = testsupport::runBatchBounded(run.folder, arguments, kBounds);
            ASSERT_FALSE(ran.killed) << "still running after " << kBounds.wallSeconds << " s";
            EXPECT_EQ(ran.status, 0) << ran.output;
            EXPECT_NE(ran.output.find("letter.pdf: done"), std::string::npos) << ran.output;
            const std::string why = kind == kinds[2] ? " belongs to another user" : " is a link";
            EXPECT_NE(ran.output.find("The settings file " + path.string() + why), std::string::npos) << ran.output;
            const fs::path target = kind == kinds[2] ? path : elsewhere;
            std::ifstream in(target);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes) << target << " was written";
            EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere))) << "made where a link points";
            EXPECT_EQ(fs::is_symlink(fs::symlink_status(path)), kind != kinds[2]);
        }
    }
}

// The preferences' lock held by a run on another machine (one sharing the
// home folder): a run waits a few seconds for it, then ends without writing
// the preferences, saying so; a stop signal while it waits ends it at once.
TEST(BatchSettingsFiles, ALockHeldElsewhereIsWaitedOnBrieflyAndAStopSignalEndsTheWait)
{
    struct Case {
        const char* name;
        int signal;
        const char* says;
    };
    const Case cases[] = {
        {"no signal", 0, "is held by another run and was not let go within"},
        {"SIGTERM", SIGTERM, "the run was stopped while it waited for the lock"},
        {"SIGHUP", SIGHUP, "the run was stopped while it waited for the lock"},
        {"SIGINT", SIGINT, "the run was stopped while it waited for the lock"},
    };
    const Family stamp = Families().front();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::AppDataScope appData;
        const RunFolder run(appData);
        const fs::path file = run.settings / "OrvindaleSettings.osetf";
        const fs::path lock = file.string() + ".lock";
        // As the settings class writes it: process, program, machine.
        const std::string held = "4242\norvindale-batch\nanother-machine.invalid\n";
        std::ofstream(lock) << held;

        std::vector<std::string> arguments = stamp.arguments;
        arguments.push_back("letter.pdf");
        // The run opens the lock to see who holds it, as a run waiting for
        // it does: the signal comes then.
        const testsupport::SignalledOnOpen ran = testsupport::RunSignalledOnOpen(
            arguments, run.folder.path(), run.folder.file("output.txt"), lock, c.signal, kBounds.wallSeconds);
        ASSERT_FALSE(ran.killed) << "still running after " << kBounds.wallSeconds << " s\n" << ran.output;
        EXPECT_TRUE(ran.opened) << ran.output;
        EXPECT_EQ(ran.signal, 0) << ran.output;
        EXPECT_NE(ran.output.find("letter.pdf: done"), std::string::npos) << ran.output;
        EXPECT_NE(ran.output.find("The settings file " + file.string() + " is not written: "), std::string::npos)
            << ran.output;
        EXPECT_NE(ran.output.find(c.says), std::string::npos) << ran.output;
        EXPECT_FALSE(fs::exists(file)) << "written past its lock";
        std::ifstream in(lock);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), held) << "the lock was touched";
    }
}

// An imposition with no sheet of its own: the sheet the last run used, into
// `out`.
std::vector<std::string> PlainImposition(const std::string& out)
{
    return {"--exec", "Tolvek::IMPMenuItemIName", "--set", "kImposType:int=0", "--output-dir", out, "letter.pdf"};
}

std::string Contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Imposition runs side by side, each naming a sheet of its own: each keeps
// its sheet among the user's sizes without losing those the others kept
// meanwhile, and the next run without a sheet imposes on the one last used.
TEST(BatchSettingsFiles, ImpositionRunsSideBySideKeepEverySheet)
{
    const testsupport::AppDataScope appData;
    const RunFolder run(appData);
    const fs::path media = run.settings / "ImpositionCustomMedia.osetf";
    constexpr int kRounds = 3;
    constexpr int kAtATime = 4;
    std::vector<std::string> sheets;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::pair<pid_t, std::string>> runs;
        for (int each = 0; each < kAtATime; ++each) {
            const std::string sheet = "Sheet_" + std::to_string(round) + "_" + std::to_string(each);
            const std::string input = sheet + ".pdf";
            fs::copy_file(run.folder.file("letter.pdf"), run.folder.file(input));
            sheets.push_back(sheet);
            const std::vector<std::string> arguments = {
                "--exec", "Tolvek::IMPMenuItemIName", "--set", "kImposType:int=0", "--set",
                "kAutoSizeMedia:bool=false", "--set", "kSheetName:string=" + sheet, "--set",
                "kHorSheetSize:double=" + std::to_string(1300 + 10 * sheets.size()), "--set",
                "kVertSheetSize:double=1700", "--output-dir", "out", input};
            const std::string output = run.folder.file(sheet + ".txt");
            const pid_t pid = testsupport::SpawnBatch(arguments, run.folder.path(), output);
            ASSERT_GT(pid, 0);
            runs.emplace_back(pid, output);
        }
        for (const auto& [pid, output] : runs) {
            const testsupport::SpawnedEnd ended = testsupport::WaitForBatch(pid, output);
            EXPECT_EQ(ended.status, 0) << ended.output;
            EXPECT_NE(ended.output.find(": done"), std::string::npos) << ended.output;
        }
    }
    const std::string kept = Contents(media);
    for (const std::string& sheet : sheets)
        EXPECT_NE(kept.find("\n" + sheet + "="), std::string::npos) << sheet << " was lost:\n" << kept;

    const testsupport::BoundedRun plain = testsupport::runBatchBounded(run.folder, PlainImposition("out"), kBounds);
    EXPECT_EQ(plain.status, 0) << plain.output;
    EXPECT_NE(plain.output.find("letter.pdf: done"), std::string::npos) << plain.output;
}

// A run whose new sheet cannot be kept among the user's sizes (a pipe at the
// media file's lock, a link at its name) imposes on it all the same, but
// does not remember it as the sheet last used: once the way is clear, the
// next run without a sheet is done.
TEST(BatchSettingsFiles, ASheetThatCouldNotBeKeptIsNotTheLastUsed)
{
    const struct {
        const char* name;
        const char* says;
    } cases[] = {{"pipe at the lock", "is not written: its lock"}, {"link at the file", " is a link"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const testsupport::AppDataScope appData;
        const RunFolder run(appData);
        const fs::path media = run.settings / "ImpositionCustomMedia.osetf";
        const fs::path lock = media.string() + ".lock";
        const fs::path elsewhere = run.folder.file("elsewhere.osetf");
        if (std::string(each.name) == cases[0].name) {
            ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0);
        } else {
            std::ofstream(elsewhere) << "[General]\n";
            fs::create_symlink(elsewhere, media);
        }
        std::vector<std::string> arguments = ImpositionOnANewSheet().arguments;
        arguments.push_back("letter.pdf");
        const testsupport::BoundedRun ran = testsupport::runBatchBounded(run.folder, arguments, kBounds);
        EXPECT_EQ(ran.status, 0) << ran.output;
        EXPECT_NE(ran.output.find("letter.pdf: done"), std::string::npos) << ran.output;
        EXPECT_NE(ran.output.find("The settings file " + media.string()), std::string::npos) << ran.output;
        EXPECT_NE(ran.output.find(each.says), std::string::npos) << ran.output;
        EXPECT_EQ(Contents(run.settings / "ImpLastUsed.osetf").find("Poster"), std::string::npos);

        fs::remove(lock);
        fs::remove(media);
        fs::create_directory(run.folder.path() / "next");
        const testsupport::BoundedRun plain =
            testsupport::runBatchBounded(run.folder, PlainImposition("next"), kBounds);
        EXPECT_EQ(plain.status, 0) << plain.output;
        EXPECT_NE(plain.output.find("letter.pdf: done"), std::string::npos) << plain.output;
    }
}

// A run naming a new sheet, stopped by a signal while it waits for the media
// file's lock (held by a run elsewhere), ends cancelled and stores none of
// its settings: the last-used settings stay byte for byte, and the sheet is
// not kept.
TEST(BatchSettingsFiles, ARunStoppedWhileItWaitsForTheMediaLockStoresNothing)
{
    const testsupport::AppDataScope appData;
    const RunFolder run(appData);
    const fs::path lastUsed = run.settings / "ImpLastUsed.osetf";
    const fs::path media = run.settings / "ImpositionCustomMedia.osetf";
    const testsupport::BoundedRun first = testsupport::runBatchBounded(
        run.folder,
        {"--exec", "Tolvek::IMPMenuItemIName", "--set", "kImposType:int=2", "--set", "kAutoSizeMedia:bool=true",
         "--output-dir", "out", "letter.pdf"},
        kBounds);
    ASSERT_EQ(first.status, 0) << first.output;
    const std::string remembered = Contents(lastUsed);
    ASSERT_FALSE(remembered.empty());
    const fs::path lock = media.string() + ".lock";
    std::ofstream(lock) << "4242\norvindale-batch\nanother-machine.invalid\n";
    fs::create_directory(run.folder.path() / "next");

    std::vector<std::string> arguments = ImpositionOnANewSheet().arguments;
    arguments.back() = "next";
    arguments.push_back("letter.pdf");
    const testsupport::SignalledOnOpen ran = testsupport::RunSignalledOnOpen(
        arguments, run.folder.path(), run.folder.file("output.txt"), lock, SIGTERM, kBounds.wallSeconds);
    ASSERT_FALSE(ran.killed) << ran.output;
    EXPECT_TRUE(ran.opened) << ran.output;
    EXPECT_EQ(ran.status, 3) << ran.output;
    EXPECT_NE(ran.output.find("letter.pdf: cancelled"), std::string::npos) << ran.output;
    EXPECT_EQ(Contents(lastUsed), remembered) << "the last-used settings were changed";
    EXPECT_FALSE(fs::exists(media));
}

} // namespace
