// The bookmark dialog through its widgets: the form, an action of every kind
// it can make (through the destination dialogs and the host's editors) read
// back from the saved file, the working copy that Cancel throws away,
// colours and styles, and a bookmark that can no longer be written.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QStandardItemModel>
#include <QTimer>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include "AppDataScope.h"
#include "BookmarkTestSupport.h"
#include "DialogDriving.h"
#include "PdfFixtures.h"
#include "Radidezive/Engine/APIBookmark.h"
#include "Radidezive/Ui/CBookmarkDlg.h"
#include "Radidezive/Ui/CGotoPageDlg.h"
#include "TestPaths.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "host/action_editors.h"
#include "host/action_handlers.h"
#include "host/outlines.h"
#include "host/pd.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"
#include "host/view_modal.h"

namespace {

using bmktest::AnswerHostEditor;
using testsupport::Child;
using testsupport::Choose;
using testsupport::WhenModal;

// Finds the dialog's QLineEdit child by object name and puts the text in it; the host-editor
// answers below use it to fill an editor's fields.
void SetText(QDialog* editor, const char* name, const char* text)
{
    Child<QLineEdit>(editor, name)->setText(text);
}

// Each test gets its own app-data scope and scratch folder. The dialog edits `node`, which is
// bound to a bookmark of `doc`, and every saved copy stays readable through `saved`.
class BookmarkDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        UOrvindaleUtils::SetupAppDataFolders();
        // Alerts are cleared first so that recordedAlerts() holds only this test's alerts; the
        // no-window test expects exactly one.
        host::clearRecordedAlerts();
        // Installs the host's action editors that entries such as 3 to 6, 10 to 13 and 17 open,
        // and that AnswerHostEditor answers.
        host::installActionEditors();
    }
    void TearDown() override
    {
        // Clears any editor presenter a test left set, so the next test does not inherit it.
        host::setActionEditorPresenter(nullptr);
        host::closeAllDocs();
        // Every dialog a test opened must have been closed by its driving code; a callback that
        // never clicked OK or Cancel shows up here.
        EXPECT_EQ(host::modalDepth(), 0);
    }
    // A front document of four pages whose one bookmark, "Chapter", goes
    // to page 2; the dialog edits that bookmark.
    void OpenFront()
    {
        testsupport::PdfBuilder().pages(4).bookmark("Chapter", 1, 0, true).write(folder.file("doc.pdf"));
        doc = host::openDocFromFile(host::ASPathName(folder.file("doc.pdf")))->pdDoc();
        // The document starts unmodified, so a NeedsSave flag seen later comes from the code under
        // test.
        host::clearDocumentFlags(doc, host::docflags::NeedsSave);
        // Binds the outline's first child, which is the document's only bookmark.
        Bind(host::bookmarkFirstChild(host::outlineRoot(doc)));
    }
    void Bind(const host::PDBookmark& bookmark)
    {
        // The wrapper's document is set after construction, from the fixture's `doc`.
        node.mBookmark = CAPIBookmark(bookmark);
        node.mBookmark.mDoc = doc;
    }
    // Runs the dialog on the bound bookmark; `act` drives it while shown.
    int Run(std::function<void(CBookmarkDlg*)> act)
    {
        // A fresh dialog each run; its bookmark, document and edit mode are set before
        // initialize() is called.
        CBookmarkDlg dialog;
        dialog.mBookmarkItem = &node;
        dialog.mBookmarkDoc = doc;
        dialog.mEditMode = true;
        dialog.initialize();
        // The callback is registered before ExecModal, because ExecModal does not return until the
        // dialog closes, and only the callback closes it.
        WhenModal<CBookmarkDlg>(act);
        return dialog.ExecModal();
    }
    // The bookmark as saved, read back with qpdf.
    QPDFObjectHandle Saved()
    {
        // Each call writes a new file, named by how many copies exist so far: the third call
        // writes saved2.pdf. Earlier copies are never overwritten.
        const std::string path = folder.file("saved" + std::to_string(saved.size()) + ".pdf");
        // Kept so the colour test can reopen the latest copy in the host.
        lastSaved = path;
        EXPECT_TRUE(host::saveDocumentAsNewFile(doc, host::ASPathName(path), host::saveflags::Full,
                                                host::SaveMode::WriteCopy));
        // Each QPDF stays alive in `saved` for the fixture's lifetime, because the returned
        // handles belong to it.
        saved.push_back(std::make_unique<QPDF>());
        saved.back()->processFile(path.c_str());
        // /Outlines /First is the first top-level bookmark, which is the bound one in every test
        // here.
        return saved.back()->getRoot().getKey("/Outlines").getKey("/First");
    }
    // The action is unparsed with indirect objects resolved, so substring checks see their
    // contents.
    std::string SavedAction() { return Saved().getKey("/A").unparseResolved(); }

    testsupport::AppDataScope scope;
    testsupport::ScratchFolder folder;
    host::PDDoc doc;
    CItemObject node;
    std::vector<std::unique_ptr<QPDF>> saved;
    std::string lastSaved;
};

TEST_F(BookmarkDialog, TheFormListsEveryKindAndGreysWhatNobodyCanEdit)
{
    OpenFront();
    Run([](CBookmarkDlg* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Edit bookmark");
        EXPECT_EQ(Child<QGroupBox>(dialog, "bookmarkGroupBox")->title(), "New bookmark");
        EXPECT_EQ(Child<QLineEdit>(dialog, "nameLineEdit")->text(), "Chapter");
        auto* actions = Child<QComboBox>(dialog, "actionComboBox");
        // The count of 18 pins the entry indices that the cases below choose by number.
        ASSERT_EQ(actions->count(), 18);
        // OpenFront's bookmark goes to page 2, so the combo opens on the go-to entry.
        EXPECT_EQ(actions->currentIndex(), CBookmarkDlg::kActionGoToView) << "the bookmark's go-to";
        EXPECT_EQ(actions->itemText(13), "Run a Javascript");
        // The multimedia kinds have no handler; layers need a document with
        // layers.
        const std::set<int> greyed = {7, 8, 9, 14, 15, 16};
        auto* model = qobject_cast<QStandardItemModel*>(actions->model());
        for (int entry = 0; entry < actions->count(); ++entry)
            EXPECT_EQ(model->item(entry)->isEnabled(), !greyed.count(entry)) << actions->itemText(entry).toStdString();

        auto* editAction = Child<QPushButton>(dialog, "editActionButton");
        EXPECT_EQ(editAction->text(), "Edit action");
        // With the name emptied, OK, colour, style and action are disabled, while Edit action
        // stays usable.
        Child<QLineEdit>(dialog, "nameLineEdit")->clear();
        for (const char* name : {"okButton", "colorComboBox", "styleComboBox", "actionComboBox"})
            EXPECT_FALSE(Child<QWidget>(dialog, name)->isEnabled()) << name;
        EXPECT_TRUE(editAction->isEnabled());
        // Cancel closes the dialog, so Run returns.
        Child<QPushButton>(dialog, "cancelButton")->click();
    });
}

TEST_F(BookmarkDialog, EachKindIsMadeInItsEditorAndSavedOnTheBookmark)
{
    OpenFront();
    // Each case pairs a combo entry with the /S name it must save, an answer for the editor that
    // entry opens, and a text the saved action or its /D must contain.
    struct Case {
        int entry;
        const char* kind;
        std::function<void()> answer;
        const char* expected;
    };
    // Wraps a field filler into a deferred call to AnswerHostEditor, so each case arms its answer
    // before the combo choice opens the editor.
    auto host = [](std::function<void(QDialog*)> fill) { return [fill] { AnswerHostEditor(fill); }; };
    const Case cases[] = {
        {1, "/GoTo",
         [] {
             // Page 4 with magnification entry 4; the text check only sees "/Fit ]", and the page
             // object itself is checked after the save.
             WhenModal<CGotoPageDlg>([](CGotoPageDlg* page) {
                 Child<QSpinBox>(page, "pageNumberSpinBox")->setValue(4);
                 Child<QComboBox>(page, "magnificationComboBox")->setCurrentIndex(4);
                 Child<QPushButton>(page, "OkButton")->click();
             });
         },
         "/Fit ]"},
        {2, "/GoToR",
         [] {
             // Remote page 3 is saved as "[ 2 /Fit ]": the number in the destination is one less
             // than the page typed.
             WhenModal<CGotoRemoteDlg>([](CGotoRemoteDlg* remote) {
                 Child<QLineEdit>(remote, "fileNameLineEdit")->setText("other.pdf");
                 Child<QSpinBox>(remote, "pageNumberSpinBox")->setValue(3);
                 Child<QComboBox>(remote, "magnificationComboBox")->setCurrentIndex(4);
                 Child<QPushButton>(remote, "OkButton")->click();
             });
         },
         "[ 2 /Fit ]"},
        {3, "/GoToE", host([](QDialog* e) {
             SetText(e, "fileLineEdit", "embedded.pdf");
             Child<QSpinBox>(e, "pageSpinBox")->setValue(3);
         }),
         "embedded.pdf"},
        {4, "/Launch", host([](QDialog* e) { SetText(e, "fileLineEdit", "notes.txt"); }), "notes.txt"},
        {5, "/Thread", host([](QDialog* e) { SetText(e, "fileLineEdit", "articles.pdf"); }), "articles.pdf"},
        {6, "/Named", host([](QDialog* e) { Child<QComboBox>(e, "nameComboBox")->setCurrentText("LastPage"); }),
         "/N /LastPage"},
        {10, "/ImportData", host([](QDialog* e) { SetText(e, "fileLineEdit", "values.fdf"); }), "values.fdf"},
        {11, "/ResetForm", host([](QDialog*) {}), "/ResetForm"},
        {12, "/SubmitForm", host([](QDialog* e) { SetText(e, "urlLineEdit", "https://example.org/form"); }),
         "https://example.org/form"},
        {13, "/JavaScript",
         host([](QDialog* e) { Child<QPlainTextEdit>(e, "scriptTextEdit")->setPlainText("app.alert('kept, never run');"); }),
         "kept, never run"},
        {17, "/URI", host([](QDialog* e) { SetText(e, "uriLineEdit", "https://example.org/"); }),
         "https://example.org/"},
    };
    // A title beyond Latin-1 goes through the name field unchanged.
    host::setBookmarkTitle(node.mBookmark.mPDBookmark, "Kapitel Ωμέγα");
    // Every case reuses the same bookmark, so each run replaces the previous case's action before
    // its own copy is saved.
    for (const Case& c : cases) {
        const int result = Run([&c](CBookmarkDlg* dialog) {
            // The answer is armed before Choose, because choosing the entry is what opens the
            // editor.
            c.answer();
            Choose(Child<QComboBox>(dialog, "actionComboBox"), c.entry);
            Child<QPushButton>(dialog, "okButton")->click();
        });
        EXPECT_EQ(result, QDialog::Accepted);
        QPDFObjectHandle bookmark = Saved();
        QPDFObjectHandle action = bookmark.getKey("/A");
        EXPECT_EQ(action.getKey("/S").getName(), c.kind);
        // The destination array is an object of its own.
        const std::string text = action.unparseResolved() + action.getKey("/D").unparseResolved();
        EXPECT_NE(text.find(c.expected), std::string::npos) << text;
        EXPECT_EQ(bookmark.getKey("/Title").getUTF8Value(), "Kapitel Ωμέγα");
        // For the local go-to, the first destination item must be the page object of page 4, which
        // is index 3 of getAllPages().
        if (c.entry == CBookmarkDlg::kActionGoToView) {
            const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(*saved.back()).getAllPages();
            EXPECT_EQ(action.getKey("/D").getArrayItem(0).getObjGen(), pages.at(3).getObjectHandle().getObjGen())
                << "page 4 of the document";
        }
    }
}

TEST_F(BookmarkDialog, CancelThrowsTheWorkingCopyAway)
{
    OpenFront();
    // The action before the dialog comes from a saved copy. The flag is cleared again afterwards,
    // so the check after Cancel reflects only the dialog.
    const std::string before = SavedAction();
    host::clearDocumentFlags(doc, host::docflags::NeedsSave);
    const int result = Run([](CBookmarkDlg* dialog) {
        auto* actions = Child<QComboBox>(dialog, "actionComboBox");
        // Switching to None and then to a filled web link changes the working copy twice; Cancel
        // must undo both.
        Choose(actions, CBookmarkDlg::kActionNone);
        AnswerHostEditor([](QDialog* web) { SetText(web, "uriLineEdit", "https://example.org/"); });
        Choose(actions, CBookmarkDlg::kActionWebLink);
        Child<QPushButton>(dialog, "cancelButton")->click();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(host::documentFlags(doc) & host::docflags::NeedsSave) << "the front document is as clean as before";
    EXPECT_EQ(SavedAction(), before);

    // "None" then OK removes the action.
    Run([](CBookmarkDlg* dialog) {
        Choose(Child<QComboBox>(dialog, "actionComboBox"), CBookmarkDlg::kActionNone);
        Child<QPushButton>(dialog, "okButton")->click();
    });
    QPDFObjectHandle bookmark = Saved();
    EXPECT_FALSE(bookmark.hasKey("/A"));
    EXPECT_FALSE(bookmark.hasKey("/Dest"));
}

TEST_F(BookmarkDialog, TheSameKindIsEditedInPlaceAndACancelledNewKindChangesNothing)
{
    OpenFront();
    // The first run stores the old address as a web link, and the second run opens on it.
    Run([](CBookmarkDlg* dialog) {
        AnswerHostEditor([](QDialog* web) { SetText(web, "uriLineEdit", "https://example.org/old"); });
        Choose(Child<QComboBox>(dialog, "actionComboBox"), CBookmarkDlg::kActionWebLink);
        Child<QPushButton>(dialog, "okButton")->click();
    });
    QString shown;
    Run([&shown](CBookmarkDlg* dialog) {
        EXPECT_EQ(Child<QComboBox>(dialog, "actionComboBox")->currentIndex(), CBookmarkDlg::kActionWebLink);
        // "Edit action" opens the editor on the bookmark's own address.
        AnswerHostEditor([&shown](QDialog* web) {
            shown = Child<QLineEdit>(web, "uriLineEdit")->text();
            SetText(web, "uriLineEdit", "https://example.org/new");
        });
        // The editor opened by Edit action must show the stored address, which is captured in
        // `shown` before being replaced.
        Child<QPushButton>(dialog, "editActionButton")->click();
        // A script editor cancelled: no empty script replaces the link; nor
        // does a remote go-to that could not be made (no file).
        AnswerHostEditor([](QDialog*) {}, false);
        Choose(Child<QComboBox>(dialog, "actionComboBox"), CBookmarkDlg::kActionJavaScript);
        WhenModal<CGotoRemoteDlg>([](CGotoRemoteDlg* remote) { Child<QPushButton>(remote, "OkButton")->click(); });
        Choose(Child<QComboBox>(dialog, "actionComboBox"), CBookmarkDlg::kActionGoToRemoteView);
        Child<QPushButton>(dialog, "okButton")->click();
    });
    // After both abandoned kinds, only the edited web link remains.
    EXPECT_EQ(shown, "https://example.org/old");
    const std::string action = SavedAction();
    EXPECT_NE(action.find("/URI (https://example.org/new)"), std::string::npos) << action;
    EXPECT_EQ(action.find("/JavaScript"), std::string::npos) << action;
    EXPECT_EQ(action.find("/GoToR"), std::string::npos) << action;
}

TEST_F(BookmarkDialog, WithoutAWindowOnlyTheDestinationDialogsWork)
{
    // The bookmark of a document no window shows, and no front document:
    // the working copy goes into a new document without a window.
    doc = host::createDocument();
    Bind(host::addNewChild(host::outlineRoot(doc), "Loose"));
    const int result = Run([](CBookmarkDlg* dialog) {
        // Choosing JavaScript here raises the one recorded alert, and the go-to dialog after it
        // still works.
        Choose(Child<QComboBox>(dialog, "actionComboBox"), CBookmarkDlg::kActionJavaScript);
        WhenModal<CGotoPageDlg>([](CGotoPageDlg* page) {
            Child<QSpinBox>(page, "pageNumberSpinBox")->setValue(7);
            Child<QPushButton>(page, "OkButton")->click();
        });
        Choose(Child<QComboBox>(dialog, "actionComboBox"), CBookmarkDlg::kActionGoToView);
        Child<QPushButton>(dialog, "okButton")->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    ASSERT_EQ(host::recordedAlerts().size(), 1u);
    EXPECT_EQ(host::recordedAlerts()[0].request.message, "Please open a source file to work with actions.");
    QPDFObjectHandle dest = Saved().getKey("/A").getKey("/D");
    ASSERT_TRUE(dest.isArray());
    // Page 7 is stored as the integer 6, not as a page object.
    EXPECT_TRUE(dest.getArrayItem(0).isInteger() && dest.getArrayItem(0).getIntValue() == 6) << dest.unparse();
}

TEST_F(BookmarkDialog, GoToPageOffersOnlyThePagesTheDocumentHas)
{
    // Page 999 of a four-page document would be a dead bookmark: the page
    // box goes no further than the last page.
    OpenFront();
    // Captures the spin box maximum; QSpinBox clamps 999 to that maximum, 4, so the destination
    // must be the page object at index 3.
    int offered = 0;
    const int result = Run([&offered](CBookmarkDlg* dialog) {
        WhenModal<CGotoPageDlg>([&offered](CGotoPageDlg* page) {
            auto* number = Child<QSpinBox>(page, "pageNumberSpinBox");
            offered = number->maximum();
            number->setValue(999);
            Child<QPushButton>(page, "OkButton")->click();
        });
        Choose(Child<QComboBox>(dialog, "actionComboBox"), CBookmarkDlg::kActionGoToView);
        Child<QPushButton>(dialog, "okButton")->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(offered, 4);
    QPDFObjectHandle dest = Saved().getKey("/A").getKey("/D");
    ASSERT_TRUE(dest.isArray());
    const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(*saved.back()).getAllPages();
    EXPECT_EQ(dest.getArrayItem(0).getObjGen(), pages.at(3).getObjectHandle().getObjGen()) << dest.unparse();
}

TEST_F(BookmarkDialog, ColoursAndStylesOpenAsStoredAndAreWrittenBack)
{
    OpenFront();
    // The stored colour and flags, paired with the colour and style entries the dialog must open
    // on.
    struct Case {
        BookmarkColor stored;
        bool bold, italic;
        int colourEntry, styleEntry;
    };
    // Style entries follow the flags: 0 plain, 1 bold, 2 italic, 3 both. The colour (10, 20, 30)
    // has no named entry, so it opens on the custom entry.
    const Case cases[] = {
        {{0, 0, 0}, false, false, 1, 0},
        {{255, 0, 0}, true, false, 4, 1},
        {{10, 20, 30}, true, true, CBookmarkDlg::kCustomColorEntry, 3},
        {{0, 0, 255}, false, true, 9, 2},
    };
    for (const Case& c : cases) {
        CAPIBookmark& bookmark = node.mBookmark;
        bookmark.Set_Color(c.stored.red, c.stored.green, c.stored.blue);
        // Flags are cleared before each case, so the previous case's bold or italic does not carry
        // over.
        bookmark.ClearFlags();
        if (c.bold)
            bookmark.Set_FontBold();
        if (c.italic)
            bookmark.Set_FontItalic();
        Run([&c](CBookmarkDlg* dialog) {
            auto* colours = Child<QComboBox>(dialog, "colorComboBox");
            EXPECT_EQ(colours->currentIndex(), c.colourEntry);
            EXPECT_EQ(Child<QComboBox>(dialog, "styleComboBox")->currentIndex(), c.styleEntry);
            // The custom entry carries the stored colour as its UserRole data and a 15 by 15
            // swatch icon.
            if (c.colourEntry == CBookmarkDlg::kCustomColorEntry) {
                EXPECT_EQ(colours->itemData(c.colourEntry, Qt::UserRole).value<QColor>(), QColor(10, 20, 30));
                EXPECT_EQ(colours->itemIcon(c.colourEntry).availableSizes().value(0), QSize(15, 15));
            }
            Child<QPushButton>(dialog, "okButton")->click();
        });
        // Clicking OK without changes must write back the same colour and flags.
        EXPECT_EQ(bookmark.Get_Color(), c.stored) << "OK without changes keeps the colour";
        EXPECT_EQ(bookmark.Get_FontBold(), c.bold);
        EXPECT_EQ(bookmark.Get_FontItalic(), c.italic);
    }

    // "(none)" writes black, "Plain" clears every flag; a colour chosen in
    // the chooser is written as chosen.
    Run([](CBookmarkDlg* dialog) {
        Child<QComboBox>(dialog, "colorComboBox")->setCurrentIndex(0);
        Child<QComboBox>(dialog, "styleComboBox")->setCurrentIndex(0);
        Child<QPushButton>(dialog, "okButton")->click();
    });
    EXPECT_EQ(node.mBookmark.Get_Color(), (BookmarkColor{0, 0, 0}));
    EXPECT_FALSE(node.mBookmark.Get_FontBold() || node.mBookmark.Get_FontItalic());
    Run([](CBookmarkDlg* dialog) {
        // The black written by the previous run reopens on entry 1, not on "(none)".
        EXPECT_EQ(Child<QComboBox>(dialog, "colorComboBox")->currentIndex(), 1) << "black reopens on Black";
        // The chooser's answer is armed before the custom entry is selected, because selecting it
        // opens a QColorDialog.
        WhenModal<QColorDialog>([](QColorDialog* chooser) {
            chooser->setCurrentColor(QColor(40, 50, 60));
            chooser->accept();
        });
        Child<QComboBox>(dialog, "colorComboBox")->setCurrentIndex(CBookmarkDlg::kCustomColorEntry);
        Child<QPushButton>(dialog, "okButton")->click();
    });
    EXPECT_EQ(node.mBookmark.Get_Color(), (BookmarkColor{40, 50, 60}));
    QPDFObjectHandle plain = Saved();
    // After "Plain", /F is either absent or zero.
    EXPECT_FALSE(plain.hasKey("/F") && plain.getKey("/F").getIntValue() != 0);

    // The colour survives the file too.
    host::closeAllDocs();
    doc = host::openDocFromFile(host::ASPathName(lastSaved))->pdDoc();
    EXPECT_EQ(CAPIBookmark(host::bookmarkFirstChild(host::outlineRoot(doc))).Get_Color(), (BookmarkColor{40, 50, 60}));
}

TEST_F(BookmarkDialog, ABookmarkThatIsGoneClosesAsCancelled)
{
    OpenFront();
    // The bookmark is destroyed while the dialog is open with a renamed title, so OK has nothing
    // to write to and the run ends Rejected.
    const int result = Run([this](CBookmarkDlg* dialog) {
        Child<QLineEdit>(dialog, "nameLineEdit")->setText("Renamed");
        host::destroyBookmark(node.mBookmark.mPDBookmark);
        Child<QPushButton>(dialog, "okButton")->click();
    });
    EXPECT_EQ(result, QDialog::Rejected) << "nothing could be written";
}

} // namespace
