// Start-up and unload of the plug-in, called directly and through the
// batch runner.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "IniFiles.h"
#include "AppDataScope.h"
#include "Services/COrvindalePrefs.h"
#include "Services/CReportsSystem.h"
#include "Libraries/Corvale/Acrobat/ExtensionName.h"
#include "TestPaths.h"
#include "Shell/TolvekOrvindaleInit.h"
#include "PdfFixtures.h"
#include "host/files.h"
#include "host/notifications.h"
#include "host/pd.h"
#include "host/view_documents.h"

namespace {

// The five folders a first start is expected to create under the data home, each parent listed
// before its children; both the in-process test and the batch-runner test check that every one
// exists as a directory.
const char* kTreeFolders[] = {"Tolvek", "Tolvek/PDF Orvindale", "Tolvek/PDF Orvindale/Reports",
                              "Tolvek/PDF Orvindale/Reports/Action Reports", "Tolvek/PDF Orvindale/Reports/App Log"};

// The files this process has mapped (libraries among them).
QStringList MappedFiles()
{
    // Reads the Linux per-process table of memory regions; where /proc is absent, open fails and
    // an empty list comes back, so the loop that checks the list finds nothing to reject.
    QFile maps("/proc/self/maps");
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QStringList paths;
    // A mapped file's path is the last field of its line, so everything from the first '/' is
    // taken; anonymous regions such as [heap] have no slash and are skipped, and a library mapped
    // in several regions is listed once per region.
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash >= 0)
            paths += QString::fromUtf8(line.mid(slash));
    }
    return paths;
}

} // namespace

TEST(Startup, AFirstStartBuildsTheFolderTreeAndUnloadWritesTheSettingsFile)
{
    // Every path this test checks is built from scope.dataHome(), and the settings file is
    // asserted absent before unload, so the tree and file are known to come from this start.
    testsupport::AppDataScope scope;
    // A foreign name set beforehand shows that PluginInit itself sets the application and
    // organisation names rather than finding them already in place.
    QCoreApplication::setApplicationName("someone else");
    QStringList heard;
    // The listener captures heard by reference, so it must be detached before the test returns; it
    // lets the test count that start-up reports exactly one line.
    UOrvindaleUtils::gReportsSystem.SetLineListener([&](const QString& line) { heard += line; });

    ASSERT_TRUE(PluginInit());
    EXPECT_EQ(QCoreApplication::applicationName(), "PDF Orvindale");
    EXPECT_EQ(QCoreApplication::organizationName(), "Tolvek");
    for (const char* folder : kTreeFolders)
        EXPECT_TRUE(QFileInfo(scope.dataHome() + "/" + folder).isDir()) << folder;
    ASSERT_EQ(heard.size(), 1);
    // The text before " : " is not fixed, so only the ending is compared.
    EXPECT_TRUE(heard[0].endsWith(" : Tolvek PDF Orvindale Plugin Loaded")) << heard[0].toStdString();

    ASSERT_NE(smOrvindalePreferences, nullptr);
    // One preference is changed, then the file is checked to be still missing, so the later write
    // is shown to happen at unload and not when a value is set.
    smOrvindalePreferences->SSetBatesFixedLength(9);
    const QString settingsFile = scope.dataHome() + "/Tolvek/PDF Orvindale/Settings/OrvindaleSettings.osetf";
    EXPECT_FALSE(QFileInfo::exists(settingsFile));

    ASSERT_TRUE(PluginUnload());
    UOrvindaleUtils::gReportsSystem.SetLineListener(nullptr);
    // A null pointer after unload shows PluginUnload releases the global preference store.
    EXPECT_EQ(smOrvindalePreferences, nullptr);
    ASSERT_TRUE(QFileInfo::exists(settingsFile));
    const QVariantMap file = testsupport::iniValues(settingsFile);
    EXPECT_EQ(file.value(OrvindalePrefKeys::SBatesFixedLength).toInt(), 9);
    EXPECT_FALSE(file.value(OrvindalePrefKeys::LogStatus).toBool());
}

// Menus and toolbars are data the host keeps; the windows that show them
// are the workbench's. Start-up itself makes no widget and decodes no icon.
TEST(Startup, StartUpMakesNoWidgetAndDecodesNoIcon)
{
    testsupport::AppDataScope scope;
    // Equal widget counts before and after mean start-up left no widget alive.
    const QWidgetList before = QApplication::allWidgets();
    ASSERT_TRUE(PluginInit());
    EXPECT_EQ(QApplication::allWidgets().size(), before.size());
    for (const QString& path : MappedFiles())
        EXPECT_FALSE(path.contains("/imageformats/")) << path.toStdString();
    ASSERT_TRUE(PluginUnload());
}

// What the loader opens for a run that makes no web request and shows no
// window: the plug-in, but neither the web-request library with Qt Network
// under it nor an image-format plug-in.
TEST(Startup, ListingCommandsOpensNoWebOrImageLibrary)
{
    testsupport::ScratchFolder folder;
    std::string output;
    // LD_DEBUG=files makes the dynamic loader trace each file it opens, and the checks below read
    // that trace from output; HOME and XDG_DATA_HOME point into the scratch folder, so the run
    // keeps its data there.
    ASSERT_EQ(testsupport::runCommand("cd " + folder.path().string() + " && LD_DEBUG=files HOME=" + folder.path().string()
                                          + " XDG_DATA_HOME=" + folder.file("data") + " " + testsupport::binDir()
                                          + "/orvindale-batch --plugin-dir " + testsupport::pluginDir()
                                          + " --list-commands",
                                      output),
              0)
        << output;
    // Finding the plug-in first proves the trace was captured, since on empty output every absence
    // check below would pass.
    ASSERT_NE(output.find("OrvindalePlugin.so"), std::string::npos) << output;
    for (const char* library : {"libQt6Network", "OrvindaleWebRequests", "/imageformats/", "libgssapi", "libproxy"})
        EXPECT_EQ(output.find(library), std::string::npos) << library;
}

TEST(Startup, AnUnchangedStoreStillLeavesItsFileAtUnload)
{
    testsupport::AppDataScope scope;
    ASSERT_TRUE(PluginInit());
    // No preference is changed between start and unload, yet the file is still written; a fresh
    // store reading it back gets 6 for the Bates fixed length.
    ASSERT_TRUE(PluginUnload());
    COrvindalePrefs reread;
    EXPECT_TRUE(QFileInfo::exists(reread.FilePath()));
    EXPECT_EQ(reread.SGetBatesFixedLength(), 6);
}

TEST(Startup, TheBatchRunnerLoadsThePluginIntoAnEmptyHome)
{
    testsupport::ScratchFolder home;
    const std::string data = home.file("data");
    std::string output;
    // Unlike the command-listing run, no --plugin-dir is passed here, and the data home starts
    // empty, so the folder tree and settings file checked below were made by this run.
    ASSERT_EQ(testsupport::runCommand("HOME=" + home.path().string() + " XDG_DATA_HOME=" + data + " "
                                          + testsupport::binDir() + "/orvindale-batch --list-menus",
                                      output),
              0)
        << output;
    EXPECT_NE(output.find("Extensions <Extensions>\n"), std::string::npos) << output;
    for (const char* folder : kTreeFolders)
        EXPECT_TRUE(QFileInfo(QString::fromStdString(data) + "/" + folder).isDir()) << folder;
    EXPECT_TRUE(
        QFileInfo::exists(QString::fromStdString(data) + "/Tolvek/PDF Orvindale/Settings/OrvindaleSettings.osetf"));
}

namespace {
// Counts every delivery to CountCall; it is never reset, so the expected values are running
// totals.
int sgCalls = 0;
void CountCall(host::AVDoc*, void*) { ++sgCalls; }
} // namespace

TEST(Startup, NoNotificationOfThePluginReachesItAfterUnload)
{
    testsupport::AppDataScope scope;
    ASSERT_TRUE(PluginInit());
    // The same callback is registered under the plug-in's extension name and under a second owner,
    // so one send reaches it twice, giving 2.
    host::registerNotification<host::notify::AVDocDidClose>(&CountCall, GetExtensionName(), nullptr);
    host::registerNotification<host::notify::AVDocDidClose>(&CountCall, host::atomFromString("Other::Plugin"), nullptr);
    host::sendNotification<host::notify::AVDocDidClose>(static_cast<host::AVDoc*>(nullptr));
    EXPECT_EQ(sgCalls, 2);
    // After unload only the other owner's registration fires, raising the count by one to 3:
    // unload removes the plug-in's registrations and leaves others in place.
    ASSERT_TRUE(PluginUnload());
    host::sendNotification<host::notify::AVDocDidClose>(static_cast<host::AVDoc*>(nullptr));
    EXPECT_EQ(sgCalls, 3);
    // Removes the second owner's registration so CountCall is not reached by later notifications.
    host::unregisterNotificationsOf(host::atomFromString("Other::Plugin"));
}

TEST(Startup, SavingADocumentShownInAWindowIsLoggedUntilUnload)
{
    testsupport::AppDataScope scope;
    const std::string source = scope.scratch().file("shown.pdf");
    testsupport::PdfBuilder().pages(2).write(source);
    QStringList heard;
    UOrvindaleUtils::gReportsSystem.SetLineListener([&](const QString& line) { heard += line; });
    ASSERT_TRUE(PluginInit());
    // Drops the start-up line so only save reports are counted.
    heard.clear();

    host::AVDoc* shown = host::openDocFromFile(host::ASPathName(source));
    ASSERT_NE(shown, nullptr);
    host::saveDocument(shown->pdDoc(), host::ASPathName(scope.scratch().file("saved.pdf")), host::saveflags::Full);
    ASSERT_EQ(heard.size(), 1);
    EXPECT_TRUE(heard[0].endsWith(" : PDF Doc has been saved")) << heard[0].toStdString();

    // Without a window, and after a failed save, nothing is said.
    host::PDDoc windowless = host::openDocument(host::ASPathName(source));
    host::saveDocument(windowless, host::ASPathName(scope.scratch().file("quiet.pdf")), host::saveflags::Full);
    // Calling the handler directly separates the two conditions: a document without a window with
    // success code 0, and a shown document with the PDDocSave error; each must add no line.
    DocDidSaveProc(windowless, 0, nullptr);
    DocDidSaveProc(shown->pdDoc(), host::errors::PDDocSave, nullptr);
    EXPECT_EQ(heard.size(), 1);
    host::closeDocument(windowless);

    ASSERT_TRUE(PluginUnload());
    // The still-open document saved after unload adds nothing, so the save handler is gone once
    // PluginUnload returns.
    host::saveDocument(shown->pdDoc(), host::ASPathName(scope.scratch().file("after.pdf")), host::saveflags::Full);
    EXPECT_EQ(heard.size(), 1);
    UOrvindaleUtils::gReportsSystem.SetLineListener(nullptr);
    host::closeAllDocs();
}
