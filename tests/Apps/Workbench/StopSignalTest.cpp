// The workbench stopped from outside while it splits a long document
// (SIGTERM or SIGHUP: a desktop session closing, kill; SIGINT: Ctrl+C in
// its terminal): the split is cancelled and leaves no temporary file, only
// outputs it completed; the window closes without asking and without
// saving the document's unsaved change; the program ends normally, with
// exit status 3. And stopped while a stamp's dialog stands over the stamp
// profile manager: one signal closes both, as their Cancel would, and ends
// the workbench. The workbench runs in a process of its own: this test's
// program again, running a disabled test below, which makes the window
// and works in it as a person does; the signal comes once the split's
// first file appears (sent by this process), or once the stamp's dialog
// shows (sent by the workbench's process to itself).
#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QRadioButton>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#include "DialogDriving.h"
#include "HostilePdfs.h"
#include "DocumentTab.h"
#include "MainWindow.h"
#include "MenuBarBuilder.h"
#include "NumbersProfile.h"
#include "AppDataScope.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Shell/TolvekOrvindaleInit.h"
#include "Stamper/Engine/ProfileFile.h"
#include "Stamper/Ui/CStampsManagerDlg.h"
#include "Stamper/Ui/CTextStampDlg.h"
#include "SpawnedBatch.h"
#include "TestPaths.h"
#include "host/menus.h"
#include "host/notifications.h"
#include "host/pd.h"
#include "host/stop_signals.h"
#include "host/view_documents.h"
#include "host/view_progress.h"

namespace fs = std::filesystem;

namespace {

// The document the workbench splits, named to the process that runs it.
constexpr const char* kInputVariable = "ORVINDALE_TEST_STOPPED_SPLIT_INPUT";
// The bookmark operation the workbench runs ("find", "sort", "delete").
constexpr const char* kOperationVariable = "ORVINDALE_TEST_STOPPED_BOOKMARK_OPERATION";
// Levels of the outline the bookmark operations walk.
constexpr int kDeepLevels = 20000;
// Pages in each file of the split: the long document makes two, the first
// still being written, for a good while, when the signal comes.
constexpr int kPagesPerFile = 30000;
// Bounds only, so that a workbench that does not start or does not end
// fails the test instead of holding it for ever.
constexpr int kStartSeconds = 300;
constexpr int kStopSeconds = 120;

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Waits until an entry is made in the folder `watch` (inotify) watches;
// false when process `pid` ends first or the bound passes.
bool WaitForFirstEntry(int watch, pid_t pid)
{
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    pollfd events[] = {{watch, POLLIN, 0}, {ended, POLLIN, 0}};
    int ready = 0;
    while ((ready = ::poll(events, 2, kStartSeconds * 1000)) < 0 && errno == EINTR) {
    }
    if (ended >= 0)
        close(ended);
    return ready > 0 && (events[0].revents & POLLIN);
}

// Records in the int `clientData` points to whether the document closing
// holds no change.
void NoteUnchanged(host::AVDoc* doc, void* clientData)
{
    *static_cast<int*>(clientData) = (host::documentFlags(doc->pdDoc()) & host::docflags::NeedsSave) == 0;
}

// Calls `act` with the dialog named `name` once it shows (a dialog that
// is not modal: WhenModal does not see it).
template <typename T>
void WhenShown(const char* name, std::function<void(T*)> act)
{
    QTimer::singleShot(0, [name, act] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<T*>(window); dialog && dialog->isVisible() && dialog->objectName() == name)
                return act(dialog);
        WhenShown<T>(name, act);
    });
}

// Sends this process SIGTERM once a run shows its progress (polled as the
// run lets events through); `stopped` tells that it was sent.
void StopOnceRunning(bool& stopped)
{
    QTimer::singleShot(0, [&stopped] {
        if (!host::progressState().running)
            return StopOnceRunning(stopped);
        stopped = true;
        kill(getpid(), SIGTERM);
    });
}

// Runs the disabled test `name` of this program in a process of its own,
// in `folder`; its output is kept in output.txt there.
pid_t SpawnDisabledTest(const char* name, const testsupport::ScratchFolder& folder)
{
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return -1;
    return testsupport::SpawnProgram(
        {self, "--gtest_also_run_disabled_tests", std::string("--gtest_filter=WorkbenchStop.DISABLED_") + name},
        folder.path(), folder.file("output.txt"));
}

TEST(WorkbenchStop, AStopSignalDuringASplitCancelsItAndEndsTheWorkbenchWithoutSaving)
{
    // 60,000 pages.
    testsupport::ScratchFolder made;
    std::string command = "qpdf --empty --pages";
    for (int copy = 0; copy < 200; ++copy)
        command += " " + testsupport::shellQuoted(testsupport::sourceDir() + "/samples/numbered.pdf");
    command += " -- " + testsupport::shellQuoted(made.file("long.pdf"));
    std::string output;
    ASSERT_EQ(testsupport::runCommand(command, output), 0) << output;
    const std::string input = Bytes(made.file("long.pdf"));

    const struct {
        int number;
        const char* name;
    } stops[] = {{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}};
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop.name);
        testsupport::ScratchFolder folder;
        const fs::path documents = folder.path() / "documents";
        fs::create_directory(documents);
        fs::copy_file(made.file("long.pdf"), documents / "long.pdf");
        setenv(kInputVariable, (documents / "long.pdf").c_str(), 1);

        const int watch = inotify_init1(IN_CLOEXEC);
        ASSERT_GE(inotify_add_watch(watch, documents.c_str(), IN_CREATE | IN_MOVED_TO), 0);
        const pid_t pid = SpawnDisabledTest("SplitUntilStopped", folder);
        ASSERT_GT(pid, 0);
        const bool splitting = WaitForFirstEntry(watch, pid);
        close(watch);
        kill(pid, stop.number);
        const testsupport::SpawnedEnd end = testsupport::WaitForBatchWithin(pid, folder.file("output.txt"), kStopSeconds);
        unsetenv(kInputVariable);

        ASSERT_TRUE(splitting) << end.output;
        EXPECT_FALSE(end.killed) << "still running " << kStopSeconds << " s after the signal\n" << end.output;
        EXPECT_EQ(end.signal, 0) << end.output;
        // The process that ran the workbench found its exit status.
        EXPECT_EQ(end.status, 0) << end.output;
        EXPECT_NE(end.output.find("[  PASSED  ] 1 test."), std::string::npos) << end.output;
        // Only the document, unchanged, and the files the split completed.
        EXPECT_EQ(Bytes((documents / "long.pdf").string()), input);
        for (const auto& entry : fs::directory_iterator(documents)) {
            const std::string name = entry.path().filename().string();
            if (name == "long.pdf")
                continue;
            EXPECT_TRUE(name == "long_1.pdf" || name == "long_2.pdf") << name << " was left\n" << end.output;
            std::string pages;
            EXPECT_EQ(testsupport::runCommand("qpdf --show-npages " + testsupport::shellQuoted(entry.path().string()),
                                              pages),
                      0)
                << name << ": " << pages;
            EXPECT_EQ(pages, std::to_string(kPagesPerFile) + "\n") << name;
        }
    }
}

// Runs the disabled test `name` in a process of its own, which stops
// itself, and finds that it passed and ended by itself in time.
void ExpectTheDisabledTestPasses(const char* name)
{
    testsupport::ScratchFolder folder;
    const pid_t pid = SpawnDisabledTest(name, folder);
    ASSERT_GT(pid, 0);
    const testsupport::SpawnedEnd end = testsupport::WaitForBatchWithin(pid, folder.file("output.txt"), kStartSeconds);
    EXPECT_FALSE(end.killed) << "still running " << kStartSeconds << " s after it started\n" << end.output;
    EXPECT_EQ(end.signal, 0) << end.output;
    EXPECT_EQ(end.status, 0) << end.output;
    EXPECT_NE(end.output.find("[  PASSED  ] 1 test."), std::string::npos) << end.output;
}

TEST(WorkbenchStop, OneStopSignalClosesAStampDialogAndTheManagerUnderItAndEndsTheWorkbench)
{
    ExpectTheDisabledTestPasses("StampDialogOverTheManagerUntilStopped");
}

// The manager's Stamp run on the front document stopped while it goes on:
// the manager refuses to close while its run lasts, stopping the run as its
// Cancel does; once the run has gone back it is asked again, and the one
// signal ends the workbench.
TEST(WorkbenchStop, OneStopSignalDuringTheManagersStampRunEndsTheWorkbenchOnceTheRunHasGoneBack)
{
    ExpectTheDisabledTestPasses("StampRunInTheManagerUntilStopped");
}

// The bookmark operations over a whole outline, from the window's menus
// (Find with delete, Sort, Delete), on an outline 20,000 levels deep,
// stopped once their progress shows: the run hears the stop as it looks
// at the bookmarks, and the workbench ends; the document is as it was.
TEST(WorkbenchStop, AStopSignalDuringABookmarkOperationEndsTheWorkbenchWithTheFileAsItWas)
{
    testsupport::ScratchFolder made;
    testsupport::writeDeepOutlinePdf(made.file("deep.pdf"), kDeepLevels);
    const std::string input = Bytes(made.file("deep.pdf"));
    for (const char* operation : {"find", "sort", "delete"}) {
        SCOPED_TRACE(operation);
        testsupport::ScratchFolder folder;
        fs::copy_file(made.file("deep.pdf"), folder.path() / "deep.pdf");
        setenv(kInputVariable, folder.file("deep.pdf").c_str(), 1);
        setenv(kOperationVariable, operation, 1);
        const pid_t pid = SpawnDisabledTest("BookmarkOperationUntilStopped", folder);
        unsetenv(kInputVariable);
        unsetenv(kOperationVariable);
        ASSERT_GT(pid, 0);
        const testsupport::SpawnedEnd end =
            testsupport::WaitForBatchWithin(pid, folder.file("output.txt"), kStartSeconds);
        EXPECT_FALSE(end.killed) << "still running " << kStartSeconds << " s after it started\n" << end.output;
        EXPECT_EQ(end.signal, 0) << end.output;
        EXPECT_EQ(end.status, 0) << end.output;
        EXPECT_NE(end.output.find("[  PASSED  ] 1 test."), std::string::npos) << end.output;
        EXPECT_TRUE(Bytes(folder.file("deep.pdf")) == input) << "the document was written";
    }
}

// Run by the tests above in a process of its own: the workbench's window
// over the plug-in, with the stop signals as the program sets them, the
// document named in the environment open, changed and not saved, and the
// split started from its menu item and dialog.
TEST(WorkbenchStop, DISABLED_SplitUntilStopped)
{
    const char* input = std::getenv(kInputVariable);
    ASSERT_NE(input, nullptr);
    host::cancelOnStopSignals();
    ASSERT_TRUE(PluginInit());
    int status = -1;
    {
        workbench::MainWindow window;
        window.updateFromHost();
        window.stopOnStopSignals();
        window.show();
        ASSERT_TRUE(window.openFile(QString::fromLocal8Bit(input)));
        const host::PDDoc doc = window.frontDocument()->doc()->pdDoc();
        host::setDocumentFlags(doc, host::documentFlags(doc) | host::docflags::NeedsSave);

        testsupport::WhenModal<QDialog>([](QDialog* dialog) {
            testsupport::Child<QSpinBox>(dialog, "intoFilesOfSpinBox")->setValue(kPagesPerFile);
            testsupport::Child<QPushButton>(dialog, "splitBtn")->click();
        });
        QTimer::singleShot(0, &window, [&window] {
            window.menus().actionFor(host::menubar().menuItemByName("Tolvek::SMSplitMenuItemIName"))->trigger();
        });
        status = QApplication::exec();
        EXPECT_TRUE(host::openDocs().empty());
    }
    EXPECT_EQ(status, workbench::kExitStopped);
}

// Run by the test above in a process of its own: the stamp profile manager
// opened from the workbench's menu item, a profile's text stamp opened for
// editing and changed in its dialog, and one stop signal, sent once that
// dialog shows. The workbench ends, and the profile is as it was: the
// stamp dialog's Cancel keeps nothing of its change.
TEST(WorkbenchStop, DISABLED_StampDialogOverTheManagerUntilStopped)
{
    host::cancelOnStopSignals();
    const testsupport::AppDataScope appData;
    ASSERT_TRUE(PluginInit());
    UOrvindaleUtils::SetupAppDataFolders();
    ASSERT_NO_FATAL_FAILURE(SaveNumbersProfile());
    const std::string profilePath = ProfileFile::PathFor(QStringLiteral("Numbers")).toStdString();
    const std::string profile = Bytes(profilePath);
    ASSERT_NE(profile, "");
    int status = -1;
    bool stampDialogShown = false;
    {
        workbench::MainWindow window;
        window.updateFromHost();
        window.stopOnStopSignals();
        window.show();
        testsupport::WhenModal<CStampsManagerDlg>([&stampDialogShown](CStampsManagerDlg* manager) {
            auto* tree = testsupport::Child<QTreeView>(manager, "profilesTree");
            tree->setCurrentIndex(manager->Model()->index(0, 0, manager->Model()->index(0, 0)));
            testsupport::Child<QPushButton>(manager, "editStampBtn")->click();
            auto* stamp = manager->findChild<CTextStampDlg*>();
            stampDialogShown = stamp && stamp->isVisible();
            if (stampDialogShown)
                testsupport::Child<QLineEdit>(stamp, "stampNameLineEdit")->setText(QStringLiteral("Renamed"));
            kill(getpid(), SIGTERM);
        });
        QTimer::singleShot(0, &window, [&window] {
            window.menus().actionFor(host::menubar().menuItemByName("Tolvek::StamperManageStampsMenuItemIName"))->trigger();
        });
        status = QApplication::exec();
    }
    EXPECT_TRUE(stampDialogShown);
    EXPECT_EQ(status, workbench::kExitStopped);
    EXPECT_EQ(Bytes(profilePath), profile);
}

// Run by the test above in a process of its own: a document open in the
// workbench, the stamp profile manager opened from its menu item, a
// profile chosen and Stamp pressed; one stop signal, sent once the run's
// progress shows. The workbench ends; the document and the profile are
// as they were.
TEST(WorkbenchStop, DISABLED_StampRunInTheManagerUntilStopped)
{
    host::cancelOnStopSignals();
    const testsupport::AppDataScope appData;
    ASSERT_TRUE(PluginInit());
    UOrvindaleUtils::SetupAppDataFolders();
    ASSERT_NO_FATAL_FAILURE(SaveNumbersProfile());
    const std::string profilePath = ProfileFile::PathFor(QStringLiteral("Numbers")).toStdString();
    const std::string profile = Bytes(profilePath);
    ASSERT_NE(profile, "");
    const testsupport::ScratchFolder folder;
    fs::copy_file(testsupport::sourceDir() + "/samples/handbook.pdf", folder.path() / "handbook.pdf");
    const std::string input = Bytes(folder.file("handbook.pdf"));
    int status = -1;
    bool stoppedDuringRun = false;
    {
        workbench::MainWindow window;
        window.updateFromHost();
        window.stopOnStopSignals();
        window.show();
        ASSERT_TRUE(window.openFile(QString::fromStdString(folder.file("handbook.pdf"))));
        // The signal, once the run that Stamp starts shows its progress.
        testsupport::WhenModal<CStampsManagerDlg>([&stoppedDuringRun](CStampsManagerDlg* manager) {
            auto* tree = testsupport::Child<QTreeView>(manager, "profilesTree");
            tree->setCurrentIndex(manager->Model()->index(0, 0));
            StopOnceRunning(stoppedDuringRun);
            testsupport::Child<QPushButton>(manager, "stampBtn")->click();
        });
        QTimer::singleShot(0, &window, [&window] {
            window.menus().actionFor(host::menubar().menuItemByName("Tolvek::StamperManageStampsMenuItemIName"))->trigger();
        });
        status = QApplication::exec();
        EXPECT_TRUE(host::openDocs().empty());
    }
    EXPECT_TRUE(stoppedDuringRun);
    EXPECT_EQ(status, workbench::kExitStopped);
    EXPECT_EQ(Bytes(folder.file("handbook.pdf")), input);
    EXPECT_EQ(Bytes(profilePath), profile);
}

// Run by the test above in a process of its own: the document named in
// the environment open in the workbench, the bookmark operation named
// there started from its menu item (its dialog filled and OK pressed, its
// question answered), and one stop signal, sent once the operation's
// progress shows. The operation hears it and changes nothing; the
// workbench ends.
TEST(WorkbenchStop, DISABLED_BookmarkOperationUntilStopped)
{
    const char* input = std::getenv(kInputVariable);
    const char* operation = std::getenv(kOperationVariable);
    ASSERT_NE(input, nullptr);
    ASSERT_NE(operation, nullptr);
    host::cancelOnStopSignals();
    ASSERT_TRUE(PluginInit());
    int status = -1;
    bool stoppedDuringRun = false;
    // 1 when the document closed without a change; 0 when with one.
    int unchangedAtClose = -1;
    {
        workbench::MainWindow window;
        window.updateFromHost();
        window.stopOnStopSignals();
        window.show();
        ASSERT_TRUE(window.openFile(QString::fromLocal8Bit(input)));
        const std::string item = std::string(operation) == "find"   ? "Tolvek::BMFindBookmarksMenuItemIName"
                                 : std::string(operation) == "sort" ? "Tolvek::BMSortBookmarksMenuItemIName"
                                                                    : "Tolvek::BMDeleteAllBookmarksMenuItemIName";
        if (std::string(operation) == "find")
            WhenShown<QDialog>("FindBookmarksDlg", [&stoppedDuringRun](QDialog* dialog) {
                testsupport::Child<QLineEdit>(dialog, "findWhatLineEdit")->setText(
                    QString::fromStdString("a" + std::to_string(kDeepLevels - 1)));
                testsupport::Child<QRadioButton>(dialog, "doDeleteRadioButton")->setChecked(true);
                // "Do you wish to delete bookmarks?"
                testsupport::WhenModal<QMessageBox>([&stoppedDuringRun](QMessageBox* question) {
                    StopOnceRunning(stoppedDuringRun);
                    question->button(QMessageBox::Yes)->click();
                });
                testsupport::Child<QPushButton>(dialog, "okButton")->click();
            });
        else if (std::string(operation) == "sort")
            WhenShown<QDialog>("SortBookmarksDlg", [&stoppedDuringRun](QDialog* dialog) {
                testsupport::Child<QRadioButton>(dialog, "predefinedRadioButton")->setChecked(true);
                testsupport::Child<QComboBox>(dialog, "levelComboBox")->setCurrentIndex(0);
                testsupport::Child<QCheckBox>(dialog, "applyToChildNodesCheckBox")->setChecked(true);
                StopOnceRunning(stoppedDuringRun);
                testsupport::Child<QPushButton>(dialog, "okButton")->click();
            });
        else
            // "All" of "What type of links do you want to delete?".
            testsupport::WhenModal<QMessageBox>([&stoppedDuringRun](QMessageBox* question) {
                StopOnceRunning(stoppedDuringRun);
                for (QAbstractButton* button : question->buttons())
                    if (button->text() == QStringLiteral("All"))
                        button->click();
            });
        QTimer::singleShot(0, &window, [&window, item] {
            window.menus().actionFor(host::menubar().menuItemByName(item))->trigger();
        });
        // As the stopped workbench closes the document: nothing changed it.
        host::registerNotification<host::notify::AVDocWillClose>(&NoteUnchanged, host::atomFromString("Test"),
                                                                 &unchangedAtClose);
        status = QApplication::exec();
        EXPECT_TRUE(host::openDocs().empty());
    }
    EXPECT_TRUE(stoppedDuringRun);
    EXPECT_EQ(status, workbench::kExitStopped);
    EXPECT_EQ(unchangedAtClose, 1);
}

} // namespace
