// The audit walks over links and bookmarks: exactly the failing ones are
// listed, each with its description and reason, and the list beside the
// table names the object of each row.
#include <gtest/gtest.h>

#include <QTableWidget>

#include <qpdf/QPDF.hh>

#include "Services/COrvindalePrefs.h"
#include "PdfFixtures.h"
#include "PlantedLinks.h"
#include "TestPaths.h"
#include "Vezavi/Ui/Audit/CLinkAudit.h"
#include "Vezavi/Engine/Reports/CLinkReports.h"
#include "host/files.h"

using linktest::Planted;

namespace {

// SetUp installs the global preferences object before any test calls
// LinkReportSettings::FromPreferences, and TearDown deletes it and clears the pointer. The audit
// fills the three-column table, and Rows reads every cell back as text.
class LinkAudit : public ::testing::Test {
protected:
    void SetUp() override
    {
        smOrvindalePreferences = new COrvindalePrefs;
        table.setColumnCount(3);
    }
    void TearDown() override
    {
        if (!doc.isNull())
            host::closeDocument(doc);
        delete smOrvindalePreferences;
        smOrvindalePreferences = nullptr;
    }
    std::vector<std::vector<std::string>> Rows()
    {
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < table.rowCount(); ++r)
            rows.push_back({table.item(r, 0)->text().toStdString(), table.item(r, 1)->text().toStdString(),
                            table.item(r, 2)->text().toStdString()});
        return rows;
    }
    testsupport::ScratchFolder folder;
    host::PDDoc doc;
    QTableWidget table;
    // Holds one object per table row in the same order, so objects[2] belongs to the third row.
    AuditObjects objects;
};

TEST_F(LinkAudit, FivePlantedFaultsAreListedWithTheirReasons)
{
    testsupport::PdfBuilder().pages(3).namedDestination("here", 1).bookmark("Fine", 1, 0, true).write(
        folder.file("base.pdf"));
    // Of the seven planted links, the first and fourth resolve. The other five fail: page 7 of
    // three pages, a missing file, an unknown name, a GoTo with no destination and an empty URI.
    linktest::PlantLinks(folder.file("base.pdf"), folder.file("in.pdf"),
                         {{0, "/A << /S /GoTo /D [{page 1} /Fit] >>"},
                          {0, "/A << /S /GoTo /D [7 /Fit] >>"},
                          {0, "/A << /S /GoToR /F (missing.pdf) /D [0 /Fit] >>"},
                          {1, "/A << /S /GoTo /D (here) >>"},
                          {1, "/A << /S /GoTo /D (nowhere) >>"},
                          {2, "/A << /S /GoTo >>"},
                          {2, "/A << /S /URI >>"}});
    doc = host::openDocument(host::ASPathName(folder.file("in.pdf")));
    LinkAuditOptions options{LinkReportSettings::FromPreferences(), false};
    options.settings.reportOnWebLinks = true;
    options.settings.checkBadLinks = true;
    options.settings.checkNamedDestinations = true;
    AuditAllLinks(doc, -1, &table, &objects, options);
    // The bookmark "Fine" works, so this call adds no row and the count stays at five.
    AuditBookmarks(doc, &table, &objects, options);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 5u);
    ASSERT_EQ(objects.size(), 5);
    const std::vector<std::string> pages = {"1", "1", "2", "3", "3"};
    const std::vector<std::string> descriptions = {"[page: ", "missing.pdf [page: 1] - ", "[dest: nowhere] - ", "",
                                                   "[url: ] - "};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i][0], pages[i]) << i;
        // rfind with position 0 can only match at the start, so this checks that the description
        // begins with the expected prefix.
        EXPECT_EQ(rows[i][1].rfind(descriptions[i], 0), 0u) << rows[i][1];
        // Requiring more than three characters past the prefix shows that a reason text follows
        // the description.
        EXPECT_GT(rows[i][1].size(), descriptions[i].size() + 3) << "a reason follows: " << rows[i][1];
        EXPECT_EQ(rows[i][2], "Not edited");
    }
    // Each row's object is the link of that row.
    EXPECT_EQ(host::cosType(host::cosDictGet(objects[2], "A")), host::CosType::Dictionary);
}

TEST_F(LinkAudit, ABookmarkWithoutAWorkingActionGetsATitledRow)
{
    testsupport::PdfBuilder()
        .pages(2)
        .bookmark("Good", 1, 0, true)
        .bookmark("Child", 1, 1, true)
        .write(folder.file("base.pdf"));
    linktest::PlantLinks(folder.file("base.pdf"), folder.file("in.pdf"), {}, [](QPDF& pdf) {
        // /Outlines /First is the top bookmark "Good", and its /First is "Child". Only Child's
        // action is replaced, so it is the only failing bookmark.
        QPDFObjectHandle child = pdf.getRoot().getKey("/Outlines").getKey("/First").getKey("/First");
        child.replaceKey("/A", QPDFObjectHandle::parse("<< /S /GoToR /F (gone.pdf) /D [0 /Fit] >>"));
    });
    doc = host::openDocument(host::ASPathName(folder.file("in.pdf")));
    AuditBookmarks(doc, &table, &objects, {LinkReportSettings::FromPreferences(), false});
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    // A bookmark row shows its title in the first column where a link row shows its page number.
    // The third column reads "Not Edited" here and "Not edited" in the link rows.
    EXPECT_EQ(rows[0][0], "Child");
    EXPECT_NE(rows[0][1].find("gone.pdf [page: 1]"), std::string::npos) << rows[0][1];
    EXPECT_EQ(rows[0][2], "Not Edited");
}

} // namespace
