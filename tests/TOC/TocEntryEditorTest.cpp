// The contents entry editor and the named-destination chooser through their
// widgets: what an entry shows, what OK writes back, which controls each
// link kind enables, the file picker, and picking a named destination of a
// real file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>
#include <memory>

#include "AppDataScope.h"
#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "Libraries/Pdf/Pdf/CPDFNameTree.h"
#include "PdfFixtures.h"
#include "TOC/Ui/CChooseDestDlg.h"
#include "TOC/Ui/CEditTOCDlg.h"
#include "TOC/Engine/UTocUtils.h"
#include "TestPaths.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Services/UOrvindaleUtilsLastVisited.h"
#include "host/files.h"
#include "host/view_documents.h"
#include "DialogDriving.h"

namespace {

using testsupport::Child;
using testsupport::Choose;

// Casts to const char* first, so EXPECT_EQ compares the characters and not two CString objects,
// and a failure prints readable text.
std::string Text(const CString& text) { return static_cast<const char*>(text); }

// An item with its own payload, released with it.
struct Entry {
    // The payload is a heap copy of `data`, so the test's own CTocData is never touched. A
    // default-constructed CTocData is the "new entry" that OK and Cancel are tested against.
    explicit Entry(const QString& text, const CTocData& data = {})
    {
        item.setText(text);
        UTocUtils::SetData(&item, new CTocData(data));
    }
    // The item is a plain member outside any model, so its payload must be released here or it
    // outlives the test.
    ~Entry() { UTocUtils::ReleasePayloads(&item); }
    // Valid only while the Entry lives. It is read after the editor closes to see what OK or
    // Cancel wrote back.
    CTocData& data() { return *UTocUtils::GetData(&item); }
    QStandardItem item;
};

// Answers the next modal box with OK and keeps its text.
std::shared_ptr<QString> AnswerNextBox()
{
    // The string is shared so it outlives this function and is filled later by the lambda. A zero
    // timer runs at the next event-loop pass, which is inside the message box's own modal loop
    // started by the click. If no QMessageBox is active then, the string stays empty and the
    // caller's expectation fails instead of the test hanging.
    auto text = std::make_shared<QString>();
    QTimer::singleShot(0, [text] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            *text = box->windowTitle() + ": " + box->text();
            box->accept();
        }
    });
    return text;
}

class TocEntryEditor : public ::testing::Test {
protected:
    // Each test gets fresh app-data folders, so last-visited locations written by one test are not
    // seen by another.
    void SetUp() override { UOrvindaleUtils::SetupAppDataFolders(); }
    // Documents opened through host during a test (the "front" case below) are closed here.
    // Processing events lets deferred deletions finish before the next test.
    void TearDown() override
    {
        host::closeAllDocs();
        QApplication::processEvents();
    }
    testsupport::AppDataScope appData;
    testsupport::ScratchFolder scratch;
};

// Builds an entry payload field by field. `page` is zero-based, as stored; the editor shows it
// plus one.
CTocData Data(int kind, const char* target, int page, int fit, float zoom, bool named = false, const char* name = "")
{
    CTocData data;
    data.mActionKind = kind;
    data.mTarget = target;
    data.mPageNum = page;
    data.mFitType = fit;
    data.mZoom = zoom;
    data.mIsNamedDest = named;
    data.mNamedDest = name;
    return data;
}

TEST_F(TocEntryEditor, OpensOnTheEntryAndOkWritesItBack)
{
    // `*Shown` is what the widgets display on opening, and `*Stored` is what OK writes back. They
    // differ from the input only where the editor normalises the fit or the zoom.
    struct Case {
        const char* what;
        CTocData in;
        int pageShown, fitShown, zoomShown;
        int fitStored;
        float zoomStored;
    };
    // For example, page 4 with fit 7 shows page 5 and fit index -1, and stores fit -1. Zoom 0
    // shows and stores 9. Zoom 150.7 becomes 150.
    const Case cases[] = {
        {"page 0 of another file, non-ASCII path", Data(2, "/data/Ärger/other-\xC3\xA9t\xC3\xA9.pdf", 0, 3, 100), 1, 3,
         100, 3, 100},
        {"a bounding-box fit has no view to show", Data(1, "/data/here.pdf", 4, 7, 100), 5, -1, 100, -1, 100},
        {"zoom 0 is raised to the least", Data(1, "", 2, 1, 0), 3, 1, 9, 1, 9},
        {"a fractional zoom is truncated", Data(1, "", 2, 1, 150.7f), 3, 1, 150, 1, 150},
        {"a named destination", Data(1, "/data/here.pdf", 6, 0, 100, true, "section.2"), 7, 0, 100, 0, 100},
        {"a web link", Data(4, "https://example.org/a?b=c", 0, 0, 100), 1, 0, 100, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Entry entry("Chapter", c.in);
        CEditTOCDlg editor(nullptr, &entry.item);
        EXPECT_EQ(editor.windowTitle(), "Edit Table of Contents");
        EXPECT_EQ(Child<QTextEdit>(editor, "titleTextEdit")->toPlainText(), "Chapter");
        // The combo's index is the action kind itself, so the kinds' order must match the combo's
        // items.
        EXPECT_EQ(Child<QComboBox>(editor, "actionComboBox")->currentIndex(), c.in.mActionKind);
        EXPECT_EQ(Child<QLineEdit>(editor, "pathLineEdit")->text(), QString::fromUtf8(Text(c.in.mTarget)));
        EXPECT_EQ(Child<QRadioButton>(editor, "usePageNumberRadioButton")->isChecked(), !c.in.mIsNamedDest);
        EXPECT_EQ(Child<QRadioButton>(editor, "namedDestRadioButton")->isChecked(), c.in.mIsNamedDest);
        EXPECT_EQ(Child<QSpinBox>(editor, "pageSpinBox")->value(), c.pageShown);
        EXPECT_EQ(Child<QComboBox>(editor, "zoomComboBox")->currentIndex(), c.fitShown);
        EXPECT_EQ(Child<QSpinBox>(editor, "zoomSpinBox")->value(), c.zoomShown);
        EXPECT_EQ(Child<QLabel>(editor, "destinationLabel")->text(), QString::fromUtf8(Text(c.in.mNamedDest)));

        // The editor is never exec'd; clicking OK only sets the result and writes the payload, so
        // the loop runs without any modal wait.
        Child<QPushButton>(editor, "okButton")->click();
        EXPECT_EQ(editor.result(), QDialog::Accepted);
        const CTocData& out = entry.data();
        EXPECT_EQ(entry.item.text(), "Chapter");
        EXPECT_EQ(out.mActionKind, c.in.mActionKind);
        EXPECT_EQ(Text(out.mTarget), Text(c.in.mTarget));
        EXPECT_EQ(out.mIsNamedDest, c.in.mIsNamedDest);
        // The page goes back unchanged: the shown value is one-based and the stored one
        // zero-based.
        EXPECT_EQ(out.mPageNum, c.in.mPageNum);
        EXPECT_EQ(out.mFitType, c.fitStored);
        EXPECT_EQ(out.mZoom, c.zoomStored);
        EXPECT_EQ(Text(out.mNamedDest), Text(c.in.mNamedDest));
    }
}

// OK keeps the title as the entry had it (a bookmark's title): its
// no-break spaces, line and paragraph separators.
TEST_F(TocEntryEditor, OkKeepsTheTitleAsTheEntryHadIt)
{
    // Holds a no-break space, line and paragraph separators, right-to-left text and a CR LF. The
    // whole QString is compared, so any conversion through the plain-text edit that changes one of
    // them fails.
    const QString title = QString::fromUtf8("Route 15\xC2\xA0km\xE2\x80\xA8\xD7\xA9\xD7\x95\xD7\xA8\xD7\x94 ACME"
                                            "\xE2\x80\xA9" "Annex\r\nEnd");
    Entry entry(title, Data(1, "", 0, 0, 100));
    CEditTOCDlg editor(nullptr, &entry.item);
    Child<QPushButton>(editor, "okButton")->click();
    ASSERT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(entry.item.text(), title);
}

TEST_F(TocEntryEditor, NewEntryNeedsTextAndCancelWritesNothing)
{
    // Entry("") carries a default payload, which is why the controls open on None, page 1 and zoom
    // 100.
    Entry entry("");
    {
        // The editor lives in its own scope, so the checks after it also show that destroying a
        // cancelled editor writes nothing.
        CEditTOCDlg editor(nullptr, &entry.item);
        EXPECT_EQ(Child<QComboBox>(editor, "actionComboBox")->currentText(), "None");
        EXPECT_TRUE(Child<QLineEdit>(editor, "pathLineEdit")->text().isEmpty());
        EXPECT_EQ(Child<QSpinBox>(editor, "pageSpinBox")->value(), 1);
        EXPECT_EQ(Child<QComboBox>(editor, "zoomComboBox")->currentText(), "Inherit Zoom");
        EXPECT_EQ(Child<QSpinBox>(editor, "zoomSpinBox")->value(), 100);
        EXPECT_TRUE(Child<QLabel>(editor, "destinationLabel")->text().isEmpty());
        auto* ok = Child<QPushButton>(editor, "okButton");
        EXPECT_FALSE(ok->isEnabled());
        // A single space already enables OK, so the check is for empty text, not blank text.
        Child<QTextEdit>(editor, "titleTextEdit")->setPlainText(" ");
        EXPECT_TRUE(ok->isEnabled());
        Child<QTextEdit>(editor, "titleTextEdit")->setPlainText("Index");
        Choose(Child<QComboBox>(editor, "actionComboBox"), CTocData::kWebLink);
        Child<QLineEdit>(editor, "pathLineEdit")->setText("https://example.org");
        Child<QPushButton>(editor, "cancelButton")->click();
        EXPECT_EQ(editor.result(), QDialog::Rejected);
    }
    EXPECT_TRUE(entry.item.text().isEmpty());
    EXPECT_EQ(entry.data().mActionKind, CTocData::kNone);
    EXPECT_TRUE(entry.data().mTarget.IsEmpty());

    // Only the kind changes when an entry is switched to no link.
    Entry linked("Annex", Data(2, "annex.pdf", 5, 2, 100, true, "annex.top"));
    // Switching to no link changes only the kind. The target, page and named destination stay in
    // the payload, and picking the old kind again finds them.
    CEditTOCDlg editor(nullptr, &linked.item);
    Choose(Child<QComboBox>(editor, "actionComboBox"), CTocData::kNone);
    Child<QPushButton>(editor, "okButton")->click();
    EXPECT_EQ(linked.data().mActionKind, CTocData::kNone);
    EXPECT_EQ(Text(linked.data().mTarget), "annex.pdf");
    EXPECT_EQ(linked.data().mPageNum, 5);
    EXPECT_EQ(Text(linked.data().mNamedDest), "annex.top");
}

TEST_F(TocEntryEditor, EachKindEnablesItsControls)
{
    // Columns: the path box, the file button, both radio buttons, the page box, the zoom combo and
    // the destination button. Kind 4, for example, enables only the path.
    struct Case {
        int kind;
        bool named;
        bool path, fileButton, radios, page, view, nameButton;
    };
    const Case cases[] = {
        {0, false, false, false, false, false, false, false}, {1, false, false, false, true, true, true, false},
        {1, true, false, false, true, false, false, true},    {2, false, true, true, true, true, true, false},
        {2, true, true, true, true, false, false, true},      {3, false, true, true, false, false, false, false},
        {4, false, true, false, false, false, false, false},
    };
    Entry entry("Entry");
    // One editor serves every case, so the enabled states must follow each change of kind and
    // radio, not only the opening state.
    CEditTOCDlg editor(nullptr, &entry.item);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << (c.named ? " by name" : " by page"));
        Choose(Child<QComboBox>(editor, "actionComboBox"), c.kind);
        Child<QRadioButton>(editor, c.named ? "namedDestRadioButton" : "usePageNumberRadioButton")->setChecked(true);
        EXPECT_EQ(Child<QLineEdit>(editor, "pathLineEdit")->isEnabled(), c.path);
        EXPECT_EQ(Child<QPushButton>(editor, "browsePushButton")->isEnabled(), c.fileButton);
        EXPECT_EQ(Child<QRadioButton>(editor, "usePageNumberRadioButton")->isEnabled(), c.radios);
        EXPECT_EQ(Child<QRadioButton>(editor, "namedDestRadioButton")->isEnabled(), c.radios);
        EXPECT_EQ(Child<QSpinBox>(editor, "pageSpinBox")->isEnabled(), c.page);
        EXPECT_EQ(Child<QComboBox>(editor, "zoomComboBox")->isEnabled(), c.view);
        EXPECT_EQ(Child<QPushButton>(editor, "browseDestinationButton")->isEnabled(), c.nameButton);
    }
    // The zoom box follows "Zoom" whatever the kind.
    Choose(Child<QComboBox>(editor, "actionComboBox"), CTocData::kNone);
    Choose(Child<QComboBox>(editor, "zoomComboBox"), 1);
    EXPECT_TRUE(Child<QSpinBox>(editor, "zoomSpinBox")->isEnabled());
    EXPECT_FALSE(Child<QComboBox>(editor, "zoomComboBox")->isEnabled());
    Choose(Child<QComboBox>(editor, "zoomComboBox"), 2);
    EXPECT_FALSE(Child<QSpinBox>(editor, "zoomSpinBox")->isEnabled());
}

TEST_F(TocEntryEditor, FilePickerOffersPdfFilesOrEveryFileAndKeepsTheFolder)
{
    const std::string picked = scratch.file("annex.pdf");
    testsupport::PdfBuilder().pages(1).write(picked);
    Entry entry("Annex");
    CEditTOCDlg editor(nullptr, &entry.item);
    for (const int kind : {CTocData::kPageElsewhere, CTocData::kOpenFile}) {
        SCOPED_TRACE(kind);
        Choose(Child<QComboBox>(editor, "actionComboBox"), kind);
        QStringList filters;
        QString caption;
        // Captures locals by reference. This works because click() only returns after the file
        // dialog closes, so the lambda runs while they exist.
        QTimer::singleShot(0, [&] {
            auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!files)
                return;
            filters = files->nameFilters();
            caption = files->windowTitle();
            files->selectFile(QString::fromStdString(picked));
            // accept is called through the meta-object system; the line edit receives the selected
            // file as its text.
            QMetaObject::invokeMethod(files, "accept");
        });
        Child<QPushButton>(editor, "browsePushButton")->click();
        EXPECT_EQ(caption, "Select file to open");
        EXPECT_EQ(filters, QStringList(kind == CTocData::kOpenFile ? "All files (*.*)" : "PDF files (*.pdf)"));
        EXPECT_EQ(Child<QLineEdit>(editor, "pathLineEdit")->text().toStdString(), picked);
    }
    // The folder of the picked file, not the file itself, is stored under the dialog's key.
    EXPECT_EQ(UOrvindaleUtils::GetLastVisitedLocation(CEditTOCDlg::kFilenameKey).toStdString(),
              scratch.path().string());
}

TEST_F(TocEntryEditor, BrowseExplainsWhyThereIsNothingToChoose)
{
    const std::string plain = scratch.file("plain.pdf");
    testsupport::PdfBuilder().pages(2).write(plain);
    struct Case {
        int kind;
        std::string target;
        const char* message;
    };
    // Each case keeps "kept" as the named destination, and the label must still show it after the
    // error box.
    const Case cases[] = {
        {CTocData::kPageElsewhere, "", CEditTOCDlg::kNoFileSelected},
        {CTocData::kPageHere, "", CEditTOCDlg::kNoFileSelected},
        {CTocData::kPageElsewhere, plain, CEditTOCDlg::kNoNamedDests},
        {CTocData::kPageElsewhere, scratch.file("missing.pdf"), CEditTOCDlg::kFileNotOpened},
        {CTocData::kPageHere, "anything.pdf", CEditTOCDlg::kNoFrontDocument},
        // The front document is asked, not the file the target names.
        {CTocData::kPageHere, "front", CEditTOCDlg::kNoNamedDests},
    };
    // The "front" case opens plain.pdf and it stays open until TearDown. It must therefore stay
    // last, or the "anything.pdf" case would find a front document.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        if (c.target == "front")
            ASSERT_NE(host::openDocFromFile(host::pathFromText(plain)), nullptr);
        Entry entry("Entry", Data(c.kind, c.target.c_str(), 0, 0, 100, true, "kept"));
        CEditTOCDlg editor(nullptr, &entry.item);
        // The timer is set before the click, because the box opens inside the click and blocks it.
        auto message = AnswerNextBox();
        Child<QPushButton>(editor, "browseDestinationButton")->click();
        EXPECT_EQ(*message, QString("Error: ") + c.message);
        EXPECT_EQ(Child<QLabel>(editor, "destinationLabel")->text(), "kept");
    }
}

TEST_F(TocEntryEditor, BrowsePicksANamedDestinationOfTheFile)
{
    const std::string annex = scratch.file("annex.pdf");
    // Names are added out of order on zero-based pages 1 to 3, to show that the chooser lists them
    // sorted.
    testsupport::PdfBuilder()
        .pages(5)
        .namedDestination("gamma", 1)
        .namedDestination("alpha", 2)
        .namedDestination("beta", 3)
        .write(annex);
    Entry entry("Annex", Data(CTocData::kPageElsewhere, annex.c_str(), 0, 0, 100, true, "old"));
    CEditTOCDlg editor(nullptr, &entry.item);
    QStringList rows;
    // -2 is neither a row nor QListWidget's "no current row" (-1), so a chooser that never opened
    // fails the check.
    int current = -2;
    QString title;
    QTimer::singleShot(0, [&] {
        auto* chooser = qobject_cast<CChooseDestDlg*>(QApplication::activeModalWidget());
        if (!chooser)
            return;
        title = chooser->windowTitle();
        auto* list = Child<QListWidget>(*chooser, "destinationListWidget");
        for (int row = 0; row < list->count(); ++row)
            rows << list->item(row)->text();
        current = list->currentRow();
        list->setCurrentRow(rows.indexOf("beta"));
        Child<QPushButton>(*chooser, "okButton")->click();
    });
    Child<QPushButton>(editor, "browseDestinationButton")->click();
    EXPECT_EQ(title, "Choose Destination");
    EXPECT_EQ(rows, QStringList({"alpha", "beta", "gamma"}));
    EXPECT_EQ(current, 0);
    EXPECT_EQ(Child<QLabel>(editor, "destinationLabel")->text(), "beta");
    // The printed number follows the page the name leads to.
    EXPECT_EQ(Child<QSpinBox>(editor, "pageSpinBox")->value(), 4);
    // Nothing reaches the entry before OK.
    EXPECT_EQ(Text(entry.data().mNamedDest), "old");
    Child<QPushButton>(editor, "okButton")->click();
    EXPECT_EQ(Text(entry.data().mNamedDest), "beta");
    EXPECT_TRUE(entry.data().mIsNamedDest);
    EXPECT_EQ(entry.data().mPageNum, 3);
}

// Shares the editor fixture's app-data set-up and the closing of documents.
class TocDestinationChooser : public TocEntryEditor {};

TEST_F(TocDestinationChooser, OkTakesTheCurrentNameAndCancelKeepsTheGivenOne)
{
    const std::string longName(1500, 'n');
    const std::string path = scratch.file("names.pdf");
    testsupport::PdfBuilder()
        .pages(3)
        .namedDestination("chapter.one", 0)
        .namedDestination("chapter.two", 1)
        .namedDestination(longName, 2)
        .write(path);
    CPDFDoc doc;
    ASSERT_TRUE(doc.OpenDoc(path.c_str(), 0));
    {
        // Changing the row and then cancelling must hand back the name given at construction, not
        // the row's.
        CChooseDestDlg chooser(nullptr, doc, "given");
        // Equal minimum and maximum sizes fix the dialog at 242 by 321.
        EXPECT_EQ(chooser.minimumSize(), QSize(242, 321));
        EXPECT_EQ(chooser.maximumSize(), QSize(242, 321));
        auto* list = Child<QListWidget>(chooser, "destinationListWidget");
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->currentRow(), 0);
        list->setCurrentRow(1);
        Child<QPushButton>(chooser, "cancelButton")->click();
        EXPECT_EQ(Text(chooser.GetNamedDest()), "given");
    }
    const struct {
        int row;
        std::string name;
    } picks[] = {{0, "chapter.one"}, {2, longName}};
    for (const auto& pick : picks) {
        // A fresh chooser for each pick starts from "given" again.
        CChooseDestDlg chooser(nullptr, doc, "given");
        Child<QListWidget>(chooser, "destinationListWidget")->setCurrentRow(pick.row);
        Child<QPushButton>(chooser, "okButton")->click();
        // A long name comes back whole, or the link would lead nowhere.
        EXPECT_EQ(Text(chooser.GetNamedDest()), pick.name);
    }
}

TEST_F(TocDestinationChooser, NothingToPickLeavesOkOff)
{
    CPDFDoc doc;
    ASSERT_TRUE(doc.CreateNewDoc());
    // A new document has no name tree at all.
    CChooseDestDlg without(nullptr, doc, "given");
    EXPECT_EQ(Child<QListWidget>(without, "destinationListWidget")->count(), 0);
    EXPECT_FALSE(Child<QPushButton>(without, "okButton")->isEnabled());

    // An existing but empty name tree must behave the same: no rows and OK off.
    ASSERT_TRUE(CPDFNameTree(doc).Create());
    CChooseDestDlg empty(nullptr, doc, "given");
    EXPECT_EQ(Child<QListWidget>(empty, "destinationListWidget")->count(), 0);
    EXPECT_FALSE(Child<QPushButton>(empty, "okButton")->isEnabled());
    // Without a pick the chooser returns the name it was given, unchanged.
    EXPECT_EQ(Text(empty.GetNamedDest()), "given");
}

} // namespace
