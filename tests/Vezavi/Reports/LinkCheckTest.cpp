// The link validity check on real documents with planted actions: which
// actions are bad, the reason recorded, and the target text beside them.
#include <gtest/gtest.h>

#include "PdfFixtures.h"
#include "ReportFixture.h"
#include "TestPaths.h"
#include "Vezavi/Engine/Reports/CLinkReports.h"
#include "host/actions.h"
#include "host/core.h"

namespace {

using reporttest::ActionMaker;

// Fixture: a three-page document saved into a scratch folder next to a five-page five.pdf, so
// relative file and launch targets in planted actions resolve against real files; Check runs
// CheckLinkAction with the fixture's settings.
class LinkCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::PdfBuilder().pages(5).write(folder.file("five.pdf"));
        // The in-memory document has no location on disk, so it is saved, closed and reopened from
        // the saved path before any test uses doc.
        doc = host::openDocumentFromMemory(testsupport::PdfBuilder().pages(3).bytes(), "three.pdf");
        // Referenced files are found beside the checked document.
        host::saveDocument(doc, host::ASPathName(folder.file("three.pdf")), host::saveflags::Full);
        host::closeDocument(doc);
        doc = host::openDocument(host::ASPathName(folder.file("three.pdf")));
        cos = host::cosDocOf(doc);
    }
    void TearDown() override { host::closeDocument(doc); }
    // The check (the fixture shares its name, hence the qualified name).
    ::LinkCheck Check(const host::CosObj& action) const
    {
        return CheckLinkAction(host::actionFromCosObj(action), doc, settings, false);
    }
    testsupport::ScratchFolder folder;
    host::PDDoc doc;
    host::CosDoc cos;
    // Default-constructed settings; tests change single fields such as reportOnWebLinks and Check
    // picks them up on its next call.
    LinkReportSettings settings;
};

TEST_F(LinkCheck, JudgesEachKindOfActionWithItsReasonAndTarget)
{
    // One planted action with its expected verdict; reason is the numeric code, 0 for a good link,
    // and target is the text written beside it.
    struct Case {
        const char* name;
        ActionMaker make;
        bool good;
        unsigned long reason;
        std::string target;
    };
    // Page indexes count from zero: index 2 is page 3 of three and is good, index 7 is past the
    // end (16); five.pdf has five pages, so index 4 is its last page and index 5 is out of range
    // (17). Bad links keep only the bare prefix as their target.
    const std::vector<Case> cases = {
        {"go-to page 3", [](const host::CosDoc& d) { return reporttest::GoToPage(d, 2); }, true, 0,
         "Link to - page 3   "},
        {"go-to past the end", [](const host::CosDoc& d) { return reporttest::GoToPage(d, 7); }, false, 16,
         "Link to - "},
        {"file, last page", [](const host::CosDoc& d) { return reporttest::GoToFile(d, "five.pdf", 4); }, true, 0,
         "Link to - five.pdf"},
        {"file, past its end", [](const host::CosDoc& d) { return reporttest::GoToFile(d, "five.pdf", 5); }, false,
         17, "Link to - "},
        {"file missing", [](const host::CosDoc& d) { return reporttest::GoToFile(d, "gone.pdf", 0); }, false, 12,
         "Link to - "},
        {"file without D", [](const host::CosDoc& d) { return reporttest::GoToFileNoDest(d, "five.pdf"); }, false,
         15, "Link to - "},
        {"launch missing", [](const host::CosDoc& d) { return reporttest::Launch(d, "nothing.txt"); }, false, 19,
         "Launch - "},
        {"launch present", [](const host::CosDoc& d) { return reporttest::Launch(d, "five.pdf"); }, true, 0,
         "Launch - five.pdf"},
        {"web address, unchecked", [](const host::CosDoc& d) { return reporttest::Uri(d, "www.example.org"); }, true,
         0, "URL - www.example.org"},
        {"named", [](const host::CosDoc& d) { return reporttest::Named(d, "NextPage"); }, true, 0,
         "Unchecked - Link is not of type GoTo/GoToR/WWW/Launch."},
    };
    for (const Case& c : cases) {
        const ::LinkCheck check = Check(c.make(cos));
        EXPECT_EQ(check.good, c.good) << c.name;
        EXPECT_EQ(check.reason, c.reason) << c.name;
        EXPECT_EQ(check.target, c.target) << c.name;
    }
    // A default PDAction stands for no action at all; it is judged bad with its own reason text.
    const ::LinkCheck none = CheckLinkAction(host::PDAction(), doc, settings, false);
    EXPECT_FALSE(none.good);
    EXPECT_EQ(none.ReasonText(), "Action is null.");
}

TEST_F(LinkCheck, ReasonTextsNameTheFile)
{
    // For a missing file the reason text ends with the file name taken from the action.
    EXPECT_EQ(Check(reporttest::GoToFile(cos, "gone.pdf", 0)).ReasonText(),
              "Dest file couldn't be found or couldn't be opened: gone.pdf");
    // A code with no text of its own falls back to the unknown-error message, and for code 16 the
    // file argument is not appended, leaving the trailing space.
    EXPECT_EQ(ReasonText(5, ""), "Unknown error kind.");
    EXPECT_EQ(ReasonText(16, "x"), "Page number in this file is out of range. ");
}

TEST_F(LinkCheck, FollowsNextChainsAndStopsOnACycle)
{
    // A good action whose Next is a bad go-to: bad, with the chained reason.
    const host::CosObj first = reporttest::GoToPage(cos, 0);
    // The go-to to page 1 is good by itself, but its Next launches a missing file, so the whole
    // chain is bad with the launch's code 19.
    host::cosDictPut(first, "Next", reporttest::Launch(cos, "missing.txt"));
    const ::LinkCheck chained = Check(first);
    EXPECT_FALSE(chained.good);
    EXPECT_EQ(chained.reason, 19u);

    // Two indirect actions naming each other: the walk ends, as bad.
    const host::CosObj a = host::cosNewDict(cos, true);
    const host::CosObj b = host::cosNewDict(cos, true);
    for (const host::CosObj& action : {a, b})
        host::cosDictPut(action, "S", host::cosNewName(cos, false, host::atomFromString("Named")));
    host::cosDictPut(a, "Next", b);
    host::cosDictPut(b, "Next", a);
    EXPECT_FALSE(Check(a).good);
}

TEST_F(LinkCheck, WebLinksAreLeftOutUnlessTheSettingAsks)
{
    settings.reportOnWebLinks = false;
    // The same web address flips leaveOut with the setting alone: it is left out only while
    // reportOnWebLinks is false.
    EXPECT_TRUE(Check(reporttest::Uri(cos, "http://127.0.0.1:9/")).leaveOut);
    settings.reportOnWebLinks = true;
    EXPECT_FALSE(Check(reporttest::Uri(cos, "http://127.0.0.1:9/")).leaveOut);
}

} // namespace
