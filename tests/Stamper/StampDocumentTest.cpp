// Stamping the front document from the "Stamp Document" submenu: one item
// per profile file, Undo taking back every stamping since the last save, a
// cancelled run leaving the document as it was, documents that may not be
// stamped, and an unattended item that fails with its reason.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "PdfFixtures.h"
#include "PdfWordBoxes.h"
#include "RecordedAlerts.h"
#include "Services/CReportsSystem.h"
#include "StampFixture.h"
#include "Stamper/Engine/CProfile.h"
#include "Stamper/Engine/StampDocument.h"
#include "Stamper/Engine/StampingRun.h"
#include "Stamper/Ui/StamperMenus.h"
#include "UndoableDocument.h"
#include "host/menus.h"
#include "host/render.h"
#include "host/view_cursors.h"
#include "host/view_progress.h"

using namespace stamptest;

namespace {

// Adds to the engine fixture the steps of the Stamp Document menu: saving a profile as a file,
// stamping the front document with it, and rendering a document for comparison.
class StampDocument : public StampEngine {
protected:
    // Builds a one-stamp profile and saves it where a profile of that name lives; EXPECT rather
    // than ASSERT is used because the helper returns a value, and on a failed save the path is
    // still returned, so the later load fails visibly.
    QString SaveProfile(const std::string& name, std::unique_ptr<host::ASCab> stamp)
    {
        std::vector<std::unique_ptr<host::ASCab>> stamps;
        stamps.push_back(std::move(stamp));
        const QString path = ProfileFile::PathFor(QString::fromStdString(name));
        std::string error;
        EXPECT_TRUE(ProfileFile::Save(*Profile(std::move(stamps)), path, error)) << error;
        return path;
    }
    // The road of the Stamp Document items with the profile file's stamps.
    static StampingOutcome StampWith(const QString& path)
    {
        std::string error;
        // Loading back from the file makes every test pass through the saved form, as a menu item
        // would.
        const auto profile = ProfileFile::Load(path, error);
        EXPECT_TRUE(profile) << error;
        // A failed load has already been reported by the EXPECT above; the default outcome is
        // returned and nothing is stamped.
        if (!profile)
            return {};
        StampingOptions options;
        options.use = StampingOptions::Use::FrontDocument;
        options.profile = profile.get();
        // The profile name is taken from the file path.
        options.profileName = CProfile(path).GetName().toStdString();
        return stamping::RunStamping(options, *stamping::FrontDocumentJob());
    }
    // Pages are rendered at half size; vectors of QImage compare equal only when every page has
    // the same pixels, which is how "unchanged" is judged in these tests.
    static std::vector<QImage> Render(const host::PDDoc& doc)
    {
        std::vector<QImage> pages;
        for (int page = 0; page < host::pageCount(doc); ++page)
            pages.push_back(host::renderPage(doc, page, 0.5));
        return pages;
    }
};

} // namespace

// Three profiles stamp the same open document: the first and third draw, the second cannot load
// its image and must add nothing. A single Undo then restores the rendering before any stamping,
// leaves no undo records, turns the Undo item off, and reports only its own start and finish
// lines.
TEST_F(StampDocument, UndoTakesBackEveryStampingSinceTheLastSave)
{
    const QString first = SaveProfile("First", TextStamp("FIRST $PageNo[1]"));
    const QString second = SaveProfile("Second", SourceStamp(kImageStamp, "/nonexistent.png"));
    const QString third = SaveProfile("Third", TextStamp("THIRD", 72, 300));
    // Two upright pages and one turned by 90 degrees.
    testsupport::UndoableDocument shown(testsupport::PdfBuilder().pages(2).page(612, 792, 90).bytes());
    host::AVDoc* doc = host::activeDoc();
    ASSERT_NE(doc, nullptr);
    const auto original = Render(shown.Doc());
    EXPECT_FALSE(USUtils::UndoAvailable(doc));
    std::vector<QString> lines;
    // Logging is switched on and every report line is collected from before the first stamping.
    smOrvindalePreferences->LogSetStatus(true);
    UOrvindaleUtils::gReportsSystem.SetLineListener([&lines](const QString& line) { lines.push_back(line); });

    // The watch shows while stamping and undoing; the cursor before comes back.
    std::vector<Qt::CursorShape> cursorsShown;
    // Each cursor the host presents is recorded, to check that stamping shows the wait cursor
    // first and ends with the earlier cursor current again.
    host::setCursorPresenter([&cursorsShown](host::AVCursor cursor) { cursorsShown.push_back(cursor->shape()); });
    const host::AVCursor before = host::currentCursor();
    ASSERT_TRUE(StampWith(first).Flawless());
    EXPECT_EQ(cursorsShown.front(), Qt::WaitCursor);
    EXPECT_EQ(host::currentCursor(), before);
    const auto afterFirst = Render(shown.Doc());
    EXPECT_NE(afterFirst, original);
    // A profile whose stamp cannot be prepared adds nothing and says why.
    const StampingOutcome failed = StampWith(second);
    EXPECT_EQ(failed.result.outcome, run::Outcome::Failed);
    // The message must name the missing image file.
    EXPECT_NE(failed.result.Message().find("nonexistent.png"), std::string::npos) << failed.result.Message();
    ASSERT_TRUE(StampWith(third).Flawless());
    EXPECT_NE(Render(shown.Doc()), afterFirst);

    // One Undo takes back both stampings, newest first, and clears the records.
    EXPECT_TRUE(USCallbacks::SUndoEnabled(nullptr));
    // Cleared so that only the cursors shown by Undo are counted.
    cursorsShown.clear();
    USCallbacks::SUndoExec(nullptr);
    // Undo presents exactly two cursors, the wait cursor first; the second one's shape is left
    // unchecked, but the current cursor afterwards must be the earlier one.
    ASSERT_EQ(cursorsShown.size(), 2u);
    EXPECT_EQ(cursorsShown.front(), Qt::WaitCursor);
    EXPECT_EQ(host::currentCursor(), before);
    // The presenter's lambda refers to a local vector that ends with this test, so it is removed
    // here.
    host::setCursorPresenter({});
    EXPECT_EQ(Render(shown.Doc()), original);
    EXPECT_EQ(shown.Records(), 0);
    EXPECT_FALSE(USCallbacks::SUndoEnabled(nullptr));
    // Only the two Undo lines arrive although the listener was set before all three stampings, so
    // the stampings send no lines to it.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].contains("SUndo") && lines[0].contains("Started")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("SUndo") && lines[1].contains("Operation finished")) << lines[1].toStdString();
    // The global report system would otherwise keep calling a lambda that refers to this test's
    // local vector.
    UOrvindaleUtils::gReportsSystem.SetLineListener({});

}

// The run is asked to cancel after three steps of a six-page stamping; the outcome is Cancelled,
// the document renders as before, no undo records remain, and the log shows the stop followed by
// "Processed Error".
TEST_F(StampDocument, ACancelledRunLeavesTheDocumentAsItWas)
{
    const QString path = SaveProfile("Numbers", TextStamp("Page $PageNo[1]"));
    testsupport::UndoableDocument shown(testsupport::PdfBuilder().pages(6).bytes());
    const auto original = Render(shown.Doc());
    host::requestCancelAfterSteps(3);
    const StampingOutcome outcome = StampWith(path);
    // Cleared at once so later runs are not cancelled.
    host::clearCancel();
    EXPECT_EQ(outcome.result.outcome, run::Outcome::Cancelled);
    EXPECT_EQ(Render(shown.Doc()), original);
    EXPECT_EQ(shown.Records(), 0);
    EXPECT_NE(LogText().find("Process was stoped by user\n\nProcessed Error"), std::string::npos) << LogText();
}

// With writing to a new file switched on, the stamps go onto a second open document of the same
// three pages, which becomes the active one, while the front document keeps its rendering; a
// cancelled run must close the copy it made.
TEST_F(StampDocument, WithWriteToNewFileTheStampsGoOntoACopyAndACancelLeavesNone)
{
    const QString path = SaveProfile("Numbers", TextStamp("Page $PageNo[1]"));
    smOrvindalePreferences->SSetWriteToNewFile(true);
    testsupport::UndoableDocument shown(testsupport::PdfBuilder().pages(3).bytes());
    const auto original = Render(shown.Doc());
    ASSERT_TRUE(StampWith(path).Flawless());
    ASSERT_EQ(host::openDocs().size(), 2u);
    host::AVDoc* copy = host::activeDoc();
    ASSERT_NE(copy->pdDoc(), shown.Doc());
    EXPECT_EQ(host::pageCount(copy->pdDoc()), 3);
    EXPECT_NE(Render(copy->pdDoc()), original);
    EXPECT_EQ(Render(shown.Doc()), original) << "the front document stays as it was";
    // Closing the first copy makes the count of one below mean that the cancelled run's copy was
    // closed as well.
    host::closeDoc(copy);

    // A cancelled run closes its new document again.
    host::requestCancelAfterSteps(2);
    const StampingOutcome outcome = StampWith(path);
    host::clearCancel();
    EXPECT_EQ(outcome.result.outcome, run::Outcome::Cancelled);
    EXPECT_EQ(host::openDocs().size(), 1u);
    EXPECT_EQ(Render(shown.Doc()), original);
}

// The submenu is filled from the profiles folder: only files directly in it are listed, refreshing
// twice does not add items twice, and items are disabled until a document is open. Running the "My
// Stamp" item stamps the front document with MINE.
TEST_F(StampDocument, TheSubmenuListsTheProfilesAndStampsTheFrontDocument)
{
    // Created under the name the refresh looks for, so it is this menu that gets filled.
    host::AVMenu* submenu = host::menuNew("Stamp Document", USProfilesMenu::kSubmenuName);
    host::menubar().addMenu(submenu);
    SaveProfile("My Stamp", TextStamp("MINE"));
    SaveProfile("audit", TextStamp("AUDIT"));
    QDir(UOrvindaleUtils::GetStamperProfilesFolder()).mkdir("sub");
    std::string error;
    // A profile inside a subfolder, which the expected list leaves out.
    ProfileFile::Save(host::ASCab(), UOrvindaleUtils::GetStamperProfilesFolder() + "/sub/Inner.nxp", error);
    USProfilesMenu::RefreshStampDocMenuItems();
    USProfilesMenu::RefreshStampDocMenuItems(); // filled again, not twice
    std::vector<std::pair<std::string, std::string>> items;
    for (const host::AVMenuItem* item : submenu->items())
        items.emplace_back(item->title(), item->name());
    // "audit" comes before "My Stamp", which plain byte order would reverse since 'M' sorts before
    // 'a'; each item's name is a fixed prefix followed by the title without its blank.
    const std::vector<std::pair<std::string, std::string>> expected = {{"audit", "Tolvek:Stampaudit"},
                                                                       {"My Stamp", "Tolvek:StampMyStamp"}};
    EXPECT_EQ(items, expected);
    // Without a front document nothing may be stamped.
    EXPECT_FALSE(submenu->items()[1]->isEnabled());

    testsupport::UndoableDocument shown(testsupport::PdfBuilder().pages(1).bytes());
    // Index 1 is "My Stamp" in the order above.
    ASSERT_TRUE(submenu->items()[1]->isEnabled());
    ASSERT_TRUE(submenu->items()[1]->execute());
    const std::string out = folder.file("out.pdf");
    // A copy is saved so the words can be read back from a file by the independent reader.
    host::saveDocument(shown.Doc(), host::ASPathName(out), host::saveflags::Full, host::SaveMode::WriteCopy);
    const auto words = testsupport::pdfWordBoxes(out, 1);
    EXPECT_TRUE(std::any_of(words.words.begin(), words.words.end(), [](const auto& w) { return w.text == "MINE"; }));
    // Removes the submenu from the shared menubar.
    host::menubar().removeMenu(submenu);
}

// Stamping is enabled only with an open document that may be changed: with none open, and with one
// that allows no modification, it stays off. The log items then follow whether the log file
// exists, and View Log falls back to an alert naming the log's path.
TEST_F(StampDocument, ADocumentThatMayNotChangeCannotBeStamped)
{
    const std::string locked = folder.file("locked.pdf");
    // Opens without a user password, yet forbids changes.
    testsupport::PdfBuilder().pages(1).encryptWithoutModify("", "owner").write(locked);
    EXPECT_FALSE(USUtils::CheckEnabled());
    host::openDocFromFile(host::ASPathName(locked));
    EXPECT_FALSE(USUtils::CheckEnabled());
    // Closed so the next check sees only the plain document.
    host::closeAllDocs();
    testsupport::PdfBuilder().pages(1).write(folder.file("open.pdf"));
    host::openDocFromFile(host::ASPathName(folder.file("open.pdf")));
    EXPECT_TRUE(USUtils::CheckEnabled());
    // The log items follow the log file.
    log->DeleteSLogFile();
    EXPECT_FALSE(USCallbacks::SViewLogEnabled(nullptr));
    log->Log("line");
    // With no program to show it, View Log says where the log is: when
    // there is no opener on the path, and when the opener runs but knows no
    // program for text (it ends with a failure, as xdg-open's 4).
    const std::string bin = folder.file("bin");
    std::filesystem::create_directory(bin);
    // A script that only exits with status 4, made executable for the owner.
    std::ofstream(bin + "/xdg-open") << "#!/bin/sh\nexit 4\n";
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    const QByteArray path = qgetenv("PATH");
    // First an empty PATH, where no opener is found, then the script's folder placed before the
    // usual PATH.
    for (const QByteArray& searched : {QByteArray(), QByteArray::fromStdString(bin) + ":" + path}) {
        qputenv("PATH", searched);
        host::clearRecordedAlerts();
        USCallbacks::SViewLogExec(nullptr);
        // The opener's end is told from the event loop.
        EXPECT_TRUE(QTest::qWaitFor([] { return !testsupport::AlertMessages().empty(); }, 30000)) << searched.data();
        // PATH is put back before the assertions, so a failing ASSERT cannot leave the process
        // running with the test's PATH.
        qputenv("PATH", path);
        ASSERT_EQ(testsupport::AlertMessages().size(), 1u);
        const std::string alert = testsupport::AlertMessages().front();
        // The alert shows the path with the platform's separators.
        EXPECT_NE(alert.find(QDir::toNativeSeparators(log->Path()).toStdString()), std::string::npos) << alert;
    }
    // Clearing is offered while the file exists and deletes it.
    EXPECT_TRUE(USCallbacks::SClearLogEnabled(nullptr));
    USCallbacks::SClearLogExec(nullptr);
    EXPECT_FALSE(log->DoesLogFileExist());
}
