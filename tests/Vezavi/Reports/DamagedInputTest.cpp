// Damaged documents: annotations that are no dictionaries, actions that are
// no actions, an outline that leads back to itself. Every report finishes
// and names what is bad.
#include <gtest/gtest.h>

#include "PdfFixtures.h"
#include "ReportFixture.h"
#include "TestPaths.h"
#include "Vezavi/Engine/Reports/CLinkReports.h"
#include "host/core.h"
#include "host/files.h"
#include "host/outlines.h"

namespace {

TEST(DamagedInput, EveryReportFinishesAndNamesTheBadLinks)
{
    testsupport::ScratchFolder folder;
    testsupport::PdfBuilder().pages(2).bookmark("One", 0).bookmark("Two", 1).write(folder.file("base.pdf"));
    const std::string path = reporttest::WriteDocWithLinks(
        folder.file("damaged.pdf"), 2,
        {{0, [](const host::CosDoc& d) { return host::cosNewInteger(d, false, 7); }},
         {1, [](const host::CosDoc& d) {
              const host::CosObj action = host::cosNewDict(d, false);
              host::cosDictPut(action, "S", host::cosNewName(d, false, host::atomFromString("GoToR")));
              host::cosDictPut(action, "F", host::cosNewInteger(d, false, 3));
              return action;
          }}});
    host::PDDoc doc = host::openDocument(host::ASPathName(path));
    const host::CosDoc cos = host::cosDocOf(doc);
    // An annotation entry that is a number, and an outline whose last item
    // leads back to the first.
    host::PDPage page = host::acquirePage(doc, 0);
    host::cosArrayInsert(host::cosDictGet(page.dict(), "Annots"), 0, host::cosNewInteger(cos, false, 1));
    host::releasePage(page);
    const host::PDBookmark one = host::addNewChild(host::outlineRoot(doc), "One");
    const host::PDBookmark two = host::addNewChild(host::outlineRoot(doc), "Two");
    host::cosDictPut(host::bookmarkCosObj(two), "Next", host::bookmarkCosObj(one));

    HLXReportStruct report;
    LinkReportRun run(LinkReportSettings::FromPreferences(), false);
    BeginHLXReport(&report, run.Settings().landscape, "Damaged", "Link Report", "Damaged", path.c_str(), "Report Page ");
    run.ReportAllLinks(doc, -1, &report);
    run.ReportBadActions(doc, -1, &report);
    run.ReportBookmarks(doc, &report);
    run.ReportDependency(doc, -1, &report);
    run.CountLinks(doc, -1, &report);
    ReportString("end\r", &report, false);
    const std::string out = folder.file("report.pdf");
    host::saveDocument(report.pdDoc, host::ASPathName(out), host::saveflags::Full);
    std::string check;
    EXPECT_TRUE(testsupport::qpdfCheck(out, &check)) << check;
    const std::string text = testsupport::pdfText(out);
    EXPECT_NE(text.find("page 1 - Action is null."), std::string::npos) << text;
    // The bad-actions report names the action that is a number.
    EXPECT_NE(text.find("page 1 Action is not a cos dictionary."), std::string::npos) << text;
    EXPECT_NE(text.find("Error opening dest file"), std::string::npos) << text;
    EXPECT_NE(text.find("end"), std::string::npos) << text;
    host::closeDocument(doc);
}

} // namespace
