// The raw-object listing of a link: entries one per line, pages named but
// not opened, /Parent never followed, and a cut with a mark where nesting
// runs too deep.
#include <gtest/gtest.h>

#include "PdfFixtures.h"
#include "ReportFixture.h"
#include "TestPaths.h"
#include "Libraries/Reports/HLXCosDump.h"
#include "host/annotations.h"
#include "host/core.h"
#include "host/files.h"
#include "host/view_alerts.h"

namespace {

// Builds a fresh report document with a page box given in fixed-point 792 and 612 units, dumps the
// object into it through ReportThisCosObj, saves it, checks its structure with qpdf and returns
// the text pdftotext extracts in layout mode, so tests match against the lines a reader would see.
std::string DumpText(const host::CosObj& obj, const testsupport::ScratchFolder& folder, bool* completed = nullptr)
{
    HLXReportStruct report;
    CreateReportDoc("Dump", nullptr, nullptr, nullptr, nullptr, false, false,
                    {0, host::fixedFromInt(792), host::fixedFromInt(612), 0}, 8, &report);
    const bool done = ReportThisCosObj(obj, &report, false, 0, false);
    // The flag is optional: a null pointer means the caller does not care whether the dump ran to
    // the end.
    if (completed)
        *completed = done;
    const std::string path = folder.file("dump.pdf");
    host::saveDocument(report.pdDoc, host::ASPathName(path), host::saveflags::Full);
    std::string check;
    // EXPECT rather than ASSERT, so a structural failure is reported and the text is still
    // extracted and returned.
    EXPECT_TRUE(testsupport::qpdfCheck(path, &check)) << check;
    std::string text;
    testsupport::runCommand("pdftotext -layout " + testsupport::shellQuoted(path) + " -", text);
    return text;
}

TEST(CosDump, ListsALinkWithItsActionAndNamesItsPage)
{
    testsupport::ScratchFolder folder;
    const std::string path = reporttest::WriteDocWithLinks(
        folder.file("doc.pdf"), 2, {{0, [](const host::CosDoc& d) { return reporttest::Uri(d, "a (b) \\c"); }}});
    host::PDDoc doc = host::openDocument(host::ASPathName(path));
    host::PDPage page = host::acquirePage(doc, 0);
    const host::CosObj link = host::annotAt(page, 0).cosObj();
    // Plants /Parent pointing at the same page as /P, so the dump must name that page once through
    // /P and refuse to follow /Parent.
    host::cosDictPut(link, "Parent", host::cosDictGet(link, "P"));
    const std::string text = DumpText(link, folder);
    EXPECT_NE(text.find("/Subtype -> /Link"), std::string::npos) << text;
    EXPECT_NE(text.find("/URI -> (a (b) \\c)"), std::string::npos) << text;
    EXPECT_NE(text.find("/P -> CosDict:/Type=\"Page\" not enumerated #=0+1"), std::string::npos) << text;
    EXPECT_NE(text.find("/Parent -> not enumerated"), std::string::npos) << text;
    // An array is listed with its length, here four entries.
    EXPECT_NE(text.find("CosArray [len = 4]:"), std::string::npos) << text;
    host::releasePage(page);
    host::closeDocument(doc);
}

TEST(CosDump, StopsTooDeepNestingWithAMarkAndOneWarning)
{
    testsupport::ScratchFolder folder;
    host::PDDoc doc = host::createDocument();
    const host::CosDoc cos = host::cosDocOf(doc);
    host::CosObj outer = host::cosNewArray(cos, false);
    // Wraps the first empty array in twelve more, so the innermost sits twelve levels down; the
    // test relies on that depth passing the dump's limit.
    for (int i = 0; i < 12; ++i) {
        const host::CosObj wrapper = host::cosNewArray(cos, false);
        host::cosArrayInsert(wrapper, 0, outer);
        outer = wrapper;
    }
    int alerts = 0;
    // Counts alerts instead of showing them; the comma expression bumps the counter and answers 1
    // to each request.
    host::setAlertPresenter([&](const host::AlertRequest&) { return ++alerts, 1; });
    // Starts true so the check below proves DumpText wrote false into it.
    bool completed = true;
    const std::string text = DumpText(outer, folder, &completed);
    // Cleared before the checks, so no later test calls a presenter that captured this test's
    // local counter.
    host::setAlertPresenter(nullptr);
    EXPECT_FALSE(completed);
    // However deep the nesting runs past the limit, the user is warned exactly once.
    EXPECT_EQ(alerts, 1);
    EXPECT_NE(text.find("Too deep"), std::string::npos) << text;
}

} // namespace
