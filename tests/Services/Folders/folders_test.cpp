// The application-data tree, temporary files, folder tokens, last-visited
// folders and the file search.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <filesystem>
#include <sys/stat.h>

#include "IniFiles.h"
#include "AppDataScope.h"
#include "Libraries/Corvale/CrossPlatform/TempFiles.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Services/Widgets/UOrvindaleUtilsFileSearch.h"
#include "Services/UOrvindaleUtilsLastVisited.h"
#include "host/core.h"

namespace fs = std::filesystem;

namespace {

// Holds only for a path that exists and is a folder, so it also proves that a getter created what
// it names.
bool isDir(const QString& path) { return QFileInfo(path).isDir(); }

// Opens for writing, which makes an empty file or empties one already there; a failed open stops
// only this helper, not the calling test.
void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

} // namespace

TEST(AppDataFolders, TheTreeGrowsUnderTheUsersDataFolder)
{
    testsupport::AppDataScope scope;
    // The scope's data home is the root every folder below is expected under.
    const QString root = UOrvindaleUtils::GetAppDataFolder();
    EXPECT_EQ(root, scope.dataHome());

    // Before the top folders exist, a getter cannot make its one level.
    const QString settings = UOrvindaleUtils::GetSettingsFolder();
    EXPECT_EQ(settings, root + "/Tolvek/PDF Orvindale/Settings");
    EXPECT_FALSE(isDir(settings));

    // Makes the vendor and product levels only; the settings folder is still absent afterwards, so
    // setup and the getters share the work.
    UOrvindaleUtils::SetupAppDataFolders();
    EXPECT_TRUE(isDir(root + "/Tolvek/PDF Orvindale"));
    EXPECT_FALSE(isDir(settings));

    // With the top levels in place, each getter call makes its folder, so the loop below only
    // passes because these four calls ran first.
    EXPECT_EQ(UOrvindaleUtils::GetSettingsFolder(), settings);
    EXPECT_EQ(UOrvindaleUtils::GetStamperProfilesFolder(), root + "/Tolvek/PDF Orvindale/Profiles");
    EXPECT_EQ(UOrvindaleUtils::GetReportsFolder(), root + "/Tolvek/PDF Orvindale/Reports/Action Reports");
    EXPECT_EQ(UOrvindaleUtils::GetAppLogFolder(), root + "/Tolvek/PDF Orvindale/Reports/App Log");
    for (const char* tail : {"Settings", "Profiles", "Reports/Action Reports", "Reports/App Log"})
        EXPECT_TRUE(isDir(root + "/Tolvek/PDF Orvindale/" + tail)) << tail;
}

TEST(TempFiles, AreCreatedAtOnceUnderUnpredictableNamesForTheOwnerOnly)
{
    testsupport::AppDataScope scope;
    // A full match, for example "<temp folder>/pdf042917.tmp": the prefix given, exactly six
    // digits, then ".tmp".
    const QRegularExpression shape("^" + QRegularExpression::escape(scope.tempFolder()) + "/pdf[0-9]{6}\\.tmp$");
    QStringList seen;
    for (int i = 0; i < 20; ++i) {
        const QString path = UOrvindaleUtils::GetTempFilePath("pdf");
        EXPECT_TRUE(shape.match(path).hasMatch()) << path.toStdString();
        EXPECT_FALSE(seen.contains(path));
        seen += path;
        // lstat rather than stat, so a link left at the name shows as a link and fails S_ISREG
        // instead of reporting its target.
        struct stat info;
        ASSERT_EQ(lstat(QFile::encodeName(path).constData(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_size, 0);
        // The file already exists, is empty and has owner read and write only.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    // Digits outside the old 999999 bit mask (which gave only 4096 names) turn up.
    int outsideMask = 0;
    for (const QString& path : seen) {
        // The last ten characters are six digits and ".tmp", so this takes the digits:
        // "pdf042917.tmp" gives 42917.
        const int number = path.mid(path.size() - 10, 6).toInt();
        // The AND keeps only bits set in 999999, whose twelve set bits give 4096 values; 64 sets
        // bit 6, which 999999 lacks, so 64 & 999999 is 0 and counts as outside.
        if ((number & 999999) != number)
            ++outsideMask;
    }
    // Twenty draws are expected to show at least one number a generator limited to those bits
    // could not give.
    EXPECT_GT(outsideMask, 0);
}

TEST(TempFiles, GoToTmpWhenTmpdirNamesNoFolder)
{
    testsupport::AppDataScope scope;
    // A regular file, so TMPDIR can name something that exists but is no folder.
    touch(QString::fromStdString(scope.scratch().file("plain-file")));
    for (const std::string& named : {scope.scratch().file("missing"), scope.scratch().file("plain-file")}) {
        // The third argument 1 overwrites any TMPDIR already set.
        setenv("TMPDIR", named.c_str(), 1);
        const QString path = UOrvindaleUtils::GetTempFilePath("pdf");
        EXPECT_EQ(QFileInfo(path).absolutePath(), "/tmp") << named;
        // The removal must succeed, which shows the file was really created in /tmp.
        EXPECT_TRUE(QFile::remove(path)) << path.toStdString();
    }
}

TEST(PathNames, IllegalCharactersAreFoundOneByOne)
{
    const struct {
        const char* name;
        bool allowed;
    } cases[] = {
        {"report #1 + notes", true}, {"", true},      {"a/b", false}, {"a\\b", false},
        {"what?", false},            {"100%", false}, {"*.pdf", false}, {"C:", false},
        {"a|b", false},              {"say \"x\"", false}, {"<a>", false}, {"a>", false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(UOrvindaleUtils::CheckForIlegalPathChars(QString::fromUtf8(each.name)), each.allowed) << each.name;
}

TEST(PathNames, FolderTokensReplaceOnePrefixAndExpandBoth)
{
    testsupport::AppDataScope scope;
    const QString appData = UOrvindaleUtils::GetAppDataFolder();
    const QString work = appData + "/work";
    ASSERT_TRUE(QDir().mkpath(work));
    // Kept so the current folder can be set back at the end, since the token for the current
    // folder depends on it.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work));

    // The current folder lies under the data folder: its token wins, alone.
    EXPECT_EQ(UOrvindaleUtils::SetRelativePath(work + "\\stamps\\a.png"), "#STAMPER_PLUGIN_FOLDER#/stamps/a.png");
    // Not under the current folder, so only the data folder's token applies.
    EXPECT_EQ(UOrvindaleUtils::SetRelativePath(appData + "/Tolvek/b.png"), "#PROGRAMDATA_FOLDER#/Tolvek/b.png");
    EXPECT_EQ(UOrvindaleUtils::SetRelativePath("/elsewhere/c.png"), "/elsewhere/c.png");
    // Both tokens are expanded in each item of a ';'-separated list, and the backslash after a
    // token comes back as '/'.
    EXPECT_EQ(UOrvindaleUtils::GetRelativePath("#STAMPER_PLUGIN_FOLDER#\\x;#PROGRAMDATA_FOLDER#/y"),
              work + "/x;" + appData + "/y");
    // Only a whole leading folder is replaced: not a folder whose name
    // begins the same, nor the folder's text further on in the path.
    EXPECT_EQ(UOrvindaleUtils::SetRelativePath(work + "2/d.png"), "#PROGRAMDATA_FOLDER#/work2/d.png");
    // The current folder's text appears here only after "/copy", so nothing is replaced.
    EXPECT_EQ(UOrvindaleUtils::SetRelativePath("/copy" + work + "/e.png"), "/copy" + work + "/e.png");
    // From the root folder, paths keep every '/'.
    ASSERT_TRUE(QDir::setCurrent("/"));
    EXPECT_EQ(UOrvindaleUtils::SetRelativePath("/elsewhere/c.png"), "/elsewhere/c.png");
    EXPECT_EQ(UOrvindaleUtils::GetRelativePath(UOrvindaleUtils::SetRelativePath("/elsewhere/c.png")),
              "/elsewhere/c.png");
    QDir::setCurrent(previous);
}

TEST(LastVisitedLocations, StoreTheParentFolderAndFallBackToTheDesktop)
{
    testsupport::AppDataScope scope;
    UOrvindaleUtils::SetupAppDataFolders();
    // A key never saved gives the desktop.
    EXPECT_EQ(UOrvindaleUtils::GetLastVisitedLocation("SM::SplitDlg::BrowseLocation"),
              QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));

    const struct {
        const char* key;
        const char* path;
        const char* stored;
    } cases[] = {
        {"SM::MergeDlg::AddFiles", "C:\\Docs\\a.pdf", "C//Docs"},
        {"SM::MergeDlg::AddFolder", "/home/u/folder/", "/home/u/folder"},
        {"BMK::addBMK::Folder", "/home/u/folder", "/home/u"},
        {"IMP::LoadSettings", "plain", ""},
    };
    for (const auto& each : cases) {
        UOrvindaleUtils::SaveLastVisitedLocation(each.key, each.path);
        EXPECT_EQ(UOrvindaleUtils::GetLastVisitedLocation(each.key), each.stored) << each.path;
    }
    // Saving an empty path stores "", and "" comes back rather than the desktop, so the fallback
    // applies only to a key that was never saved.
    UOrvindaleUtils::SaveLastVisitedLocation("IMP::LoadSettings", "");
    EXPECT_EQ(UOrvindaleUtils::GetLastVisitedLocation("IMP::LoadSettings"), "");

    // The store is the INI file in the settings folder, read afresh by anyone.
    const QVariantMap file = testsupport::iniValues(UOrvindaleUtils::GetSettingsFolder() + "/LastVisitedLocations.msf");
    EXPECT_EQ(file.value("SM::MergeDlg::AddFiles").toString(), "C//Docs");
}

// A folder remembered within one tick of the file system's clock after the
// store was read (its size the same, its time set back to the read's) is
// the one given back.
TEST(LastVisitedLocations, AFolderRememberedWithinOneTickOfTheReadIsGivenBack)
{
    testsupport::AppDataScope scope;
    UOrvindaleUtils::SetupAppDataFolders();
    const QString store = UOrvindaleUtils::GetSettingsFolder() + "/LastVisitedLocations.msf";
    UOrvindaleUtils::SaveLastVisitedLocation("SM::MergeDlg::AddFiles", "/home/u/one/a.pdf");
    ASSERT_EQ(UOrvindaleUtils::GetLastVisitedLocation("SM::MergeDlg::AddFiles"), "/home/u/one");
    // The time and size are taken right after the read, to be put back after the next save.
    const timespec read = testsupport::modifiedAt(store);
    const qint64 size = QFileInfo(store).size();
    // "one" and "two" are the same length, so the file's size does not change.
    UOrvindaleUtils::SaveLastVisitedLocation("SM::MergeDlg::AddFiles", "/home/u/two/a.pdf");
    // With its time and size as at the read, the file looks unchanged; the read below is still
    // expected to give the new folder.
    testsupport::setModifiedAt(store, read);
    ASSERT_EQ(QFileInfo(store).size(), size);
    EXPECT_EQ(UOrvindaleUtils::GetLastVisitedLocation("SM::MergeDlg::AddFiles"), "/home/u/two");
}

// The store is written neither through a link at its name (to a file
// elsewhere or to nothing) nor past a pipe or a folder at its lock's name:
// the folder is not remembered, and nothing elsewhere changes.
TEST(LastVisitedLocations, NeitherALinkNorABlockedLockIsWrittenThrough)
{
    const QByteArray elsewhereBytes = "[General]\nvictim=kept\n";
    const struct {
        const char* name;
        // The lambdas capture nothing, so each converts to this plain function pointer.
        void (*make)(const fs::path& store, const fs::path& elsewhere, const fs::path& nowhere);
    } cases[] = {
        {"link to a file", [](const fs::path& store, const fs::path& elsewhere,
                              const fs::path&) { fs::create_symlink(elsewhere, store); }},
        {"link to nothing", [](const fs::path& store, const fs::path&,
                               const fs::path& nowhere) { fs::create_symlink(nowhere, store); }},
        {"pipe at the lock", [](const fs::path& store, const fs::path&,
                                const fs::path&) { ASSERT_EQ(::mkfifo((store.string() + ".lock").c_str(), 0600), 0); }},
        {"folder at the lock", [](const fs::path& store, const fs::path&,
                                  const fs::path&) { fs::create_directory(store.string() + ".lock"); }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Each case gets a fresh scope so one case's link, pipe or folder does not reach the next.
        testsupport::AppDataScope scope;
        UOrvindaleUtils::SetupAppDataFolders();
        const fs::path store = (UOrvindaleUtils::GetSettingsFolder() + "/LastVisitedLocations.msf").toStdString();
        const fs::path elsewhere = scope.scratch().file("elsewhere.msf");
        const fs::path nowhere = scope.scratch().file("nowhere.msf");
        {
            QFile file(QString::fromStdString(elsewhere.string()));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(elsewhereBytes);
        }
        each.make(store, elsewhere, nowhere);

        UOrvindaleUtils::SaveLastVisitedLocation("BMK::addBMK::Folder", "/home/u/folder/a.pdf");
        // The save has to fail, so the folder must not come back.
        EXPECT_NE(UOrvindaleUtils::GetLastVisitedLocation("BMK::addBMK::Folder"), "/home/u/folder");
        QFile file(QString::fromStdString(elsewhere.string()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), elsewhereBytes);
        // The dangling link's target must not have been created by the save.
        EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere)));
        // symlink_status looks at the name itself, so a link, or no file at all, passes, and only
        // a written store fails.
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(store))) << "a store was written";
    }
}

TEST(FileSearch, FindsSuffixesWithoutRegardToCaseAndNeverFollowsLinks)
{
    testsupport::AppDataScope scope;
    const fs::path top = scope.scratch().path() / "search";
    const fs::path outside = scope.scratch().path() / "outside";
    fs::create_directories(top / "m_sub");
    fs::create_directories(outside);
    for (const fs::path& file : {top / "a.PDF", top / "b.pdf", top / "c.pdf.bak", top / ".hidden.pdf",
                                 top / "m_sub" / "d.pdf", top / "z.pdf", top / "notes.txt", outside / "e.pdf"})
        touch(QString::fromStdString(file.string()));
    // Letter prefixes place the links among the sorted names, so any followed link would show in
    // the expected lists.
    fs::create_directory_symlink(outside, top / "k_linked_folder");
    fs::create_symlink(outside / "e.pdf", top / "l_linked.pdf");

    const QString base = QString::fromStdString(top.string());
    // Recursive: the hidden file, "c.pdf.bak" (suffix not last), notes.txt and both links are left
    // out, and m_sub's file stands where m_sub sorts.
    EXPECT_EQ(UOrvindaleUtils::SearchFilesInDir(QDir(base), {"pdf"}, true, nullptr),
              QStringList({base + "/a.PDF", base + "/b.pdf", base + "/m_sub/d.pdf", base + "/z.pdf"}));
    // Not recursive, so m_sub's file is missing; "PDF" still matches b.pdf because case is
    // ignored.
    EXPECT_EQ(UOrvindaleUtils::SearchFilesInDir(QDir(base), {"txt", "PDF"}, false, nullptr),
              QStringList({base + "/a.PDF", base + "/b.pdf", base + "/notes.txt", base + "/z.pdf"}));

    // The progress runs over the top-level entries (hidden ones not counted).
    QProgressDialog progress;
    UOrvindaleUtils::SearchFilesInDir(QDir(base), {"pdf"}, true, &progress);
    // The eight are a.PDF, b.pdf, c.pdf.bak, m_sub, z.pdf, notes.txt and the two links;
    // .hidden.pdf is not counted.
    EXPECT_EQ(progress.maximum(), 8);
}
