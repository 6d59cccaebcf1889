// The Links and Bookmarks Audit dialog and the Link Action Editor, driven
// through their widgets on a front document with planted faults; what they
// change is read back from the saved file with qpdf.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <set>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include "AppDataScope.h"
#include "DialogLayout.h"
#include "Services/COrvindalePrefs.h"
#include "Services/CReportsSystem.h"
#include "Libraries/Pdf/Pdf/CPDFAnnot.h"
#include "AuditDriving.h"
#include "LinkFixture.h"
#include "TopLevelDialogs.h"
#include "Services/MenuEntries.h"
#include "Vezavi/VezaviModule.h"
#include "PlantedLinks.h"
#include "Vezavi/Ui/Audit/CAuditorDlg.h"
#include "Vezavi/Ui/Properties/CLinkEditDlg.h"
#include "Vezavi/Engine/Reports/CLinkReports.h"
#include "Vezavi/Ui/Shared/LinkActionPickers.h"
#include "Radidezive/Ui/CBookmarkDlg.h"
#include "Radidezive/Ui/CGotoPageDlg.h"
#include "LocalHttpServer.h"
#include "host/action_editors.h"
#include "host/action_handlers.h"
#include "host/view_alerts.h"
#include "host/view_bookmark_pane.h"
#include "host/view_modal.h"
#include "DialogDriving.h"

using namespace linktest;

namespace {

using testsupport::Child;
using testsupport::WhenModal;

// What the go-to pickers are answered with.
struct PickerAnswer {
    // The spin box this is written to counts from 1, so the default of 1 is the document's first
    // page and the saved link's target page index is one less.
    int page = 1;            // 1-based
    QString namedDest;       // chosen instead of the page when not empty
    QString remoteFile;      // the remote picker's file
    // When false, the picker's "pushButton_2" is clicked instead of "pushButton", which the cases
    // here use to cancel the picker without choosing a target.
    bool ok = true;
};

// Registers an answer for the next picker of type Picker. ChooseAction calls it before changing
// the action list, because that change is what opens the modal picker.
template <typename Picker>
void AnswerPicker(const PickerAnswer& answer)
{
    WhenModal<Picker>([answer](Picker* picker) {
        // The `if constexpr` means ChooseFile is only compiled for the remote picker; the local
        // go-to picker has no file to choose.
        if constexpr (std::is_same_v<Picker, CGetActionGotoRDlg>)
            picker->ChooseFile(answer.remoteFile);
        // A non-empty named destination wins: the destination radio button and combo box are set,
        // and the page spin box keeps whatever the picker opened with.
        if (answer.namedDest.isEmpty()) {
            Child<QSpinBox>(picker, "pageNumberSpinBox")->setValue(answer.page);
        } else {
            Child<QRadioButton>(picker, "destinationRadioButton")->setChecked(true);
            Child<QComboBox>(picker, "destinationComboBox")->setCurrentText(answer.namedDest);
        }
        // The click is the last step, so every field above is set before the picker returns its
        // answer to the editor.
        Child<QPushButton>(picker, answer.ok ? "pushButton" : "pushButton_2")->click();
    });
}

// Chooses an action type in the editor, answering the picker it opens.
void ChooseAction(CLinkEditDlg* editor, int index, const PickerAnswer& answer = {})
{
    // `index` is a row of the editor's action list; the named constants used here are kActionNone,
    // kActionGoToView and kActionGoToRemoteView, and other rows are reached by number elsewhere.
    auto* list = Child<QComboBox>(editor, "actionComboBox");
    // The list opens on "None": a person gets to it again through another
    // entry, here "Go To View" with its picker cancelled.
    if (index == CLinkEditDlg::kActionNone && list->currentIndex() == CLinkEditDlg::kActionNone)
        ChooseAction(editor, CLinkEditDlg::kActionGoToView, {1, {}, {}, false});
    // Only the two go-to rows open a picker here; for any other index nothing is answered, and the
    // host editor, if one opens, must be answered with AnswerHostEditor.
    if (index == CLinkEditDlg::kActionGoToView)
        AnswerPicker<CGetActionGotoDlg>(answer);
    else if (index == CLinkEditDlg::kActionGoToRemoteView)
        AnswerPicker<CGetActionGotoRDlg>(answer);
    // Setting the index last fires the editor's reaction, which opens the picker answered above.
    list->setCurrentIndex(index);
}

// Answers the host's action editor that choosing a type opens: `fill` sets
// its fields, then OK (or Cancel when `ok` is false).
void AnswerHostEditor(std::function<void(QDialog*)> fill, bool ok = true)
{
    // A zero-delay timer first runs once an event loop is spinning, as it is inside a modal exec.
    // At that point the host editor may not be up yet, either because no modal is active or
    // because the Link Action Editor itself is still the active modal.
    QTimer::singleShot(0, [fill, ok] {
        auto* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // In either of those cases the call posts itself again rather than looping, so it keeps
        // retrying on later event-loop passes until the host's editor is the active modal.
        if (!editor || qobject_cast<CLinkEditDlg*>(editor))
            return AnswerHostEditor(fill, ok);
        // `fill` sees the editor with the fields it opened with, so it can check pre-filled values
        // before changing them, as the in-place web link cases do.
        fill(editor);
        // The host editors are answered through their standard button box named "buttonBox",
        // unlike the Link Action Editor, whose buttons are plain push buttons.
        Child<QDialogButtonBox>(editor, "buttonBox")
            ->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
            ->click();
    });
}

// Writes the address into the host web link editor's "uriLineEdit"; the std::string is converted
// so callers can pass plain strings or the local server's URL.
void EnterWebAddress(QDialog* editor, const std::string& address)
{
    Child<QLineEdit>(editor, "uriLineEdit")->setText(QString::fromStdString(address));
}

// Fixture for the audit and link editor tests. It gives each test fresh preferences with all link
// checks on, collects report lines into `log`, installs the host action editors and remembers
// which audit dialogs were already opened.
class AuditDialog : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        // The preferences object is created per test and deleted in TearDown. All settings below
        // therefore start from the defaults each time, and a test such as the manual's can turn a
        // check off without affecting the others.
        smOrvindalePreferences = new COrvindalePrefs;
        // Logging is switched on so that the report lines the listener below collects, such as
        // "Audit Bad Links performed(4 found)", are produced.
        smOrvindalePreferences->LogSetStatus(true);
        // The listener captures `this`, which is why TearDown removes it before the fixture goes
        // away.
        UOrvindaleUtils::gReportsSystem.SetLineListener([this](const QString& line) { log << line; });
        smOrvindalePreferences->LnkSetReportOnWeblinks(true);
        smOrvindalePreferences->LnkSetCheckBadLinks(true);
        smOrvindalePreferences->LnkSetCheckNamedDestinations(true);
        // Only addresses beside the file are tried (the planted ones): no
        // test reaches the network.
        smOrvindalePreferences->LnkSetCheckWebLinks(true);
        // Choosing a host-edited action type (web link, file, script and so on) opens the editor
        // that this installs; AnswerHostEditor answers it.
        host::installActionEditors();
    }
    void TearDown() override
    {
        // Teardown runs roughly in the reverse order of SetUp: the presenter is cleared and
        // leftover audit dialogs are deleted before the listener and preferences go, and
        // LinkFixture's own teardown comes last.
        host::setActionEditorPresenter(nullptr);
        DeleteTopLevelDialogs<CAuditorDlg>();
        // Clearing the listener matters because the lambda captures this fixture's `log`, which is
        // destroyed with the fixture.
        UOrvindaleUtils::gReportsSystem.SetLineListener({});
        delete smOrvindalePreferences;
        smOrvindalePreferences = nullptr;
        LinkFixture::TearDown();
    }

    // Three pages; links on pages 1 to 3, four of them broken (a missing
    // page, a missing file, a missing named destination, an empty web
    // address); two bookmarks, the second with a malformed action.
    host::AVDoc* OpenPlantedFaults()
    {
        // The named destination "here" is what the working "here" link on the second page resolves
        // to; "nowhere" has no entry and is one of the four faults.
        testsupport::PdfBuilder()
            .pages(3)
            .namedDestination("here", 1)
            .bookmark("Intro", 0, 0, true)
            .bookmark("Broken", 1, 0, true)
            .write(folder.file("base.pdf"));
        // The first number in each pair is the 0-based page that carries the link. Judging by the
        // targets read back later, "{page 1}" resolves to page index 1, while the bare 7 refers to
        // no page object and is reported as page 8.
        PlantLinks(folder.file("base.pdf"), folder.file("in.pdf"),
                   {{0, "/A << /S /GoTo /D [{page 1} /Fit] >>"},
                    {0, "/A << /S /GoTo /D [7 /Fit] >>"},
                    {0, "/A << /S /GoToR /F (missing.pdf) /D [0 /Fit] >>"},
                    {1, "/A << /S /GoTo /D (here) >>"},
                    {1, "/A << /S /GoTo /D (nowhere) >>"},
                    {2, "/A << /S /URI /URI () >>"}},
                   [](QPDF& pdf) {
                       // The last outline item, "Broken", gets a GoTo with no /D. The audit lists
                       // it as an out-of-range page, and the Link Action Editor's "malformed
                       // action" case plants the same shape on a link.
                       pdf.getRoot().getKey("/Outlines").getKey("/Last").replaceKey(
                           "/A", QPDFObjectHandle::parse("<< /S /GoTo >>"));
                   });
        // Returns the opened view, so tests that need its page view or bookmark pane can reach it.
        return open(folder.file("in.pdf"));
    }

    // The dialog the menu item opens.
    CAuditorDlg* OpenFromMenu()
    {
        // The names are resolved from the module's procedure table, with nullptr ending the list.
        // The enable procedure is asked first, as the menu would ask it, and must report true for
        // the item to count as usable.
        const MenuProcedures audit = ResolveMenuProcedures({"LAuditorExec", "LAuditorIsEnabled", nullptr}, kVezaviModule.procedures);
        EXPECT_TRUE(audit.execute && audit.enable && audit.enable(nullptr));
        audit.execute(nullptr);
        // Looks for a visible audit dialog that is not yet in `known`. If several new ones are
        // visible, the last one in topLevelWidgets order is taken; if none is, nullptr is recorded
        // and returned.
        CAuditorDlg* newest = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<CAuditorDlg*>(widget);
            if (dialog && dialog->isVisible() && !known.contains(dialog))
                newest = dialog;
        }
        // Each result is added to `known`, so a second menu choice returns the newer dialog even
        // while the first is still open. Because `known` holds QPointers, deleted dialogs turn
        // null instead of dangling.
        known << newest;
        return newest;
    }

    // The row is selected through code, which Qt never reports as itemClicked, so the signal is
    // emitted by hand. Without it, the dialog's Fix button stays disabled, as the Fix test checks.
    static void SelectRow(CAuditorDlg* dialog, int row)
    {
        auto* table = Child<QTableWidget>(dialog, "auditTableWidget");
        table->setCurrentCell(row, 0);
        table->selectRow(row);
        emit table->itemClicked(table->item(row, 0));
    }
    // Reads column headers, which switch between "Page" for links and "Label" for bookmarks
    // depending on which Find last ran.
    static std::string HeaderText(CAuditorDlg* dialog, int column)
    {
        return Child<QTableWidget>(dialog, "auditTableWidget")->horizontalHeaderItem(column)->text().toStdString();
    }

    // The preferences the audit reads live in a data folder of the test's own.
    testsupport::AppDataScope appData;
    // Holds every report line written while a test runs. Tests count lines with filter, so a line
    // written twice shows up as two.
    QStringList log;
    // The dialogs OpenFromMenu has already returned, kept so each call can pick out the newly
    // opened one.
    QList<QPointer<CAuditorDlg>> known;
};

// The first page object's index of an outline item's GoTo, as qpdf reads it.
int BookmarkTargetPage(const std::string& path, const std::string& title)
{
    // Return codes: -3 means no outline item has the title, -2 means its /A is not a GoTo
    // dictionary, -1 means the first /D entry is not any page object, and otherwise the result is
    // the 0-based page index. For example, "Intro" planted on page 0 gives 0.
    QPDF pdf;
    pdf.processFile(path.c_str());
    const auto pages = QPDFPageDocumentHelper(pdf).getAllPages();
    // Only the top level of the outline is walked, following /First and then /Next until an entry
    // is not a dictionary; the first item with a matching title decides the result.
    for (QPDFObjectHandle item = pdf.getRoot().getKey("/Outlines").getKey("/First"); item.isDictionary();
         item = item.getKey("/Next")) {
        if (item.getKey("/Title").getUTF8Value() != title)
            continue;
        QPDFObjectHandle action = item.getKey("/A");
        if (!action.isDictionary() || action.getKey("/S").getName() != "/GoTo")
            return -2;
        // Matching is done by object and generation number, so a /D that gives a bare page number
        // rather than a page reference counts as no page and yields -1.
        QPDFObjectHandle target = action.getKey("/D").getArrayItem(0);
        for (size_t i = 0; i < pages.size(); ++i)
            if (pages[i].getObjectHandle().getObjGen() == target.getObjGen())
                return static_cast<int>(i);
        return -1;
    }
    return -3;
}

// The whole audit round trip: find the four link faults, fix two of them, find and fix the
// bookmark fault, save, reopen, and audit again to see only the untouched faults.
TEST_F(AuditDialog, FindsThePlantedFaultsFixesALinkAndABookmarkAndAFreshAuditFindsTheRest)
{
    OpenPlantedFaults();
    CAuditorDlg* dialog = OpenFromMenu();
    ASSERT_NE(dialog, nullptr);

    // The second argument picks bookmarks when true and links when false, as the header text
    // checks confirm.
    AuditFind(dialog, false);
    // Rows come in page order with 1-based page numbers. The bare 7 is shown as page 8, and the
    // unknown named destination is reported with the same out-of-range message as a bad page.
    const std::vector<std::vector<std::string>> links = {
        {"1", "[page: 8] - Page number in this file is out of range. ", "Not edited"},
        {"1", "missing.pdf [page: 1] - Dest file couldn't be found or couldn't be opened: missing.pdf", "Not edited"},
        {"2", "[dest: nowhere] - Page number in this file is out of range. ", "Not edited"},
        {"3", "[url: ] - Web link address is bad.", "Not edited"},
    };
    EXPECT_EQ(AuditRows(dialog), links);
    EXPECT_EQ(HeaderText(dialog, 0), "Page");
    // The Find writes exactly one summary line, and that line carries the number of rows found.
    EXPECT_EQ(log.filter("Audit Bad Links performed(4 found)").size(), 1) << log.join("\n").toStdString();

    // The missing page: Go To View to page 3.
    SelectRow(dialog, 0);
    // Fix opens the Link Action Editor modally for the selected row. Here the editor is answered
    // with a Go To View to page 3 and then "findNextButton", which the editor cases elsewhere show
    // ends the dialog as Accepted.
    WhenModal<CLinkEditDlg>([](CLinkEditDlg* editor) {
        ChooseAction(editor, CLinkEditDlg::kActionGoToView, {3});
        Child<QPushButton>(editor, "findNextButton")->click();
    });
    Child<QPushButton>(dialog, "fixButton")->click();
    // Only the repaired row changes status; the missing-file row next to it stays "Not edited".
    EXPECT_EQ(AuditRows(dialog)[0][2], "Fixed");
    EXPECT_EQ(AuditRows(dialog)[1][2], "Not edited");

    // The empty web address: the host's web link editor edits the link's
    // own action, and the audit tries the new address.
    LocalHttpServer server;
    const std::string address = server.Url("/ok/manual");
    SelectRow(dialog, 3);
    WhenModal<CLinkEditDlg>([address](CLinkEditDlg* editor) {
        // The host editor's answer is set up before the action list changes, because choosing row
        // 17, "Open a web link", is what opens that editor.
        AnswerHostEditor([address](QDialog* web) { EnterWebAddress(web, address); });
        Child<QComboBox>(editor, "actionComboBox")->setCurrentIndex(17);
        Child<QPushButton>(editor, "findNextButton")->click();
    });
    Child<QPushButton>(dialog, "fixButton")->click();
    EXPECT_EQ(AuditRows(dialog)[3][2], "Fixed");

    // Bookmark rows give the title and spell the status "Not Edited" with a capital E, unlike the
    // link rows.
    AuditFind(dialog, true);
    const std::vector<std::vector<std::string>> bookmarks = {
        {"Broken", "Page number in this file is out of range. [page: 1]", "Not Edited"}};
    EXPECT_EQ(AuditRows(dialog), bookmarks);
    EXPECT_EQ(HeaderText(dialog, 0), "Label");
    SelectRow(dialog, 0);
    QString editTitle;
    // For a bookmark, Fix opens the bookmark dialog. Choosing Go To View there opens the
    // go-to-page dialog, so its answer is registered inside the outer handler, before the choice
    // is made.
    WhenModal<CBookmarkDlg>([&editTitle](CBookmarkDlg* editor) {
        editTitle = editor->windowTitle();
        WhenModal<CGotoPageDlg>([](CGotoPageDlg* page) {
            Child<QSpinBox>(page, "pageNumberSpinBox")->setValue(2);
            Child<QPushButton>(page, "OkButton")->click();
        });
        testsupport::Choose(Child<QComboBox>(editor, "actionComboBox"), CBookmarkDlg::kActionGoToView);
        Child<QPushButton>(editor, "okButton")->click();
    });
    Child<QPushButton>(dialog, "fixButton")->click();
    // The title is captured inside the handler because the dialog no longer exists once Fix
    // returns.
    EXPECT_EQ(editTitle, "Edit bookmark");
    EXPECT_EQ(AuditRows(dialog)[0][2], "Fixed");

    // read[0] holds the links on the first page in planting order. The second of them, formerly
    // the bare 7, now targets page 3, which is index 2.
    const std::string saved = save(host::activeDoc(), "fixed.pdf");
    const auto read = readLinks(saved);
    ASSERT_EQ(read.at(0).size(), 3u);
    EXPECT_EQ(read[0][1].targetPage, 2) << "the fixed link goes to page 3";
    EXPECT_EQ(read[0][0].targetPage, 1) << "the working link is as it was";
    // The bookmark fixed to page 2 reads back as index 1, and the untouched "Intro" still targets
    // index 0.
    EXPECT_EQ(BookmarkTargetPage(saved, "Broken"), 1);
    EXPECT_EQ(BookmarkTargetPage(saved, "Intro"), 0);
    // The fixed web link is the only link on the third page, and it now carries the local server's
    // address.
    EXPECT_EQ(read.at(2).at(0).uri, address);

    // After reopening, the dialog is reused. Only the missing file and the missing named
    // destination remain, which are the middle two of the original rows.
    host::closeAllDocs();
    open(saved);
    AuditFind(dialog, false);
    EXPECT_EQ(AuditRows(dialog), std::vector<std::vector<std::string>>(links.begin() + 1, links.end() - 1));
    AuditFind(dialog, true);
    EXPECT_TRUE(AuditRows(dialog).empty());
    // A Find that finds nothing hides the table header.
    EXPECT_FALSE(Child<QTableWidget>(dialog, "auditTableWidget")->horizontalHeader()->isVisible())
        << "a Find that finds nothing hides the header";
}

// The manual's links and bookmarks all work, so both Finds list nothing. Web link checking is
// turned off so its addresses are not fetched.
TEST_F(AuditDialog, TheWorkingLinksAndBookmarksOfTheManualAreNotListed)
{
    // Its web addresses are listed but not tried: no network in tests.
    smOrvindalePreferences->LnkSetCheckWebLinks(false);
    open(testsupport::sourceDir() + "/tests/SM/SplitNavigation/data/manual.pdf");
    CAuditorDlg* dialog = OpenFromMenu();
    AuditFind(dialog, false);
    EXPECT_TRUE(AuditRows(dialog).empty());
    AuditFind(dialog, true);
    EXPECT_TRUE(AuditRows(dialog).empty());
    // Each of the two Finds writes one summary line with a count of zero.
    EXPECT_EQ(log.filter("performed(0 found)").size(), 2);
}

// Before any Find, the dialog starts in link mode with no rows and Fix disabled; Fix needs both a
// Find and a selected row.
TEST_F(AuditDialog, FixIsOfferedForASelectedRowAndCancelledRepairsKeepTheStatus)
{
    OpenPlantedFaults();
    CAuditorDlg* dialog = OpenFromMenu();
    auto* fix = Child<QPushButton>(dialog, "fixButton");
    auto* table = Child<QTableWidget>(dialog, "auditTableWidget");
    EXPECT_TRUE(Child<QRadioButton>(dialog, "badLinksRadioButton")->isChecked());
    EXPECT_FALSE(fix->isEnabled());
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_EQ((std::vector<std::string>{HeaderText(dialog, 0), HeaderText(dialog, 1), HeaderText(dialog, 2)}),
              (std::vector<std::string>{"Page", "Type of Error", "Status"}));

    AuditFind(dialog, false);
    EXPECT_FALSE(fix->isEnabled());
    SelectRow(dialog, 1);
    EXPECT_TRUE(fix->isEnabled());
    // Cancelling the editor leaves the row's status unchanged.
    WhenModal<CLinkEditDlg>([](CLinkEditDlg* editor) { Child<QPushButton>(editor, "cancelButton")->click(); });
    fix->click();
    EXPECT_EQ(AuditRows(dialog)[1][2], "Not edited");
    // Change without a picked target changes nothing: the row is not fixed.
    WhenModal<CLinkEditDlg>([](CLinkEditDlg* editor) {
        // Choosing Go To View with the picker cancelled gives no target, so pressing Change
        // afterwards still does not fix the row.
        ChooseAction(editor, CLinkEditDlg::kActionGoToView, {2, {}, {}, false});
        Child<QPushButton>(editor, "findNextButton")->click();
    });
    fix->click();
    EXPECT_EQ(AuditRows(dialog)[1][2], "Not edited");
    // A new Find rebuilds the table, drops the selection and disables Fix. It still finds all four
    // rows, since nothing was repaired.
    AuditFind(dialog, false);
    EXPECT_FALSE(fix->isEnabled()) << "a Find disables Fix again";
    EXPECT_EQ(table->rowCount(), 4);
}

// A 160-character file name makes a long error text, which checks that results are shown within
// the given width and not by growing the dialog or scrolling it sideways.
TEST_F(AuditDialog, TheDialogKeepsTheSizeAndPlaceGivenItAndItsColumnsShareTheTable)
{
    testsupport::PdfBuilder().pages(1).write(folder.file("base.pdf"));
    const std::string longName = std::string(160, 'x') + ".pdf";
    PlantLinks(folder.file("base.pdf"), folder.file("in.pdf"),
               {{0, "/A << /S /GoToR /F (" + longName + ") /D [0 /Fit] >>"}});
    open(folder.file("in.pdf"));
    CAuditorDlg* dialog = OpenFromMenu();
    // processEvents lets the window system apply the geometry before it is read back as the
    // reference.
    dialog->setGeometry(40, 30, 520, 600);
    QApplication::processEvents();
    const QRect given = dialog->geometry();
    auto* table = Child<QTableWidget>(dialog, "auditTableWidget");
    // Both kinds of Find are checked against the same geometry; the links Find runs last, so the
    // one row checked below is the long GoToR row.
    for (const bool bookmarks : {true, false}) {
        SCOPED_TRACE(bookmarks ? "bookmarks" : "links");
        AuditFind(dialog, bookmarks);
        QApplication::processEvents();
        EXPECT_EQ(dialog->geometry(), given) << "the dialog neither widens nor moves";
        EXPECT_LE(dialog->minimumWidth(), given.width());
    }
    ASSERT_EQ(AuditRows(dialog).size(), 1u);
    QHeaderView* header = table->horizontalHeader();
    EXPECT_LE(header->sectionViewportPosition(2) + header->sectionSize(2), table->viewport()->width())
        << "the Status column shows whole";
    // The Status column is at least as wide as its own text, and the long text sits in the middle
    // column without a horizontal scroll bar.
    EXPECT_GE(header->sectionSize(2), table->fontMetrics().horizontalAdvance(table->item(0, 2)->text()));
    EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0) << "nothing hides behind a scroll bar";
    // Every cell's tooltip repeats its full text, so text cut off by a narrow column can still be
    // read.
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(table->item(0, column)->toolTip(), table->item(0, column)->text()) << "the whole text as the tip";
    EXPECT_NE(table->item(0, 1)->text().indexOf(QString::fromStdString(longName)), -1)
        << table->item(0, 1)->text().toStdString();

    // Made as small as it goes, it stays so, the columns follow and
    // nothing is cut (the banner's text, the table's least height).
    dialog->resize(1, 1);
    QApplication::processEvents();
    const QSize smallest = dialog->size();
    AuditFind(dialog, false);
    QApplication::processEvents();
    EXPECT_EQ(dialog->size(), smallest);
    EXPECT_LE(header->sectionViewportPosition(2) + header->sectionSize(2), table->viewport()->width());
    EXPECT_EQ(testsupport::layoutProblems(dialog), std::vector<std::string>{});
}

// Double-clicking a link row moves the page view to that link's page and keeps the dialog open
// with Fix enabled. Double-clicking a bookmark row selects that bookmark in the pane.
TEST_F(AuditDialog, DoubleClickShowsTheLinkOrSelectsTheBookmark)
{
    host::AVDoc* doc = OpenPlantedFaults();
    CAuditorDlg* dialog = OpenFromMenu();
    auto* table = Child<QTableWidget>(dialog, "auditTableWidget");
    AuditFind(dialog, false);
    // The view starts on the first page, so the change to index 2 can only come from the
    // double-click on row 3.
    doc->pageView()->goToPage(0);
    table->setCurrentCell(3, 1);
    emit table->itemDoubleClicked(table->item(3, 1));
    EXPECT_EQ(doc->pageView()->pageNumber(), 2) << "the empty web link is on page 3";
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(Child<QPushButton>(dialog, "fixButton")->isEnabled());

    AuditFind(dialog, true);
    // In bookmark mode, row 0 is the only row, "Broken", so the pane's selection must be that
    // item.
    table->setCurrentCell(0, 0);
    emit table->itemDoubleClicked(table->item(0, 0));
    const host::PDBookmark selected = host::selectedBookmark(doc);
    ASSERT_FALSE(selected.isNull());
    EXPECT_EQ(host::bookmarkTitle(selected), "Broken");
}

// The rows describe objects of a document that has since been closed. Fix must not open an editor
// for them and instead clears the table.
TEST_F(AuditDialog, RowsOfAClosedDocumentAreNotRepaired)
{
    OpenPlantedFaults();
    CAuditorDlg* dialog = OpenFromMenu();
    AuditFind(dialog, false);
    ASSERT_EQ(AuditRows(dialog).size(), 4u);
    host::closeAllDocs();
    testsupport::PdfBuilder().pages(1).write(folder.file("other.pdf"));
    open(folder.file("other.pdf"));
    SelectRow(dialog, 0);
    bool editorShown = false;
    // If an editor did open, this probe closes it so the test records the failure instead of
    // hanging in a modal loop.
    QTimer::singleShot(0, [&] {
        if (QApplication::activeModalWidget()) {
            editorShown = true;
            QApplication::activeModalWidget()->close();
        }
    });
    Child<QPushButton>(dialog, "fixButton")->click();
    QApplication::processEvents();
    EXPECT_FALSE(editorShown);
    EXPECT_TRUE(AuditRows(dialog).empty()) << "the rows named objects of the closed document";
}

// Two menu choices give two separate dialogs. Closing one deletes only that one, and the log
// records one close and two starts.
TEST_F(AuditDialog, EachMenuChoiceOpensADialogThatCloseDeletes)
{
    OpenPlantedFaults();
    QPointer<CAuditorDlg> first = OpenFromMenu();
    QPointer<CAuditorDlg> second = OpenFromMenu();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.data(), second.data());
    Child<QPushButton>(first, "closeButton")->click();
    // The deletion is deferred, so the pending DeferredDelete events are delivered before the
    // QPointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_FALSE(second.isNull());
    EXPECT_EQ(log.filter("Finished with Close").size(), 1);
    EXPECT_EQ(log.filter("LnkAudit").filter("Started").size(), 2);
}

// ---- The Link Action Editor on its own ------------------------------------------------

class LinkEditor : public AuditDialog {};

// The editor's list has one entry per action type. Rows 7, 8, 9, 14, 15 and 16 are disabled, and
// every other row is enabled.
TEST_F(LinkEditor, TheTypesTheHostEditsAreOfferedAndTheMediaTypesAreNot)
{
    // A front document without layers: "Set layer visibility" has nothing
    // to edit.
    testsupport::PdfBuilder().pages(1).write(folder.file("in.pdf"));
    open(folder.file("in.pdf"));
    CLinkEditDlg editor;
    auto* list = Child<QComboBox>(&editor, "actionComboBox");
    ASSERT_EQ(list->count(), CLinkEditDlg::kActionTypeCount);
    EXPECT_EQ(list->itemText(3), "Go to a page in another document");
    EXPECT_EQ(list->itemText(17), "Open a web link");
    const auto* model = qobject_cast<QStandardItemModel*>(list->model());
    ASSERT_NE(model, nullptr);
    // A disabled row is checked through its QStandardItem, since QComboBox itself exposes no
    // per-item enabled state.
    const std::set<int> disabled = {7, 8, 9, 14, 15, 16};
    for (int i = 0; i < list->count(); ++i)
        EXPECT_EQ(model->item(i)->isEnabled(), !disabled.count(i)) << CLinkEditDlg::ActionTypeName(i);
    EXPECT_EQ(editor.windowTitle(), "Link Action Editor");
    // The zoom spin box starts disabled and becomes enabled when the magnification list moves from
    // row 0 to row 1.
    EXPECT_FALSE(Child<QDoubleSpinBox>(&editor, "magnificationDoubleSpinBox")->isEnabled());
    Child<QComboBox>(&editor, "magnificationComboBox")->setCurrentIndex(1);
    EXPECT_TRUE(Child<QDoubleSpinBox>(&editor, "magnificationDoubleSpinBox")->isEnabled());
}

// One link is planted per case, then each case opens an editor on its link, chooses a host-edited
// type, and answers the host editor with `fill` followed by OK or Cancel. The saved actions must
// contain every listed piece.
TEST_F(LinkEditor, EachTypeTheHostEditsGivesTheLinkItsAction)
{
    std::filesystem::create_directories(folder.path() / "docs");
    const QString other = QString::fromStdString(folder.file("docs/other.pdf"));
    struct Case {
        const char* name;
        std::string before;
        int action;
        std::function<void(QDialog*)> fill;
        bool ok;
        int result;
        std::vector<std::string> after; // pieces of the saved /A
    };
    // Rows used are 17 web link, 4 open a file, 6 menu item, 13 script, 11 reset form, 10 import
    // data, 3 another document, 12 submit form and 5 article. The two URI "before" cases check
    // editing an existing action in place.
    const std::vector<Case> cases = {
        {"web link", "/A << /S /GoTo /D [{page 0} /Fit] >>", 17,
         [](QDialog* d) { EnterWebAddress(d, "https://example.org/guide"); }, true, QDialog::Accepted,
         {"/S /URI", "(https://example.org/guide)"}},
        {"web link edited in place", "/A << /S /URI /URI (http://old.example.org/) >>", 17,
         [](QDialog* d) {
             // In the in-place case, the host editor opens with the link's current address already
             // filled in.
             EXPECT_EQ(Child<QLineEdit>(d, "uriLineEdit")->text(), "http://old.example.org/");
             EnterWebAddress(d, "http://new.example.org/");
         },
         true, QDialog::Accepted, {"/S /URI", "(http://new.example.org/)"}},
        {"open a file", "/A << /S /GoTo /D [{page 0} /Fit] >>", 4,
         [other](QDialog* d) { Child<QLineEdit>(d, "fileLineEdit")->setText(other); },
         true, QDialog::Accepted, {"/S /Launch", "(docs/other.pdf)"}},
        {"menu item", "/A << /S /GoTo /D [{page 0} /Fit] >>", 6,
         [](QDialog* d) { Child<QComboBox>(d, "nameComboBox")->setCurrentText("PrevPage"); }, true,
         QDialog::Accepted, {"/S /Named", "/N /PrevPage"}},
        {"script", "/A << /S /GoTo /D [{page 0} /Fit] >>", 13,
         [](QDialog* d) { Child<QPlainTextEdit>(d, "scriptTextEdit")->setPlainText("this.print();"); }, true,
         QDialog::Accepted, {"/S /JavaScript", "(this.print\\(\\);)"}},
        {"reset a form", "/A << /S /GoTo /D [{page 0} /Fit] >>", 11, [](QDialog*) {}, true, QDialog::Accepted,
         {"/S /ResetForm", "/Flags 0"}},
        {"import form data", "/A << /S /GoTo /D [{page 0} /Fit] >>", 10,
         [](QDialog* d) { Child<QLineEdit>(d, "fileLineEdit")->setText("answers.fdf"); }, true, QDialog::Accepted,
         {"/S /ImportData", "(answers.fdf)"}},
        {"another document", "/A << /S /GoTo /D [{page 0} /Fit] >>", 3,
         [other](QDialog* d) {
             Child<QLineEdit>(d, "fileLineEdit")->setText(other);
             Child<QLineEdit>(d, "destinationLineEdit")->setText("chapter");
         },
         true, QDialog::Accepted, {"/S /GoToE", "/D (chapter)"}},
        {"submit a form", "/A << /S /GoTo /D [{page 0} /Fit] >>", 12,
         [](QDialog* d) { Child<QLineEdit>(d, "urlLineEdit")->setText("https://example.org/in"); }, true,
         QDialog::Accepted, {"/S /SubmitForm", "(https://example.org/in)"}},
        {"article", "/A << /S /GoTo /D [{page 0} /Fit] >>", 5,
         [](QDialog* d) {
             Child<QLineEdit>(d, "fileLineEdit")->setText("articles.pdf");
             // The spin box value of 2 is saved as /D 1, so the article number is entered from 1
             // but stored from 0.
             Child<QSpinBox>(d, "articleSpinBox")->setValue(2);
         },
         true, QDialog::Accepted, {"/S /Thread", "/D 1", "(articles.pdf)"}},
        {"editor cancelled", "/A << /S /GoTo /D [{page 1} /Fit] >>", 17,
         [](QDialog* d) { EnterWebAddress(d, "https://example.org/"); }, false, QDialog::Rejected,
         {"/S /GoTo", "/Fit"}},
        {"in-place edit cancelled", "/A << /S /URI /URI (http://keep.example.org/) >>", 17,
         [](QDialog* d) { EnterWebAddress(d, "https://example.org/"); }, false, QDialog::Rejected,
         {"(http://keep.example.org/)"}},
    };
    testsupport::PdfBuilder().pages(3).write(folder.file("base.pdf"));
    std::vector<Planted> links;
    for (const Case& c : cases)
        links.push_back({0, c.before});
    PlantLinks(folder.file("base.pdf"), folder.file("in.pdf"), links);
    host::AVDoc* doc = open(folder.file("in.pdf"));
    // The annotations come back in planting order, which lets annots[i] be paired with cases[i].
    const std::vector<host::PDAnnot> annots = annotsOn(doc, 0);
    ASSERT_EQ(annots.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        CPDFAnnot link(annots[i]);
        CLinkEditDlg editor;
        // The editor is given the link and its document directly, without going through the audit
        // dialog.
        editor.mLinkAnnot = &link;
        editor.mDoc = doc->pdDoc();
        // The host editor's answer is registered before the row is chosen, because choosing the
        // row opens the host editor.
        AnswerHostEditor(c.fill, c.ok);
        Child<QComboBox>(&editor, "actionComboBox")->setCurrentIndex(c.action);
        Child<QPushButton>(&editor, "findNextButton")->click();
        EXPECT_EQ(editor.result(), c.result) << c.name;
    }
    const auto actions = LinkActions(save(doc, "out.pdf"));
    ASSERT_EQ(actions.at(0).size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        for (const std::string& piece : cases[i].after)
            EXPECT_NE(actions[0][i].find(piece), std::string::npos) << cases[i].name << ": " << actions[0][i];
    // Once all cases have run, no host editor is left open behind them.
    EXPECT_EQ(host::modalDepth(), 0);
}

// A plug-in's handler that records what the editor asks of it.
std::vector<std::string> gHandlerCalls;
// Records the /S name of the dictionary it is asked to fill, so a case can tell which type was
// being filled.
void RecordFill(void*, const host::CosObj& dict, host::AVDoc*)
{
    gHandlerCalls.push_back(std::string("fill ") + host::atomToString(host::cosNameValue(host::cosDictGet(dict, "S"))));
}
bool RecordProperties(void* userData, const host::PDAction&, host::AVDoc* view)
{
    // Each suffix marks a missing argument, so a bare "basic" means user data was absent and a
    // view was passed.
    gHandlerCalls.push_back(std::string("basic") + (userData ? " with user data" : "") + (view ? "" : " without view"));
    return true;
}
bool RecordPropertiesEx(void* userData, host::AVDoc* view, host::PDAction* action, bool newAction)
{
    // A bare "extended" means no user data, a view and an action were passed, and the action was
    // new.
    gHandlerCalls.push_back(std::string("extended") + (userData ? " with user data" : "") + (view ? "" : " without view") +
                            (action ? "" : " without action") + (newAction ? "" : " not new"));
    return true;
}

// A registered handler replaces the built-in editor for its type. The expected calls give the
// order: fill for URI and JavaScript but not for Launch, and the basic properties procedure when
// the record's size stops before the extended one.
TEST_F(LinkEditor, TheHandlersProceduresAreCalledInTheHostsOrder)
{
    testsupport::PdfBuilder().pages(1).linkToAction(0, 0).write(folder.file("in.pdf"));
    host::AVDoc* doc = open(folder.file("in.pdf"));
    int userData = 0;
    host::AVActionHandlerProcsRec extended;
    extended.userData = &userData;
    extended.fillActionDict = RecordFill;
    extended.doProperties = RecordProperties;
    extended.doPropertiesEx = RecordPropertiesEx;
    // The basic record copies every procedure, but its size says it ends before the extended one,
    // so only doProperties may be used for the JavaScript case.
    host::AVActionHandlerProcsRec basic = extended;
    basic.size = host::ActionHandlerProcsBasicSize;
    struct Case {
        const char* type;
        int entry;
        host::AVActionHandlerProcs procs;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"URI", 17, &extended, {"fill URI", "extended"}},
        {"Launch", 4, &extended, {"extended"}},
        {"JavaScript", 13, &basic, {"fill JavaScript", "basic"}},
    };
    for (const Case& c : cases) {
        // Each handler is registered just for its case and unregistered right after, so later
        // cases and other tests reach the host's own editors.
        ASSERT_TRUE(host::registerActionHandler(host::atomFromString(c.type), c.type, c.procs));
        gHandlerCalls.clear();
        CPDFAnnot link(annotsOn(doc, 0).at(0));
        CLinkEditDlg editor;
        editor.mLinkAnnot = &link;
        editor.mDoc = doc->pdDoc();
        Child<QComboBox>(&editor, "actionComboBox")->setCurrentIndex(c.entry);
        Child<QPushButton>(&editor, "findNextButton")->click();
        host::unregisterActionHandler(host::atomFromString(c.type), c.procs);
        EXPECT_EQ(gHandlerCalls, c.calls) << c.type;
        // Whatever the handler does, the link ends up with an action of the handler's type.
        EXPECT_EQ(host::actionSubtype(link.GetAction()), host::atomFromString(c.type)) << c.type;
    }
}

// The link belongs to a document opened without a window. Choosing a host type shows exactly one
// alert, ends as Rejected, and leaves the link's GoTo in place.
TEST_F(LinkEditor, AHostTypeNeedsTheDocumentInAWindow)
{
    testsupport::PdfBuilder().pages(1).linkToAction(0, 0).write(folder.file("in.pdf"));
    open(folder.file("in.pdf"));
    // The link's document is open, but in no window.
    const host::PDDoc hidden = host::openDocument(host::pathFromText(folder.file("in.pdf")));
    CPDFAnnot link(host::annotAt(host::acquirePage(hidden, 0), 0));
    // Alerts from earlier steps are cleared, so the count below only covers the editor.
    host::clearRecordedAlerts();
    CLinkEditDlg editor;
    editor.mLinkAnnot = &link;
    editor.mDoc = hidden;
    Child<QComboBox>(&editor, "actionComboBox")->setCurrentIndex(17);
    Child<QPushButton>(&editor, "findNextButton")->click();
    ASSERT_EQ(host::recordedAlerts().size(), 1u);
    EXPECT_EQ(host::recordedAlerts()[0].request.message, "Please open a source file to work with actions.");
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    EXPECT_EQ(host::actionSubtype(link.GetAction()), host::atomFromString("GoTo"));
}

// Each case sets the magnification list and zoom, optionally chooses an action through
// ChooseAction, and then presses the named button. The saved /A must contain each listed piece; an
// empty list means the link is left with no action at all.
TEST_F(LinkEditor, EachChoiceGivesTheLinkItsActionOrLeavesItAlone)
{
    testsupport::PdfBuilder().pages(2).write(folder.file("other.pdf"));
    struct Case {
        const char* name;
        std::string before;       // the link's entries
        int action;
        PickerAnswer answer;
        int magnification;
        double zoom;
        const char* button;
        int result;
        std::vector<std::string> after; // pieces of the saved /A (or /Dest); empty: none
    };
    const std::string remote = folder.file("other.pdf");
    const std::vector<Case> cases = {
        {"page with zoom", "/A << /S /GoTo /D [{page 0} /Fit] >>", 1, {3}, 1, 150, "findNextButton",
         QDialog::Accepted, {"/S /GoTo", "/XYZ", "1.5"}},
        {"named destination", "/A << /S /GoTo /D [{page 0} /Fit] >>", 1, {1, "here"}, 4, 0, "findNextButton",
         QDialog::Accepted, {"/D (here)"}},
        {"remote page", "/A << /S /URI /URI (http://example.org/) >>", 2, {2, {}, QString::fromStdString(remote)}, 2,
         0, "findNextButton", QDialog::Accepted, {"/S /GoToR", "other.pdf", "1 /FitH"}},
        {"malformed action", "/A << /S /GoTo >>", 1, {2}, 4, 0, "findNextButton", QDialog::Accepted,
         {"/S /GoTo", "/Fit"}},
        {"destination only", "/Dest [7 /Fit]", 1, {1}, 4, 0, "findNextButton", QDialog::Accepted, {"/S /GoTo"}},
        {"none, change", "/A << /S /GoTo /D [{page 0} /Fit] >>", 0, {}, 0, 0, "findNextButton", QDialog::Accepted,
         {}},
        {"none, cancel", "/A << /S /GoTo /D [{page 0} /Fit] >>", 0, {}, 0, 0, "cancelButton", QDialog::Rejected, {}},
        {"picker cancelled", "/A << /S /GoTo /D [{page 0} /Fit] >>", 1, {3, {}, {}, false}, 0, 0, "findNextButton",
         QDialog::Rejected, {"/D [", "/Fit"}},
        {"cancel at once", "/A << /S /GoTo /D [{page 1} /Fit] >>", -1, {}, 0, 0, "cancelButton", QDialog::Rejected,
         {"/D [", "/Fit"}},
    };
    testsupport::PdfBuilder().pages(3).namedDestination("here", 1).write(folder.file("base.pdf"));
    std::vector<Planted> links;
    for (const Case& c : cases)
        links.push_back({0, c.before});
    PlantLinks(folder.file("base.pdf"), folder.file("in.pdf"), links);
    host::AVDoc* doc = open(folder.file("in.pdf"));
    const std::vector<host::PDAnnot> annots = annotsOn(doc, 0);
    ASSERT_EQ(annots.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        CPDFAnnot link(annots[i]);
        CLinkEditDlg editor;
        editor.mLinkAnnot = &link;
        editor.mDoc = doc->pdDoc();
        Child<QComboBox>(&editor, "magnificationComboBox")->setCurrentIndex(c.magnification);
        Child<QDoubleSpinBox>(&editor, "magnificationDoubleSpinBox")->setValue(c.zoom);
        // The magnification is set before the action is chosen, so the picker's answer is combined
        // with the zoom that is already set.
        if (c.action >= 0)
            ChooseAction(&editor, c.action, c.answer);
        Child<QPushButton>(&editor, c.button)->click();
        EXPECT_EQ(editor.result(), c.result) << c.name;
    }
    const auto actions = LinkActions(save(doc, "out.pdf"));
    const auto read = readLinks(folder.file("out.pdf"));
    ASSERT_EQ(actions.at(0).size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string& action = actions[0][i];
        if (cases[i].after.empty())
            EXPECT_TRUE(action.empty() || action == "null") << cases[i].name << ": " << action;
        for (const std::string& piece : cases[i].after)
            EXPECT_NE(action.find(piece), std::string::npos) << cases[i].name << ": " << action;
    }
    // These indexes follow the case order: 0 page with zoom, 1 named destination, 3 malformed
    // action, 4 destination only, 7 picker cancelled and 8 cancel at once.
    EXPECT_EQ(read[0][0].targetPage, 2);
    EXPECT_EQ(read[0][1].targetPage, 1);
    EXPECT_EQ(read[0][3].targetPage, 1);
    EXPECT_EQ(read[0][4].targetPage, 0);
    EXPECT_EQ(read[0][7].targetPage, 0) << "a cancelled picker leaves the link as it was";
    EXPECT_EQ(read[0][8].targetPage, 1);
}

// Both links share one action object. Choosing None on the first link removes the action only from
// that link, and the second link still goes to page index 2.
TEST_F(LinkEditor, NoneTakesTheActionFromThisLinkOnly)
{
    testsupport::PdfBuilder().pages(3).write(folder.file("base.pdf"));
    PlantLinks(folder.file("base.pdf"), folder.file("in.pdf"),
               {{0, "/A << /S /GoTo /D [{page 2} /Fit] >>"}, {0, "/A << /S /GoTo /D [{page 0} /Fit] >>"}},
               [](QPDF& pdf) {
                   // Both links share the first one's action object.
                   QPDFObjectHandle page = pdf.getAllPages()[0];
                   std::vector<QPDFObjectHandle> links = page.getKey("/Annots").getArrayAsVector();
                   // The first link's action dictionary is made indirect and put under /A on both
                   // links, so both now point to the same object with the third page as target.
                   QPDFObjectHandle shared = pdf.makeIndirectObject(links[0].getKey("/A"));
                   links[0].replaceKey("/A", shared);
                   links[1].replaceKey("/A", shared);
               });
    host::AVDoc* doc = open(folder.file("in.pdf"));
    CPDFAnnot link(annotsOn(doc, 0).at(0));
    CLinkEditDlg editor;
    editor.mLinkAnnot = &link;
    editor.mDoc = doc->pdDoc();
    // The editor opens on None, so ChooseAction first passes through Go To View with a cancelled
    // picker to make the list report a change.
    ChooseAction(&editor, CLinkEditDlg::kActionNone);
    Child<QPushButton>(&editor, "findNextButton")->click();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    const auto read = readLinks(save(doc, "out.pdf"));
    ASSERT_EQ(read.at(0).size(), 2u);
    EXPECT_EQ(read[0][0].targetPage, -1) << "the edited link has no action";
    EXPECT_EQ(read[0][1].targetPage, 2) << "the link sharing the action keeps it";
}

} // namespace
