// Documents in the window: opening (several, the front one following the
// active tab), failures, documents a plug-in opens, saving, and closing
// with the save question.
#include <QApplication>
#include <QAction>
#include <QFile>
#include <QMenu>
#include <gtest/gtest.h>

#include "PdfFixtures.h"
#include "MenuBarBuilder.h"
#include "RecentFiles.h"
#include "host/menus.h"
#include "WorkbenchFixture.h"
#include "host/pd.h"

using namespace workbenchtest;

namespace {

// Adds helpers that read or change the rotation of the first page, so the tests can tell a saved
// file from the open document's unsaved changes.
class DocumentsTest : public WorkbenchFixture {
protected:
    // Opens the file through the host as a separate document, reads page 0's rotation and closes
    // it again, so the value comes from the file at `path` and not from any tab showing it.
    int rotationOfFile(const std::string& path)
    {
        const host::PDDoc doc = host::openDocument(host::pathFromText(path));
        const int rotation = host::pageRotation(host::acquirePage(doc, 0));
        host::closeDocument(doc);
        return rotation;
    }
    // Changes the front document's first page in the model only. Tests call it to make the
    // document need saving (see `needsSave` after `updateFromHost`).
    void turnFrontPage() { host::setPageRotation(host::acquirePage(front()->doc()->pdDoc(), 0), 90); }
};

TEST_F(DocumentsTest, SeveralDocumentsOpenInTabsAndTheFrontFollowsTheActiveTab)
{
    // Each open gets its own tab, and the last one opened becomes the host's active document and
    // names the window.
    ASSERT_TRUE(window->openFile(QString::fromStdString(sample("letter-1.pdf"))));
    ASSERT_TRUE(window->openFile(QString::fromStdString(sample("letter-2.pdf"))));
    workbench::DocumentTabs& tabs = window->documents();
    ASSERT_EQ(tabs.count(), 2);
    EXPECT_EQ(host::activeDoc(), tabs.documents()[1]->doc());
    EXPECT_TRUE(window->windowTitle().startsWith("letter-2.pdf"));

    // Choosing a tab moves the host's active document to it.
    tabs.setCurrentIndex(0);
    EXPECT_EQ(host::activeDoc(), tabs.documents()[0]->doc());
    EXPECT_TRUE(window->windowTitle().startsWith("letter-1.pdf"));

    // The model brings a document to the front: the tab follows.
    host::setActiveDoc(tabs.documents()[1]->doc());
    EXPECT_EQ(tabs.currentIndex(), 1);

    // `RecentFiles` is read afresh, newest first, so the last file opened is at 0. `value(0)`
    // gives an empty string rather than failing if the list is empty.
    EXPECT_EQ(workbench::RecentFiles().files().value(0).toStdString(), sample("letter-2.pdf"));
}

TEST_F(DocumentsTest, TheWindowMenuListsTheDocumentsAndBringsOneToTheFront)
{
    ASSERT_TRUE(window->openFile(QString::fromStdString(sample("letter-1.pdf"))));
    ASSERT_TRUE(window->openFile(QString::fromStdString(sample("letter-2.pdf"))));
    // Lets the window finish processing both opens before the menu is read.
    settle();
    QMenu* menu = window->menus().menuFor(host::menubar().menuByName("Window"));
    // The Window menu fills itself from the open documents when it is about to show. letter-2,
    // opened last, is the front one and so the checked entry.
    emit menu->aboutToShow();
    const QList<QAction*> entries = menu->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), "letter-1.pdf");
    EXPECT_FALSE(entries[0]->isChecked());
    EXPECT_TRUE(entries[1]->isChecked());
    // The menu is closed before an entry is triggered, as when a person picks it.
    emit menu->aboutToHide();

    entries[0]->trigger();
    EXPECT_EQ(host::activeDoc(), window->documents().documents()[0]->doc());
    EXPECT_EQ(window->documents().currentIndex(), 0);
    settle();
}

// An execute proc in the host's callback form. It opens the file through the host, not the window,
// so the window has to notice the new document on its own.
void openLetter(void*)
{
    host::openDocFromFile(host::pathFromText(testsupport::sourceDir() + "/samples/letter-1.pdf"));
}

TEST_F(DocumentsTest, AMenuItemThatOpensADocumentBringsItToTheFront)
{
    host::AVMenuItem* item = host::menuItemNew("Merge Documents...", "Test::MergeOpens");
    item->setExecuteProc(openLetter, nullptr);
    host::menubar().menuByName("Extensions")->addItem(item);
    // The window builds the new item's action only when it is updated from the host.
    window->updateFromHost();
    // Triggered from its menu, the item's own action must outlive the
    // window's update.
    QMenu* extensions = window->menus().menuFor(host::menubar().menuByName("Extensions"));
    emit extensions->aboutToShow();
    emit extensions->aboutToHide();
    window->menus().actionFor(item)->trigger();
    settle();
    ASSERT_EQ(window->documents().count(), 1);
    EXPECT_EQ(front()->doc(), host::activeDoc());
    // The action survives the update caused by the open it triggered.
    EXPECT_NE(window->menus().actionFor(item), nullptr);
    // Removes the item so that later tests see the Extensions menu without it.
    item->remove();
}

TEST_F(DocumentsTest, AFileThatCannotBeOpenedGivesAnAlertNamingTheFileAndTheReason)
{
    const std::string broken = scratch.file("broken.pdf");
    QFile file(QString::fromStdString(broken));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Non-PDF bytes, so the open fails on parsing rather than on finding the file.
    file.write("this is no PDF at all");
    file.close();

    // Two ways to fail: a file that is there but unreadable as PDF, and a path this test never
    // writes.
    for (const std::string& path : {broken, scratch.file("missing.pdf")}) {
        // Cleared on each pass, so each path must raise exactly one alert of its own.
        host::clearRecordedAlerts();
        EXPECT_FALSE(window->openFile(QString::fromStdString(path)));
        ASSERT_EQ(host::recordedAlerts().size(), 1u) << path;
        const std::string& message = host::recordedAlerts()[0].request.message;
        const std::string name = std::filesystem::path(path).filename().string();
        EXPECT_NE(message.find(name), std::string::npos) << message;
        // Needs more than five characters after the name. For example, a name found at 10 with
        // length 10 requires a message longer than 25, so some reason text follows it.
        EXPECT_GT(message.size(), message.find(name) + name.size() + 5) << "a reason follows: " << message;
    }
    EXPECT_EQ(window->documents().count(), 0);
    // A failed open is not added to the recent files.
    EXPECT_EQ(workbench::RecentFiles().files().indexOf(QString::fromStdString(broken)), -1);
}

TEST_F(DocumentsTest, ADocumentThePlugInOpensGetsATabAndLosesItWhenClosed)
{
    const host::PDDoc made = host::createDocument();
    // Gives the new document one page, built from fixed-point 400 and 300, appended at -1.
    host::createPage(made, -1, {0, host::fixedFromInt(400), host::fixedFromInt(300), 0});
    host::AVDoc* doc = host::openDocFromPDDoc(made, "Merged");
    ASSERT_NE(window->documents().tabOf(doc), nullptr);
    EXPECT_EQ(front()->doc(), doc);
    // `rfind` from position 0 is a starts-with test, since the tab text may carry a suffix.
    EXPECT_EQ(window->documents().tabText(0).toStdString().rfind("Merged", 0), 0u);

    host::closeDoc(doc);
    settle();
    EXPECT_EQ(window->documents().count(), 0);
    EXPECT_EQ(window->frontDocument(), nullptr);
}

TEST_F(DocumentsTest, SaveWritesTheFileAndSaveAsMovesTheDocumentToTheNewOne)
{
    // Works on a copy, so saving never changes the shared sample.
    const std::string path = copyOf("letter-1.pdf");
    ASSERT_TRUE(window->openFile(QString::fromStdString(path)));
    turnFrontPage();
    window->updateFromHost();
    EXPECT_TRUE(front()->needsSave());
    // An unsaved tab ends in " *".
    EXPECT_TRUE(window->documents().tabText(0).endsWith(" *"));

    ASSERT_TRUE(window->saveFront());
    EXPECT_FALSE(front()->needsSave());
    EXPECT_EQ(rotationOfFile(path), 90);
    // Checks that the saved file is structurally valid, beyond its rotation.
    EXPECT_TRUE(testsupport::qpdfCheck(path));

    // Changed again without saving, so Save As has to write the 180 while the original keeps 90.
    host::setPageRotation(host::acquirePage(front()->doc()->pdDoc(), 0), 180);
    const std::string other = scratch.file("turned.pdf");
    ASSERT_TRUE(window->saveFrontAs(QString::fromStdString(other)));
    EXPECT_EQ(rotationOfFile(other), 180);
    EXPECT_EQ(rotationOfFile(path), 90) << "the first file stays as it was";
    window->updateFromHost();
    // After Save As the tab takes the new name, with no " *" since nothing is unsaved.
    EXPECT_EQ(window->documents().tabText(0), "turned.pdf");
}

TEST_F(DocumentsTest, ANewDocumentIsSavedWhereThePersonChooses)
{
    const host::PDDoc made = host::createDocument();
    host::createPage(made, -1, {0, host::fixedFromInt(400), host::fixedFromInt(300), 0});
    host::openDocFromPDDoc(made);
    const std::string chosen = scratch.file("new.pdf");
    int asked = 0;
    // The first call returns an empty string, which `saveFront` takes as a cancelled dialog. The
    // second returns the chosen path.
    window->setSavePathChooser([&](const QString&) {
        ++asked;
        return asked == 1 ? QString() : QString::fromStdString(chosen);
    });
    EXPECT_FALSE(window->saveFront()) << "the person cancelled the file dialog";
    EXPECT_TRUE(window->saveFront());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(testsupport::pdfInfoPages(chosen), 1);
}

TEST_F(DocumentsTest, ClosingAChangedDocumentAsksWhetherToSaveIt)
{
    struct Case {
        int answer;
        bool closed;
        int rotationOnDisk;
    };
    // Cancel comes first. It leaves the document open, so the second case does not open another
    // and closes that same document.
    const Case cases[] = {{3, false, 0}, {2, true, 0}, {1, true, 90}};
    for (const Case& c : cases) {
        const std::string path = copyOf("letter-1.pdf");
        if (window->documents().count() == 0)
            ASSERT_TRUE(window->openFile(QString::fromStdString(path)));
        turnFrontPage();
        host::clearRecordedAlerts();
        // Queued before `closeFront`, because the question is answered inside that call.
        host::queueAlertAnswer(c.answer);
        EXPECT_EQ(window->closeFront(), c.closed) << "answer " << c.answer;
        settle();
        ASSERT_EQ(host::recordedAlerts().size(), 1u);
        const host::AlertRequest& question = host::recordedAlerts()[0].request;
        EXPECT_EQ(question.message, "Save changes to \"letter-1.pdf\" before closing?");
        EXPECT_EQ(question.buttons, (std::vector<std::string>{"Save", "Don't Save", "Cancel"}));
        EXPECT_EQ(window->documents().count(), c.closed ? 0 : 1);
        EXPECT_EQ(rotationOfFile(path), c.rotationOnDisk) << "answer " << c.answer;
    }

    // Unchanged: closed without a question, here by its tab's close button.
    ASSERT_TRUE(window->openFile(QString::fromStdString(sample("letter-2.pdf"))));
    host::clearRecordedAlerts();
    // Emitted as the tab's close button would, instead of calling `closeFront`.
    emit window->documents().tabCloseRequested(0);
    settle();
    EXPECT_EQ(window->documents().count(), 0);
    EXPECT_TRUE(host::recordedAlerts().empty());
}

TEST_F(DocumentsTest, QuittingAsksForEachChangedDocumentAndCancelKeepsTheWindow)
{
    ASSERT_TRUE(window->openFile(QString::fromStdString(copyOf("letter-1.pdf"))));
    ASSERT_TRUE(window->openFile(QString::fromStdString(sample("letter-2.pdf"))));
    window->documents().setCurrentIndex(0);
    // Only letter-1, a copy, is changed, so each close asks a single question.
    turnFrontPage();
    host::queueAlertAnswer(3);
    // Cancel makes `close` return false and leaves both documents and the window as they were.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->documents().count(), 2);

    host::queueAlertAnswer(2);
    // Don't Save lets the window close, and every host document goes with it.
    EXPECT_TRUE(window->close());
    settle();
    EXPECT_TRUE(host::openDocs().empty());
}

// Ten adds keep only the newest `MaxFiles`: 9 down to 2, with 0 and 1 dropped. Adding 5 again
// moves it to the front, giving 5, 9, 8, 7, 6, 4, 3, 2, so 5 appears once. Removing 5 leaves 9
// first.
TEST(RecentFilesTest, NewestFirstOnceEachAndAtMostEight)
{
    workbench::RecentFiles recent;
    for (int i = 0; i < 10; ++i)
        recent.add(QStringLiteral("/tmp/file-%1.pdf").arg(i));
    recent.add(QStringLiteral("/tmp/file-5.pdf"));
    const QStringList files = recent.files();
    ASSERT_EQ(files.size(), workbench::RecentFiles::MaxFiles);
    EXPECT_EQ(files[0], "/tmp/file-5.pdf");
    EXPECT_EQ(files[1], "/tmp/file-9.pdf");
    EXPECT_EQ(files.count("/tmp/file-5.pdf"), 1);
    EXPECT_FALSE(files.contains("/tmp/file-0.pdf"));
    recent.remove(QStringLiteral("/tmp/file-5.pdf"));
    EXPECT_EQ(recent.files()[0], "/tmp/file-9.pdf");
}

} // namespace
