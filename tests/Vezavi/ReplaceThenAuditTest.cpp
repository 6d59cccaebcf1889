// A person's round through the link dialogs on the real manual: a named
// destination is renamed with Find and Replace Destinations, the Links and
// Bookmarks Audit then lists exactly the links and the bookmark that went
// to it, one link is repaired with the Link Action Editor, and renaming
// back leaves the others landing where they did. Each step is read back
// from the saved file with qpdf.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <filesystem>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include "AppDataScope.h"
#include "Services/COrvindalePrefs.h"
#include "Services/CReportsSystem.h"
#include "DialogDriving.h"
#include "AuditDriving.h"
#include "LinkFixture.h"
#include "TopLevelDialogs.h"
#include "Services/MenuEntries.h"
#include "Vezavi/VezaviModule.h"
#include "Vezavi/Ui/Audit/CAuditorDlg.h"
#include "Vezavi/Engine/FindReplace/CFindReplace.h"
#include "Vezavi/Ui/FindReplace/FindNext.h"
#include "Vezavi/Ui/FindReplace/CFindReplaceDlg.h"
#include "Vezavi/Ui/Properties/CLinkEditDlg.h"
#include "Vezavi/Engine/Reports/CLinkReports.h"
#include "Vezavi/Ui/Shared/LinkActionPickers.h"
#include "Vezavi/Ui/ULCallbacks.h"
#include "host/view_alerts.h"
#include "host/view_idle.h"

using namespace linktest;

namespace {

using testsupport::Child;
using testsupport::WhenModal;

// The entry of searchForComboBox that RenameEverywhere selects; the renames rely on it picking
// named destinations.
constexpr int kNamedDestinationKind = 3;

// The links of a saved file whose go-to names `name`: (page, index in the
// page's /Annots).
std::vector<std::pair<int, int>> LinksNaming(const std::string& path, const std::string& name)
{
    // Reads the file with qpdf, apart from the document the app has open, so what it finds is what
    // was saved.
    QPDF pdf;
    pdf.processFile(path.c_str());
    std::vector<std::pair<int, int>> found;
    auto pages = QPDFPageDocumentHelper(pdf).getAllPages();
    for (size_t p = 0; p < pages.size(); ++p) {
        QPDFObjectHandle annots = pages[p].getObjectHandle().getKey("/Annots");
        // A page without an /Annots array adds nothing; the check sits in the loop condition, so
        // no item of a non-array is read.
        for (int i = 0; annots.isArray() && i < annots.getArrayNItems(); ++i) {
            QPDFObjectHandle action = annots.getArrayItem(i).getKey("/A");
            // Only a /D inside a dictionary /A counts; a link that uses /Dest, or an /A without
            // /D, gets null and is never matched.
            QPDFObjectHandle dest = action.isDictionary() ? action.getKey("/D") : QPDFObjectHandle::newNull();
            if (dest.isString() && dest.getUTF8Value() == name)
                found.emplace_back(static_cast<int>(p), i);
        }
    }
    // Pairs come in page order, then /Annots order, so the test can compare whole vectors across
    // saves.
    return found;
}

// Each test opens its own dialogs and preferences; TearDown undoes SetUp in reverse so no state
// reaches the next test.
class ReplaceThenAudit : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        // Clears the remembered find-next bookmark so an earlier search does not steer this one.
        CFindNext::smLastFoundBmk = {};
        smOrvindalePreferences = new COrvindalePrefs;
        smOrvindalePreferences->LogSetStatus(true);
        // Every report line goes into `log`, where the test counts the audit's summary line; the
        // listener captures `this` and is cleared in TearDown.
        UOrvindaleUtils::gReportsSystem.SetLineListener([this](const QString& line) { log << line; });
        smOrvindalePreferences->LnkSetReportOnWeblinks(true);
        smOrvindalePreferences->LnkSetCheckBadLinks(true);
        smOrvindalePreferences->LnkSetCheckNamedDestinations(true);
        // The manual's web addresses are not tried: no network in tests.
        smOrvindalePreferences->LnkSetCheckWebLinks(false);
    }
    void TearDown() override
    {
        // The dialogs go first, while the preferences they may read still exist.
        DeleteTopLevelDialogs<CAuditorDlg, CFindReplaceDlg>();
        // Running idle procs may queue more, so the loop repeats until none are left.
        while (host::idleProcCount() > 0)
            host::runAllIdleProcsNow();
        CFindNext::smLastFoundBmk = {};
        UOrvindaleUtils::gReportsSystem.SetLineListener({});
        // Deleted only after the dialogs and idle work that could use it are gone.
        delete smOrvindalePreferences;
        smOrvindalePreferences = nullptr;
        LinkFixture::TearDown();
    }

    // Renames the named destination in every link and bookmark through the
    // dialog the Links menu opens; answers the summary alert.
    static std::string RenameEverywhere(const QString& from, const QString& to)
    {
        host::clearRecordedAlerts();
        // Opens the dialog the way the Links menu does; with no dialog the empty string makes the
        // caller's comparison fail.
        auto* dialog = NewTopLevelDialog<CFindReplaceDlg>([] { ULCallbacks::LFindReplaceDestinationsFileExec(nullptr); });
        if (!dialog)
            return {};
        Child<QComboBox>(dialog, "searchForComboBox")->setCurrentIndex(kNamedDestinationKind);
        Child<QLineEdit>(dialog, "findWhatLineEdit")->setText(from);
        Child<QLineEdit>(dialog, "replaceWithLineEdit")->setText(to);
        Child<QPushButton>(dialog, "moreButton")->click();
        // A click toggles a check box, so the search depends on each box's starting state.
        Child<QCheckBox>(dialog, "matchStringCheckBox")->click();
        Child<QCheckBox>(dialog, "bookmarksCheckBox")->click();
        Child<QPushButton>(dialog, "replaceAllButton")->click();
        Child<QPushButton>(dialog, "cancelButton")->click();
        // Cancel may only schedule the dialog's deletion; flushing DeferredDelete removes it
        // before the next rename opens another.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Alerts were cleared at the start, so the last one is this run's summary.
        const auto& alerts = host::recordedAlerts();
        return alerts.empty() ? std::string() : alerts.back().request.message;
    }

    // The audit hides the table header when it lists nothing and shows it again once rows appear.
    static bool HeaderShown(CAuditorDlg* dialog)
    {
        return !Child<QTableWidget>(dialog, "auditTableWidget")->horizontalHeader()->isHidden();
    }

    // The preferences the audit reads live in a data folder of the test's own.
    testsupport::AppDataScope appData;
    QStringList log;
};

// The expected results come from the untouched source manual; only the copy is changed and saved.
TEST_F(ReplaceThenAudit, ARenamedDestinationIsListedRepairedAndRenamedBack)
{
    const std::string manual = testsupport::sourceDir() + "/tests/SM/SplitNavigation/data/manual.pdf";
    std::filesystem::copy_file(manual, folder.file("manual.pdf"));
    host::AVDoc* doc = open(folder.file("manual.pdf"));
    const std::vector<std::pair<int, int>> named = LinksNaming(manual, "section.2");
    // At least three links, so that after one is repaired, two or more are left to rename back.
    ASSERT_GE(named.size(), 3u);
    const auto pagesBefore = readLinks(manual);
    // The page the first named link lands on before any change; the final check keeps every other
    // link on its own page.
    const int sectionPage = pagesBefore[named[0].first][named[0].second].targetPage;
    ASSERT_GE(sectionPage, 0);

    // An ASSERT inside the lambda only returns from the lambda; the ASSERT_NE after it stops the
    // test if no dialog opened.
    auto* audit = NewTopLevelDialog<CAuditorDlg>([] {
        const MenuProcedures procs = ResolveMenuProcedures({"LAuditorExec", "LAuditorIsEnabled", nullptr}, kVezaviModule.procedures);
        ASSERT_TRUE(procs.execute && procs.enable && procs.enable(nullptr));
        procs.execute(nullptr);
    });
    ASSERT_NE(audit, nullptr);
    // With false the audit lists links; with true it lists bookmarks, whose header reads Label.
    AuditFind(audit, false);
    EXPECT_TRUE(AuditRows(audit).empty()) << "the manual's links all work";
    EXPECT_FALSE(HeaderShown(audit));

    // One bookmark goes to the section as well: links and bookmark change.
    EXPECT_EQ(RenameEverywhere("section.2", "section.nine"),
              "Find and Replace has finished. " + std::to_string(named.size() + 1) +
                  " links have been changed successfully.");
    const std::string renamed = save(doc, "renamed.pdf");
    EXPECT_EQ(LinksNaming(renamed, "section.nine"), named);
    EXPECT_TRUE(LinksNaming(renamed, "section.2").empty());

    AuditFind(audit, false);
    const std::vector<std::vector<std::string>> rows = AuditRows(audit);
    ASSERT_EQ(rows.size(), named.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        // The page column is 1-based; LinksNaming's page is 0-based.
        EXPECT_EQ(rows[i][0], std::to_string(named[i].first + 1)) << i;
        // rfind at position 0 is a starts-with test.
        EXPECT_EQ(rows[i][1].rfind("[dest: section.nine] - ", 0), 0u) << rows[i][1];
        EXPECT_EQ(rows[i][2], "Not edited");
    }
    EXPECT_TRUE(HeaderShown(audit)) << "a Find with rows shows the header again";
    // One Find logs one summary line carrying the row count.
    EXPECT_EQ(log.filter("Audit Bad Links performed(" + QString::number(rows.size()) + " found)").size(), 1);

    AuditFind(audit, true);
    ASSERT_EQ(AuditRows(audit).size(), 1u);
    EXPECT_NE(AuditRows(audit)[0][1].find("[dest: section.nine]"), std::string::npos) << AuditRows(audit)[0][1];
    EXPECT_EQ(AuditRows(audit)[0][2], "Not Edited");
    EXPECT_EQ(Child<QTableWidget>(audit, "auditTableWidget")->horizontalHeaderItem(0)->text(), "Label");

    // The first listed link is sent to page 1 instead, at 150 %.
    AuditFind(audit, false);
    auto* table = Child<QTableWidget>(audit, "auditTableWidget");
    table->setCurrentCell(0, 0);
    // Selecting the row and sending itemClicked is what enables the fix button, checked next.
    table->selectRow(0);
    emit table->itemClicked(table->item(0, 0));
    ASSERT_TRUE(Child<QPushButton>(audit, "fixButton")->isEnabled());
    // The handlers run when each dialog goes modal; the picker's handler is set before the action
    // combo changes, as the picker is expected to open from that change.
    WhenModal<CLinkEditDlg>([](CLinkEditDlg* editor) {
        Child<QComboBox>(editor, "magnificationComboBox")->setCurrentIndex(1);
        // 150 % is written as a zoom of 1.5, looked for in the saved action at the end.
        Child<QDoubleSpinBox>(editor, "magnificationDoubleSpinBox")->setValue(150);
        WhenModal<CGetActionGotoDlg>([](CGetActionGotoDlg* picker) {
            // Page 1 in the picker is page index 0 in the saved file, as the final check expects.
            Child<QSpinBox>(picker, "pageNumberSpinBox")->setValue(1);
            Child<QPushButton>(picker, "pushButton")->click();
        });
        Child<QComboBox>(editor, "actionComboBox")->setCurrentIndex(CLinkEditDlg::kActionGoToView);
        Child<QPushButton>(editor, "findNextButton")->click();
    });
    Child<QPushButton>(audit, "fixButton")->click();
    // Only the repaired row changes; the next still reads "Not edited".
    EXPECT_EQ(AuditRows(audit)[0][2], "Fixed");
    EXPECT_EQ(AuditRows(audit)[1][2], "Not edited");

    AuditFind(audit, false);
    // The repaired link no longer names the renamed destination, so one row fewer.
    EXPECT_EQ(AuditRows(audit).size(), named.size() - 1) << "the repaired link is good now";
    for (const auto& row : AuditRows(audit))
        EXPECT_EQ(row[2], "Not edited");

    // The repaired link no longer carries the name: with three links, two links plus the bookmark
    // make 3.
    EXPECT_EQ(RenameEverywhere("section.nine", "section.2"),
              "Find and Replace has finished. " + std::to_string(named.size()) +
                  " links have been changed successfully.");
    AuditFind(audit, false);
    EXPECT_TRUE(AuditRows(audit).empty());
    AuditFind(audit, true);
    EXPECT_TRUE(AuditRows(audit).empty());

    const std::string done = save(doc, "done.pdf");
    const auto pagesAfter = readLinks(done);
    ASSERT_EQ(pagesAfter.size(), pagesBefore.size());
    for (size_t p = 0; p < pagesBefore.size(); ++p) {
        ASSERT_EQ(pagesAfter[p].size(), pagesBefore[p].size()) << p;
        for (size_t i = 0; i < pagesBefore[p].size(); ++i) {
            // Only the repaired link's position may move its target, to page index 0.
            const bool repaired = named[0] == std::pair<int, int>(static_cast<int>(p), static_cast<int>(i));
            EXPECT_EQ(pagesAfter[p][i].targetPage, repaired ? 0 : pagesBefore[p][i].targetPage) << p << "/" << i;
        }
    }
    const std::vector<std::pair<int, int>> back = LinksNaming(done, "section.2");
    // Every named link but the first returns to its old name, in the same order.
    const std::vector<std::pair<int, int>> others(named.begin() + 1, named.end());
    EXPECT_EQ(back, others);
    QPDF pdf;
    pdf.processFile(done.c_str());
    QPDFObjectHandle fixedAction = QPDFPageDocumentHelper(pdf)
                                       .getAllPages()[named[0].first]
                                       .getObjectHandle()
                                       .getKey("/Annots")
                                       .getArrayItem(named[0].second)
                                       .getKey("/A");
    // The action with its indirect objects written inline, so the /XYZ view and the 1.5 zoom can
    // be found as text.
    const std::string syntax = fixedAction.unparseResolved();
    EXPECT_NE(syntax.find("/XYZ"), std::string::npos) << syntax;
    EXPECT_NE(syntax.find("1.5"), std::string::npos) << syntax;
}

} // namespace
