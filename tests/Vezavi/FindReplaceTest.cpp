// Finding destinations by kind and text, replacing text in them and
// converting them to another kind, over links and bookmarks; every result
// is read back from the saved file with qpdf.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Services/COrvindalePrefs.h"
#include "LinkFixture.h"
#include "PdfFixtures.h"
#include "PlantedLinks.h"
#include "TestPaths.h"
#include "Vezavi/Engine/FindReplace/CFindReplace.h"
#include "Vezavi/Ui/FindReplace/FindNext.h"
#include "host/annotations.h"
#include "host/cabinet.h"
#include "host/files.h"
#include "host/outlines.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>

using linktest::Planted;

namespace {

// What the last change run answered.
run::Result gLastChange;

// Fixture shared by every test below except the batch one. Each test gets a fresh preferences
// object and one open document in mDoc, which TearDown closes if it is still open.
class FindReplace : public ::testing::Test {
protected:
    // The global smOrvindalePreferences is created here and deleted and nulled in TearDown, so no
    // test sees an object left over from another.
    void SetUp() override { smOrvindalePreferences = new COrvindalePrefs; }
    void TearDown() override
    {
        // A test that closes mDoc itself must reset it to an empty handle, as the chained-actions
        // test does, or the document would be closed a second time here.
        if (!mDoc.isNull())
            host::closeDocument(mDoc);
        delete smOrvindalePreferences;
        smOrvindalePreferences = nullptr;
    }
    host::PDDoc Open(const std::string& path)
    {
        // The handle is kept in mDoc so that Save, FirstPageActions and TearDown all work on the
        // last document opened.
        mDoc = host::openDocument(host::ASPathName(path));
        return mDoc;
    }
    // A document of `pages` pages (named destination "Page.5" on page 4)
    // with the links planted on its first page.
    host::PDDoc OpenPlanted(const std::vector<std::string>& actions, int pages = 14)
    {
        // With the default 14 pages, "Page.5" lands on page index 4. So kToName resolves to the
        // same page as kToPage5, and the later tests rely on that.
        testsupport::PdfBuilder().pages(pages).namedDestination("Page.5", 4).write(folder.file("base.pdf"));
        std::vector<Planted> links;
        // Every link goes on page index 0, in the order given. Tests index the read-back actions
        // by that order.
        for (const std::string& action : actions)
            links.push_back({0, action});
        linktest::PlantLinks(folder.file("base.pdf"), folder.file("in.pdf"), links);
        return Open(folder.file("in.pdf"));
    }
    std::string Save(const std::string& name)
    {
        const std::string path = folder.file(name);
        // Callers read the result back from the returned path, with qpdf helpers, rather than from
        // the open document.
        host::saveDocument(mDoc, host::ASPathName(path), host::saveflags::Full);
        return path;
    }
    std::vector<host::PDAction> FirstPageActions()
    {
        std::vector<host::PDAction> actions;
        // Every annotation on the first page is taken as a link. Only planted links are expected
        // there, so index i is the i-th planted action.
        const host::PDPage page = host::acquirePage(mDoc, 0);
        for (int i = 0; i < host::annotCount(page); ++i)
            actions.push_back(host::linkAction(host::annotAt(page, i)));
        return actions;
    }
    // The GoTo target pages of every link, page by page.
    static std::vector<std::vector<int>> Targets(const std::string& path)
    {
        // Each page gets an entry even when it has no links. The comparisons therefore also check
        // that no link moved to another page. Non-internal links count as not internal because
        // they carry a negative target, as the manual test's count shows.
        std::vector<std::vector<int>> result;
        for (const auto& page : linktest::readLinks(path)) {
            result.emplace_back();
            for (const linktest::ReadLink& link : page)
                result.back().push_back(link.targetPage);
        }
        return result;
    }
    // Links of one kind.
    static void Kind(host::ASCab& settings, int kind)
    {
        // Besides the kind, this switches the search onto links. Tests that search bookmarks set
        // the kind directly instead.
        settings.putInteger(kPILFindType, kind);
        settings.putBoolean(kPILFindLinks, true);
    }
    testsupport::ScratchFolder folder;
    host::PDDoc mDoc;
};

// "{page N}" counts pages from 0, while the constant names count from 1. So {page 2} is the third
// page, and kToPage13 reads back as target 12.
const char* kToPage3 = "/A << /S /GoTo /D [{page 2} /XYZ 10 20 2] >>";
const char* kToPage13 = "/A << /S /GoTo /D [{page 12} /Fit] >>";
const char* kToPage5 = "/A << /S /GoTo /D [{page 4} /FitH 100] >>";
const char* kToName = "/A << /S /GoTo /D (Page.5) >>";
// Capital "O" is what the match-case cases use: "old" matches it only when case is ignored.
const char* kRemoteName = "/A << /S /GoToR /F (Old.pdf) /D (Intro) >>";
const char* kRemotePage = "/A << /S /GoToR /F (other.pdf) /D [0 /Fit] >>";
const char* kLaunch = "/A << /S /Launch /F (notes.txt) >>";
const char* kWeb = "/A << /S /URI /URI (http://example.org/old.pdf) >>";
const char* kSubmit = "/A << /S /SubmitForm /F << /FS /URL /F (http://example.org/submit) >> >>";

// Checks the two tests the engine applies before changing an action: whether it is of the kind
// sought, and whether it matches the search text or mode.
TEST_F(FindReplace, KindAndMatchTestsPickTheActionsAsked)
{
    OpenPlanted({kToPage3, kToPage13, kToName, kRemoteName, kRemotePage, kLaunch, kWeb, kSubmit});
    const std::vector<host::PDAction> actions = FirstPageActions();
    ASSERT_EQ(actions.size(), 8u);
    // One search setup and the expected hit for each of the eight planted actions, in the order
    // they were planted.
    struct Case {
        const char* what;
        int kind;
        bool findAll;
        const char* text;
        bool matchCase;
        bool matchAll;
        std::vector<bool> hits; // in the order planted
    };
    // Worked examples from the table. "3" with matchAll hits only page 3, but without it also hits
    // page 13, since "13" holds a 3. "old" hits "Old.pdf" only when case is ignored, and the web
    // address holding old.pdf is excluded by kind. Kind 7 hits nothing, and -1 hits all eight.
    const std::vector<Case> cases = {
        {"every external file", 0, true, "", false, false, {0, 0, 0, 1, 1, 1, 0, 0}},
        {"every web address", 1, true, "", false, false, {0, 0, 0, 0, 0, 0, 1, 1}},
        {"every page", 2, true, "", false, false, {1, 1, 0, 0, 0, 0, 0, 0}},
        {"every named destination", 3, true, "", false, false, {0, 0, 1, 1, 0, 0, 0, 0}},
        {"every action", -1, true, "", false, false, {1, 1, 1, 1, 1, 1, 1, 1}},
        {"an unknown kind", 7, true, "", false, false, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"page 3 as a whole", 2, false, "3", false, true, {1, 0, 0, 0, 0, 0, 0, 0}},
        {"page 3 anywhere", 2, false, "3", false, false, {1, 1, 0, 0, 0, 0, 0, 0}},
        {"a file name, any case", 0, false, "old", false, false, {0, 0, 0, 1, 0, 0, 0, 0}},
        {"a file name, case kept", 0, false, "old", true, false, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"a remote name", 3, false, "intro", false, false, {0, 0, 0, 1, 0, 0, 0, 0}},
        {"a remote name, case kept", 3, false, "intro", true, false, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"a file of a remote go-to", 0, false, "OTHER", false, false, {0, 0, 0, 0, 1, 0, 0, 0}},
        {"an address", 1, false, "old.pdf", false, false, {0, 0, 0, 0, 0, 0, 1, 0}},
        {"an empty text hits every destination", 1, false, "", false, false, {0, 0, 0, 0, 0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        host::ASCab settings;
        Kind(settings, c.kind);
        settings.putBoolean(kPILFindAll, c.findAll);
        // Exactly one of the two search modes is switched on for each case: find every action of
        // the kind, or find by text.
        settings.putBoolean(kPILFindStr, !c.findAll);
        settings.putString(kPILStrFind, c.text);
        settings.putBoolean(kPILMatchCase, c.matchCase);
        settings.putBoolean(kPILMatchAll, c.matchAll);
        for (size_t i = 0; i < actions.size(); ++i) {
            // Short-circuit: the text match only runs on actions already of the kind sought, as in
            // the change runs.
            const bool hit = CFindReplace::IsLookingForThisActionType(actions[i], settings)
                             && CFindReplace::ActionMatchSearch(actions[i], mDoc, settings);
            EXPECT_EQ(hit, c.hits[i]) << c.what << ", action " << i;
        }
    }
}

TEST_F(FindReplace, DeadActionsAreFoundWithTheDeadLinkCabinet)
{
    // Three links: a page that exists, a remote file, and a name that the built document never
    // defines, since only "Page.5" is.
    OpenPlanted({kToPage3, kRemotePage, "/A << /S /GoTo /D (nowhere) >>"});
    host::ASCab settings;
    // No kind is set here: the dead-link mode alone decides, over links and fields.
    settings.putBoolean(kPILFindBad, true);
    settings.putBoolean(kPILFindLinks, true);
    settings.putBoolean(kPILFindFields, true);
    std::vector<bool> hits;
    for (const host::PDAction& action : FirstPageActions())
        hits.push_back(CFindReplace::ActionMatchSearch(action, mDoc, settings));
    // other.pdf is not beside the document.
    EXPECT_EQ(hits, (std::vector<bool>{false, true, true}));
}

// Round trip on a real manual: named destinations become explicit pages, then pages become names,
// then back to pages. After every step each link must still reach the same page.
TEST_F(FindReplace, ManualConvertedToNamedDestinationsAndBackLandsOnTheSamePages)
{
    const std::string manual = testsupport::sourceDir() + "/tests/SM/SplitNavigation/data/manual.pdf";
    const auto original = Targets(manual);
    size_t internal = 0;
    // Only links with a target of 0 or more point inside the document; those are the ones that can
    // become named destinations.
    for (const auto& page : original)
        for (int target : page)
            internal += target >= 0 ? 1 : 0;
    ASSERT_GT(internal, 5u) << "the manual has internal links";

    Open(manual);
    host::ASCab toPages;
        Kind(toPages, kFindNamedDestination);
    toPages.putBoolean(kPILFindAll, true);
    // Convert mode: each action of the kind found becomes another kind instead of having text
    // replaced.
    toPages.putBoolean(kPILConvTo, true);
    toPages.putBoolean(kPILFindBmks, true);
    gLastChange = CFindReplace::ChangeAnnotActionCommand(mDoc, toPages);
    // Bookmarks are searched as well as links here. The run is therefore expected to change more
    // actions than there are internal links.
    EXPECT_GT(gLastChange.Count(CFindReplace::kChanged), static_cast<int>(internal));
    EXPECT_EQ(gLastChange.Count(CFindReplace::kFailed), 0);
    const std::string explicitPath = Save("explicit.pdf");
    EXPECT_EQ(Targets(explicitPath), original);
    // After the conversion no link may still name its destination, so no "/D (" remains anywhere.
    for (const auto& page : linktest::LinkActions(explicitPath))
        for (const std::string& action : page)
            EXPECT_EQ(action.find("/D ("), std::string::npos) << "still named: " << action;

    host::ASCab toNames;
        // This cabinet does not turn on bookmark search, so only links are converted to names
        // here.
        Kind(toNames, kFindPageNumber);
    toNames.putBoolean(kPILFindAll, true);
    toNames.putBoolean(kPILConvTo, true);
    gLastChange = CFindReplace::ChangeAnnotActionCommand(mDoc, toNames);
    EXPECT_EQ(gLastChange.Count(CFindReplace::kFailed), 0);
    const std::string namedPath = Save("named.pdf");
    EXPECT_EQ(Targets(namedPath), original);
    size_t named = 0;
    // Every internal link must now carry a generated name starting with "Page.", one for each link
    // counted at the start.
    for (const auto& page : linktest::LinkActions(namedPath))
        for (const std::string& action : page)
            named += action.find("/D (Page.") != std::string::npos ? 1 : 0;
    EXPECT_EQ(named, internal);

    // The toPages cabinet is reused unchanged: the names just created must resolve to the original
    // pages.
    gLastChange = CFindReplace::ChangeAnnotActionCommand(mDoc, toPages);
    EXPECT_EQ(Targets(Save("back.pdf")), original);
}

TEST_F(FindReplace, ReplacingAFileNameChangesExactlyThoseRemoteTargets)
{
    // Two actions name old.pdf, one as a plain string and one as a file specification with /F and
    // /UF. A third names keep.pdf. A web link holding "old.pdf" and an internal page link are of
    // other kinds.
    OpenPlanted({"/A << /S /GoToR /F (old.pdf) /D [0 /Fit] >>",
                 "/A << /S /GoToR /F << /Type /Filespec /F (docs/old.pdf) /UF (docs/old.pdf) >> /D [1 /Fit] >>",
                 "/A << /S /GoToR /F (keep.pdf) /D [0 /Fit] >>", kWeb, kToPage3});
    host::ASCab settings;
        Kind(settings, kFindExternalFile);
    settings.putString(kPILStrFind, "old.pdf");
    settings.putString(kPILStrRepl, "new.pdf");
    gLastChange = CFindReplace::ChangeAnnotActionCommand(mDoc, settings);
    // Only actions of the kind are counted. The one that lacks the text counts as failed, while
    // the web and page links count in neither tally.
    EXPECT_EQ(gLastChange.Count(CFindReplace::kChanged), 2);
    EXPECT_EQ(gLastChange.Count(CFindReplace::kFailed), 1) << "keep.pdf holds no old.pdf";
    const auto actions = linktest::LinkActions(Save("out.pdf"))[0];
    ASSERT_EQ(actions.size(), 5u);
    EXPECT_NE(actions[0].find("/F (new.pdf)"), std::string::npos) << actions[0];
    // Inside a file specification the folder part is kept and both file name entries are
    // rewritten.
    EXPECT_NE(actions[1].find("/F (docs/new.pdf)"), std::string::npos) << actions[1];
    EXPECT_NE(actions[1].find("/UF <feff0064006f00630073002f006e00650077002e007000640066>"), std::string::npos)
        << actions[1];
    EXPECT_NE(actions[2].find("/F (keep.pdf)"), std::string::npos) << actions[2];
    // The web address keeps old.pdf because kind filtering left it alone.
    EXPECT_NE(actions[3].find("(http://example.org/old.pdf)"), std::string::npos) << actions[3];
}

// Replacing page "3" with "5" must not touch page 13. Only the link to page index 2 moves, to
// index 4, so targets read {4, 12, 4}.
TEST_F(FindReplace, PageNumbersAreReplacedAsAWholeKeepingTheView)
{
    OpenPlanted({kToPage3, kToPage13, kToPage5});
    host::ASCab settings;
        Kind(settings, kFindPageNumber);
    settings.putString(kPILStrFind, "3");
    settings.putString(kPILStrRepl, "5");
    gLastChange = CFindReplace::ChangeAnnotActionCommand(mDoc, settings);
    EXPECT_EQ(gLastChange.Count(CFindReplace::kChanged), 1);
    const std::string path = Save("out.pdf");
    EXPECT_EQ(Targets(path)[0], (std::vector<int>{4, 12, 4}));
    // The replacement swaps only the page, so the /XYZ 10 20 2 view of the original link survives.
    EXPECT_NE(linktest::LinkActions(path)[0][0].find("/XYZ 10 20 2"), std::string::npos)
        << linktest::LinkActions(path)[0][0];
}

TEST_F(FindReplace, ChangedActionsKeepTheActionsChainedAfterThem)
{
    const std::string next = " /Next << /S /URI /URI (http://example.org/after) >> >>";
    // Cuts the action string at its last ">>" and appends a /Next entry plus the closing ">>". For
    // example, kToPage3 becomes "... /XYZ 10 20 2] /Next << /S /URI ... >> >>".
    auto chained = [&next](std::string action) { return action.substr(0, action.rfind(">>")) + next; };
    struct Case {
        const char* what;
        std::string action;
        int kind;
        const char* find; // null: every action of the kind, converted
        const char* replace;
        const char* expected; // a piece of the new action
    };
    // Expected pieces follow the 1-based page rule. Index 12 becomes the name "Page.13", and
    // remote page index 0 becomes "#page=1".
    const std::vector<Case> cases = {
        {"page replaced", chained(kToPage3), kFindPageNumber, "3", "5", "/S /GoTo"},
        {"page to name", chained(kToPage13), kFindPageNumber, nullptr, nullptr, "(Page.13)"},
        {"name to page", chained(kToName), kFindNamedDestination, nullptr, nullptr, "/XYZ"},
        {"file to web link", chained(kRemotePage), kFindExternalFile, nullptr, nullptr, "(other.pdf#page=1)"},
        {"web link to file", chained("/A << /S /URI /URI (chapter.pdf#page=3) >>"), kFindWebAddress, nullptr,
         nullptr, "/S /GoToR"},
        {"file name replaced", chained(kLaunch), kFindExternalFile, "notes", "memo", "memo.txt"},
    };
    for (const Case& c : cases) {
        // A fresh document per case; base.pdf, in.pdf and out.pdf are overwritten each time.
        OpenPlanted({c.action});
        host::ASCab settings;
        Kind(settings, c.kind);
        if (c.find) {
            settings.putBoolean(kPILFindStr, true);
            settings.putString(kPILStrFind, c.find);
            settings.putString(kPILStrRepl, c.replace);
        } else {
            settings.putBoolean(kPILFindAll, true);
            settings.putBoolean(kPILConvTo, true);
        }
        gLastChange = CFindReplace::ChangeAnnotActionCommand(mDoc, settings);
        EXPECT_EQ(gLastChange.Count(CFindReplace::kChanged), 1) << c.what;
        const std::string action = linktest::LinkActions(Save("out.pdf"))[0][0];
        EXPECT_NE(action.find(c.expected), std::string::npos) << c.what << ": " << action;
        EXPECT_NE(action.find("/Next"), std::string::npos) << c.what << ": " << action;
        EXPECT_NE(action.find("(http://example.org/after)"), std::string::npos) << c.what << ": " << action;
        // Closed here and reset to empty, so the next OpenPlanted starts clean and TearDown does
        // not close it again.
        host::closeDocument(mDoc);
        mDoc = {};
    }
}

TEST_F(FindReplace, PagesBecomeNamedDestinationsWithoutTakingAnExistingName)
{
    // Two links to page index 4, while the name "Page.5" already exists for that page from
    // OpenPlanted.
    OpenPlanted({kToPage5, kToPage5, kToName});
    host::ASCab settings;
        Kind(settings, kFindPageNumber);
    settings.putBoolean(kPILFindAll, true);
    settings.putBoolean(kPILConvTo, true);
    gLastChange = CFindReplace::ChangeAnnotActionCommand(mDoc, settings);
    // Only the two page links are of the kind; the existing name link is left alone.
    EXPECT_EQ(gLastChange.Count(CFindReplace::kChanged), 2);
    const std::string path = Save("out.pdf");
    const auto actions = linktest::LinkActions(path)[0];
    // "Page.5" is taken, so generated names get suffixes .1 and .2. All three links must still
    // land on index 4.
    EXPECT_NE(actions[0].find("(Page.5.1)"), std::string::npos) << actions[0];
    EXPECT_NE(actions[1].find("(Page.5.2)"), std::string::npos) << actions[1];
    EXPECT_NE(actions[2].find("(Page.5)"), std::string::npos) << actions[2];
    EXPECT_EQ(Targets(path)[0], (std::vector<int>{4, 4, 4}));
}

TEST_F(FindReplace, RelativeWebLinksBecomeFileActions)
{
    // Relative addresses with a page, with a named destination, and with no fragment. Also one
    // absolute web address, and pages 1 and 0.
    OpenPlanted({"/A << /S /URI /URI (chapter.pdf#page=3) >>",
                 "/A << /S /URI /URI (chapter.pdf#dest=Intro&zoom=100) >>", "/A << /S /URI /URI (chapter.pdf) >>",
                 kWeb, "/A << /S /URI /URI (chapter.pdf#page=1) >>", "/A << /S /URI /URI (chapter.pdf#page=0) >>"});
    host::ASCab settings;
        Kind(settings, kFindWebAddress);
    settings.putBoolean(kPILFindAll, true);
    settings.putBoolean(kPILConvTo, true);
    gLastChange = CFindReplace::ChangeAnnotActionCommand(mDoc, settings);
    // Five relative links convert. The absolute address is of the kind but does not convert, so it
    // counts as failed.
    EXPECT_EQ(gLastChange.Count(CFindReplace::kChanged), 5);
    EXPECT_EQ(gLastChange.Count(CFindReplace::kFailed), 1) << "an absolute address stays";
    const auto actions = linktest::LinkActions(Save("out.pdf"))[0];
    ASSERT_EQ(actions.size(), 6u);
    EXPECT_NE(actions[0].find("/S /GoToR"), std::string::npos) << actions[0];
    EXPECT_NE(actions[0].find("chapter.pdf"), std::string::npos) << actions[0];
    EXPECT_NE(actions[0].find("[ 2 /"), std::string::npos) << "page=3 is the third page: " << actions[0];
    EXPECT_NE(actions[1].find("/D (Intro)"), std::string::npos) << actions[1];
    // A relative file with no page or destination becomes a Launch action, not a remote go-to.
    EXPECT_NE(actions[2].find("/S /Launch"), std::string::npos) << actions[2];
    EXPECT_NE(actions[3].find("/S /URI"), std::string::npos) << actions[3];
    EXPECT_NE(actions[4].find("[ 0 /"), std::string::npos) << "page=1 is the first page: " << actions[4];
    // page=1 and page=0 both read as index 0: the 1-based number is lowered by one, and page 0
    // does not go below the first page.
    EXPECT_NE(actions[5].find("[ 0 /"), std::string::npos) << "page=0 stays on the first page: " << actions[5];
}

TEST_F(FindReplace, PageNumbersSurviveAConversionToAWebLinkAndBack)
{
    // Round trip on a remote page: index 3 becomes "#page=4" in the web link, then index 3 again
    // in the file action.
    OpenPlanted({"/A << /S /GoToR /F (chapter.pdf) /D [3 /Fit] >>"});
    host::ASCab toWeb;
    Kind(toWeb, kFindExternalFile);
    toWeb.putBoolean(kPILFindAll, true);
    toWeb.putBoolean(kPILConvTo, true);
    gLastChange = CFindReplace::ChangeAnnotActionCommand(mDoc, toWeb);
    const std::string web = linktest::LinkActions(Save("web.pdf"))[0][0];
    EXPECT_NE(web.find("(chapter.pdf#page=4)"), std::string::npos) << "the page of index 3 is page 4: " << web;
    host::ASCab toFile;
    Kind(toFile, kFindWebAddress);
    toFile.putBoolean(kPILFindAll, true);
    toFile.putBoolean(kPILConvTo, true);
    gLastChange = CFindReplace::ChangeAnnotActionCommand(mDoc, toFile);
    const std::string file = linktest::LinkActions(Save("back.pdf"))[0][0];
    EXPECT_NE(file.find("/S /GoToR"), std::string::npos) << file;
    EXPECT_NE(file.find("[ 3 /"), std::string::npos) << "back on the page of index 3: " << file;
}

TEST_F(FindReplace, RelativeFilesBecomeWebLinksCarryingTheirDestination)
{
    // Two relative remote go-tos and one with an absolute path. Only the relative ones become web
    // links, so two changes.
    OpenPlanted({kRemoteName, kRemotePage, "/A << /S /GoToR /F (/abs/x.pdf) /D [0 /Fit] >>"});
    host::ASCab settings;
        Kind(settings, kFindExternalFile);
    settings.putBoolean(kPILFindAll, true);
    settings.putBoolean(kPILConvTo, true);
    gLastChange = CFindReplace::ChangeAnnotActionCommand(mDoc, settings);
    EXPECT_EQ(gLastChange.Count(CFindReplace::kChanged), 2);
    const auto actions = linktest::LinkActions(Save("out.pdf"))[0];
    // A named destination travels as "#dest=", a page index as a 1-based "#page=". The file name
    // keeps its case.
    EXPECT_NE(actions[0].find("/URI (Old.pdf#dest=Intro)"), std::string::npos) << actions[0];
    EXPECT_NE(actions[1].find("/URI (other.pdf#page=1)"), std::string::npos) << actions[1];
    EXPECT_NE(actions[2].find("/S /GoToR"), std::string::npos) << "an absolute path stays: " << actions[2];
}

TEST_F(FindReplace, BookmarkSearchCyclesDownAndStepsBackUp)
{
    // The second builder argument is the target page index, as the outline check below confirms.
    // A, B and C go to index 1, shown as page "2"; X goes to index 0.
    testsupport::PdfBuilder()
        .pages(3)
        .bookmark("A", 1, 0, true)
        .bookmark("B", 1, 1, true)
        .bookmark("X", 0, 0, true)
        .bookmark("C", 1, 0, true)
        .write(folder.file("marks.pdf"));
    Open(folder.file("marks.pdf"));
    host::ASCab settings;
    settings.putInteger(kPILFindType, kFindPageNumber);
    settings.putBoolean(kPILFindStr, true);
    settings.putString(kPILStrFind, "2");
    settings.putBoolean(kPILMatchAll, true);
    // The last found bookmark is static and survives between tests. It is cleared before the
    // search and again at the end.
    CFindNext::smLastFoundBmk = {};
    std::vector<std::string> found;
    // Downward: A, B, C, then nothing past the last match, then the next call wraps to A.
    for (int i = 0; i < 5; ++i)
        found.push_back(CFindNext::FindNextBookmarkCommand(settings, mDoc)
                            ? host::bookmarkTitle(CFindNext::smLastFoundBmk)
                            : "-");
    EXPECT_EQ(found, (std::vector<std::string>{"A", "B", "C", "-", "A"}));

    // Upwards from C: B, A, then nothing before the first match.
    ASSERT_TRUE(CFindNext::FindNextBookmarkCommand(settings, mDoc));
    ASSERT_TRUE(CFindNext::FindNextBookmarkCommand(settings, mDoc));
    ASSERT_EQ(host::bookmarkTitle(CFindNext::smLastFoundBmk), "C");
    // Upward from C: B, A, then nothing before the first match. This search does not wrap within
    // the three calls.
    settings.putBoolean(kPILSearchDir, true);
    found.clear();
    for (int i = 0; i < 3; ++i)
        found.push_back(CFindNext::FindNextBookmarkCommand(settings, mDoc)
                            ? host::bookmarkTitle(CFindNext::smLastFoundBmk)
                            : "-");
    EXPECT_EQ(found, (std::vector<std::string>{"B", "A", "-"}));
    CFindNext::smLastFoundBmk = {};
}

TEST_F(FindReplace, BookmarksConvertedOneByOneHaveTheOutlineCheckedOnce)
{
    // Each bookmark's action is stored as soon as it is converted: that must
    // not have the host check the whole outline again for the next one.
    constexpr int kBookmarks = 600;
    // 600 bookmarks spread over 30 pages, bookmark i going to page index i % 30.
    testsupport::PdfBuilder builder;
    builder.pages(30);
    for (int i = 0; i < kBookmarks; ++i)
        builder.bookmark("B" + std::to_string(i), i % 30, i % 3 == 0 ? 0 : 1);
    builder.write(folder.file("in.pdf"));
    Open(folder.file("in.pdf"));
    const uint64_t before = host::outlineItemsChecked(mDoc);
    // Two change runs: pages to names, then names back to pages. Every bookmark must change in
    // each run.
    for (const int kind : {kFindPageNumber, kFindNamedDestination}) {
        host::ASCab settings;
        settings.putInteger(kPILFindType, kind);
        settings.putBoolean(kPILFindBmks, true);
        settings.putBoolean(kPILFindAll, true);
        settings.putBoolean(kPILConvTo, true);
        gLastChange = CFindReplace::ChangeAnnotActionCommand(mDoc, settings);
        EXPECT_EQ(gLastChange.Count(CFindReplace::kChanged), kBookmarks) << kind;
        EXPECT_EQ(gLastChange.Count(CFindReplace::kFailed), 0) << kind;
    }
    // Two runs, each allowed one pass over the 600 items plus one: 2 × 601 = 1202 checks at most.
    EXPECT_LE(host::outlineItemsChecked(mDoc) - before, 2u * (kBookmarks + 1));

    // Read back by qpdf: every bookmark still leads to its page.
    QPDF written;
    written.processFile(Save("back.pdf").c_str());
    std::map<QPDFObjGen, int> pageNumbers;
    for (const QPDFObjectHandle& page : written.getAllPages())
        pageNumbers.emplace(page.getObjGen(), static_cast<int>(pageNumbers.size()));
    QPDFOutlineDocumentHelper outlines(written);
    int checked = 0;
    // Walks the whole outline depth-first, so nested bookmarks are checked too.
    std::function<void(std::vector<QPDFOutlineObjectHelper>)> walk = [&](std::vector<QPDFOutlineObjectHelper> items) {
        for (QPDFOutlineObjectHelper& item : items) {
            // Titles are "B" plus the index. "B123" gives 123, which must go to page index 123 %
            // 30 = 3.
            const int index = std::stoi(item.getTitle().substr(1));
            EXPECT_EQ(pageNumbers[item.getDestPage().getObjGen()], index % 30) << item.getTitle();
            ++checked;
            walk(item.getKids());
        }
    };
    walk(outlines.getTopLevelOutlines());
    // Every one of the 600 bookmarks must be reached exactly once by the walk.
    EXPECT_EQ(checked, kBookmarks);
}

// The same round trip through the batch command line. Each run must exit with 0; otherwise its
// output is shown.
TEST(FindReplaceCommand, ChangeLinkFilesConvertsTheManualsLinksToPageNamedDestinations)
{
    testsupport::ScratchFolder folder;
    std::string output;
    // The manual is copied so the batch runs write beside a copy and the source data is never
    // changed.
    std::filesystem::copy_file(testsupport::sourceDir() + "/tests/SM/SplitNavigation/data/manual.pdf",
                               folder.file("manual.pdf"));
    // First run: with kind 3, which the kind table above labels named destinations, named
    // destinations become pages, saved as pages.pdf.
    ASSERT_EQ(testsupport::runBatch(folder,
                                    "--command ChangeLinkFilesCmd --set kPILFindType:int=3 --set kPILConvTo:bool=true "
                                    "--set kPILFindAll:bool=true --set kPILFindLinks:bool=true --save-as pages.pdf "
                                    "manual.pdf",
                                    output),
              0)
        << output;
    // Second run reads pages.pdf from the first, so the order matters: with kind 2, pages become
    // named destinations, saved as named.pdf.
    ASSERT_EQ(testsupport::runBatch(folder,
                                    "--command ChangeLinkFilesCmd --set kPILFindType:int=2 --set kPILConvTo:bool=true "
                                    "--set kPILFindAll:bool=true --set kPILFindLinks:bool=true --save-as named.pdf "
                                    "pages.pdf",
                                    output),
              0)
        << output;
    const auto before = linktest::readLinks(folder.file("manual.pdf"));
    const auto after = linktest::readLinks(folder.file("named.pdf"));
    ASSERT_EQ(after.size(), before.size());
    size_t named = 0;
    for (size_t page = 0; page < before.size(); ++page) {
        // Same number of links on each page, each with the same target page as in the untouched
        // copy.
        ASSERT_EQ(after[page].size(), before[page].size()) << page;
        for (size_t i = 0; i < before[page].size(); ++i)
            EXPECT_EQ(after[page][i].targetPage, before[page][i].targetPage) << page << "/" << i;
    }
    for (const auto& page : linktest::LinkActions(folder.file("named.pdf")))
        for (const std::string& action : page)
            named += action.find("/D (Page.") != std::string::npos ? 1 : 0;
    // At least some links must now use generated "Page." names.
    EXPECT_GT(named, 5u);
}

} // namespace
