// Bookmarks built from the text styles of headings, on small documents
// whose headings have known fonts, sizes and colours; the outline is read
// back from the saved file with qpdf.
#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

#include "BookmarkTestSupport.h"
#include "BuilderFixtures.h"
#include "Radidezive/Engine/APIBookmarkBuilder.h"
#include "Radidezive/Engine/BuildLevels.h"
#include "Radidezive/Engine/BuildRun.h"
#include "Radidezive/Commands/RadideziveCommandHandler.h"
#include "host/batch.h"
#include "TextPdf.h"
#include "host/actions.h"
#include "host/outlines.h"
#include "host/view_progress.h"

using namespace buildtest;

namespace {

// Level 1 in 18 pt bold, Level 2 in 14 pt bold, body in 10 pt.
Line H1(const std::string& text, double y = 720) { return {text, 18, "F2", "0 g", 72, y}; }
Line H2(const std::string& text, double y = 650) { return {text, 14, "F2", "0 g", 72, y}; }
// 10 pt matches neither the 18 pt nor the 14 pt level, so body lines never become bookmarks.
Line Body(double y = 600) { return {"Plain text of the body, in a smaller size.", 10, "F1", "0 g", 72, y}; }

// The sizes match H1 and H2 exactly, so each builds one level through PutSizeLevel's tolerance of
// 0.1.
std::unique_ptr<host::ASCab> TwoLevels()
{
    auto cab = bmktest::Cab();
    PutSizeLevel(*cab, 1, 18);
    PutSizeLevel(*cab, 2, 14);
    return cab;
}

class Builder : public ::testing::Test {
protected:
    // Any open document is released before in.pdf is rewritten, so a test can call Open again
    // inside a loop.
    bmktest::OpenPdf& Open(const std::vector<std::vector<Line>>& pages, const std::vector<int>& rotations = {})
    {
        pdf.reset();
        testsupport::writeBytes(folder.file("in.pdf"), HeadingsPdf(pages, rotations));
        pdf = std::make_unique<bmktest::OpenPdf>(folder.file("in.pdf"));
        return *pdf;
    }
    // A host cancel requested by one test is cleared here, so it can never stop a build in the
    // next test.
    void TearDown() override { host::clearCancel(); }
    // The page count of a build that ended Done or NothingDone, else -1.
    int Build(const host::ASCab& cab, run::Job* job = nullptr, run::Result* result = nullptr)
    {
        // Without a caller's job, this stand-alone job takes the progress and cancel calls.
        run::Job quiet;
        const run::Result ended = bookmarks::RunBookmarkBuild({&cab, pdf->doc()}, job ? *job : quiet);
        if (result)
            *result = ended;
        // Cancelled and Failed both give -1, which the cancel tests check for; NothingDone still
        // counts its pages.
        const bool built = ended.outcome == run::Outcome::Done || ended.outcome == run::Outcome::NothingDone;
        return built ? static_cast<int>(ended.Count("pages")) : -1;
    }
    // Titles are added in order as children of the root, so {"X", "Y"} saves as the shape "X Y".
    void AddOutline(const std::vector<std::string>& titles)
    {
        for (const std::string& title : titles)
            host::addNewChild(host::outlineRoot(pdf->doc()), title);
    }
    testsupport::ScratchFolder folder;
    std::unique_ptr<bmktest::OpenPdf> pdf;
};

TEST(BuildSettingsTest, ReadsLevelsUpToTheFirstMissingOne)
{
    auto cab = bmktest::Cab();
    PutSizeLevel(*cab, 1, 18);
    // FromCabinet stops reading at the first level number that has no entry.
    PutSizeLevel(*cab, 3, 12); // no Level 2: Level 3 is never read
    cab->putBoolean(LevelKey(levelkeys::IsRectLeft, 1), true);
    EXPECT_EQ(BuildSettings::FromCabinet(*cab).levels.size(), 1u);
    // IsRectLeft is set but no rect value or tolerance is, so the level carries the values -1.0
    // and 4.0.
    const _t_LevelEntryRec level = BuildSettings::FromCabinet(*cab).levels[0];
    EXPECT_EQ(level.rectLeft, host::fixedFromDouble(-1.0));
    EXPECT_EQ(level.rectLeftTol, host::fixedFromDouble(4.0));

    // Once Level 1's type is changed from 0 to 1, FromCabinet gives no levels at all.
    cab->putInteger(LevelKey(levelkeys::Type, 1), 1);
    EXPECT_TRUE(BuildSettings::FromCabinet(*cab).levels.empty());
}

TEST(BuildSettingsTest, MagnificationOutsideTheTableInheritsTheZoom)
{
    struct Case {
        int magnification;
        int percent;
        int fit;
        host::ASFixed zoom;
    };
    // Magnifications 9 and -1 both end at fit 0 with NoZoom, whatever percent is set; the two
    // cases inside the table take their fit and zoom from the magnification and the percent.
    for (const Case& c : {Case{9, 150, 0, host::NoZoom}, Case{-1, 150, 0, host::NoZoom},
                          Case{2, 150, 2, 0x18000}, Case{1, 100, 1, host::FixedOne}}) {
        auto cab = bmktest::Cab();
        cab->putInteger(kBuilderMagnification, c.magnification);
        cab->putInteger(kBuilderMagPercent, c.percent);
        const BuildSettings settings = BuildSettings::FromCabinet(*cab);
        EXPECT_EQ(settings.fitIndex, c.fit) << c.magnification;
        EXPECT_EQ(settings.zoom, c.zoom) << c.magnification;
    }
}

TEST(BuildSettingsTest, KeywordFileGivesTheBareWordsAndSkipsBlankLines)
{
    testsupport::ScratchFolder folder;
    // The file has a CRLF ending, a line of spaces, trailing spaces and an empty line; only
    // "intro" and "scope" are kept.
    std::ofstream(folder.file("k.txt"), std::ios::binary) << "intro\r\n  \nscope  \n\n";
    _t_LevelEntryRec record;
    EXPECT_TRUE(SetKeywordList(record, folder.file("k.txt"), true));
    EXPECT_EQ(record.keywords, (std::vector<std::string>{"intro", "scope"}));

    // A missing file still gives true, with an empty list, isKeywordList set and include false,
    // which matches the false passed in.
    EXPECT_TRUE(SetKeywordList(record, folder.file("missing.txt"), false));
    EXPECT_TRUE(record.keywords.empty());
    EXPECT_TRUE(record.isKeywordList);
    EXPECT_FALSE(record.include);

    // A keyword line of megabytes is read whole, next to a byte-order mark
    // and an ordinary keyword.
    const std::string longKeyword(3'000'000, 'k');
    // The byte-order mark before "intro" is dropped, so keywords[0] compares equal to the bare
    // word.
    std::ofstream(folder.file("long.txt"), std::ios::binary) << "\xEF\xBB\xBFintro\n" << longKeyword << "\r\nscope\n";
    EXPECT_TRUE(SetKeywordList(record, folder.file("long.txt"), true));
    ASSERT_EQ(record.keywords.size(), 3u);
    EXPECT_EQ(record.keywords[0], "intro");
    EXPECT_EQ(record.keywords[1], longKeyword);
    // Matching is by whole word: "the scope" contains "scope", but "kkk" is only part of the long
    // keyword.
    EXPECT_TRUE(ContainsKeyword("the scope", record.keywords));
    EXPECT_FALSE(ContainsKeyword("kkk", record.keywords));

    // A pipe, a device or a folder is refused without being opened.
    ASSERT_EQ(::mkfifo(folder.file("pipe.txt").c_str(), 0600), 0);
    // Each refusal follows a good load, so the empty list afterwards shows that a refused path
    // also clears the list loaded before it.
    for (const std::string& path : {folder.file("pipe.txt"), std::string("/dev/zero"), folder.path().string()}) {
        EXPECT_TRUE(SetKeywordList(record, folder.file("k.txt"), true));
        EXPECT_FALSE(SetKeywordList(record, path, true)) << path;
        EXPECT_TRUE(record.keywords.empty()) << path;
    }
}

TEST(BuildSettingsTest, KeywordsFontNamesAndIntervals)
{
    const std::vector<std::string> intro = {"Intro"};
    struct KeywordCase {
        const char* text;
        bool found;
    };
    // Matching ignores case and needs word boundaries: "introduction" does not match, "(intro)"
    // and "x-intro" do, and "intro_x" does not, so an underscore counts as part of a word while a
    // hyphen does not.
    for (const KeywordCase& c : {KeywordCase{"introduction", false}, KeywordCase{"intro: scope", true},
                                 KeywordCase{"(intro)", true}, KeywordCase{"introduction to intro", true},
                                 KeywordCase{"intro_x", false}, KeywordCase{"x-intro", true}})
        EXPECT_EQ(ContainsKeyword(c.text, intro), c.found) << c.text;

    struct FontCase {
        const char* page;
        const char* level;
        bool match;
    };
    // A six-letter "+" prefix on either side is ignored, but names compare with case; two
    // different prefixes fail, and "+Helvetica" with an empty prefix does not equal "Helvetica".
    for (const FontCase& c : {FontCase{"ABCDEF+Helvetica", "Helvetica", true},
                              FontCase{"Helvetica", "XYZABC+Helvetica", true}, FontCase{"Helvetica", "helvetica", false},
                              FontCase{"ABCDEF+Helvetica", "XYZABC+Helvetica", false},
                              FontCase{"+Helvetica", "Helvetica", false}})
        EXPECT_EQ(FontNamesMatch(c.page, c.level), c.match) << c.page << " / " << c.level;

    const host::ASFixed twelve = host::fixedFromInt(12);
    // The tolerance may be negative and still accepts a distance of its size: 12 ± 1 both match,
    // while one fixed unit beyond 13 does not.
    EXPECT_TRUE(InInterval(twelve + host::FixedOne, twelve, host::FixedOne));
    EXPECT_TRUE(InInterval(twelve - host::FixedOne, twelve, -host::FixedOne));
    EXPECT_FALSE(InInterval(twelve + host::FixedOne + 1, twelve, host::FixedOne));
}

TEST_F(Builder, NumberedHeadingsNestOnTheirPages)
{
    // Page 3 puts a body line between its two headings, and "Gamma" opens page 2 with no level-1
    // heading above it.
    Open({{H1("Alpha"), H2("Beta"), Body()}, {H2("Gamma"), Body()}, {H1("D\351lta"), Body(700), H2("Eps", 500)}});
    auto cab = TwoLevels();
    cab->putInteger(LevelKey(levelkeys::LeadingNumbers, 1), 1);
    cab->putInteger(LevelKey(levelkeys::LeadingNumbers, 2), 1);
    ASSERT_EQ(Build(*cab), 3);
    const auto outline = pdf->SavedOutline();
    // "Gamma" on page 2 nests under "Alpha" from page 1, and numbering starts again below "Délta"
    // as 2.1.
    EXPECT_EQ(outlinetest::Shape(outline), "1 Alpha(1.1 Beta,1.2 Gamma) 2 Délta(2.1 Eps)");
    ASSERT_EQ(outline.size(), 2u);
    EXPECT_EQ(outline[0].page, 0);
    EXPECT_EQ(outline[0].kids[1].page, 1);
    EXPECT_EQ(outline[1].page, 2);
    EXPECT_EQ(outline[1].kids[0].page, 2);
}

TEST_F(Builder, DestinationsPointAtTheHeadingWithTheChosenView)
{
    Open({{Body(750), H1("Alpha", 500)}});
    struct Case {
        int magnification;
        int percent;
        const char* fit;
        host::ASFixed zoom;
    };
    // Magnification 0 gives XYZ with NoZoom, 1 at 150 percent gives XYZ with a zoom, and 2 gives
    // FitH, whose zoom and left edge are not checked.
    for (const Case& c : {Case{0, 100, "XYZ", host::NoZoom}, Case{1, 150, "XYZ", 0x18000}, Case{2, 100, "FitH", 0}}) {
        auto cab = TwoLevels();
        cab->putInteger(kBuilderMagnification, c.magnification);
        cab->putInteger(kBuilderMagPercent, c.percent);
        ASSERT_EQ(Build(*cab), 1);
        const host::PDBookmark made = host::bookmarkFirstChild(host::outlineRoot(pdf->doc()));
        const host::DestinationAttributes dest = host::destinationAttributes(
            host::resolveActionDestination(host::bookmarkAction(made), pdf->doc()), pdf->doc());
        EXPECT_EQ(std::string(host::atomToString(dest.fit)), c.fit);
        EXPECT_EQ(dest.page, 0);
        // Only XYZ carries a zoom and a left edge, which should be the heading's x of 72.
        if (std::string(c.fit) == "XYZ") {
            EXPECT_EQ(dest.zoom, c.zoom);
            EXPECT_NEAR(host::fixedToDouble(dest.rect.left), 72, 0.5);
        }
        // The top of the heading: above its baseline, below the next line up.
        EXPECT_GT(host::fixedToDouble(dest.rect.top), 500);
        EXPECT_LT(host::fixedToDouble(dest.rect.top), 520);
    }
}

TEST_F(Builder, PlacementAmongExistingBookmarks)
{
    struct Case {
        int insertion;
        const char* shape;
    };
    // Insertion 0 replaces X and Y, 1 puts the new bookmarks before them and 2 puts them after.
    for (const Case& c : {Case{0, "A(a) B"}, Case{1, "X Y A(a) B"}, Case{2, "A(a) B X Y"}}) {
        Open({{H1("A"), H2("a", 690)}, {H1("B")}});
        AddOutline({"X", "Y"});
        auto cab = TwoLevels();
        cab->putInteger(kBuilderInsertionKey, c.insertion);
        ASSERT_EQ(Build(*cab), 2);
        EXPECT_EQ(pdf->SavedShape(), c.shape) << c.insertion;
    }
}

TEST_F(Builder, RunningHeaderIsDroppedWhenRepeatsAreIgnored)
{
    std::vector<std::vector<Line>> pages;
    // "Report" repeats on each of the five pages at the same place and size, as a running header
    // does.
    for (int page = 1; page <= 5; ++page)
        pages.push_back({H1("Report"), H2("Part " + std::to_string(page))});
    for (bool ignore : {true, false}) {
        Open(pages);
        auto cab = TwoLevels();
        cab->putBoolean(LevelKey(levelkeys::IgnoreHeadings, 1), ignore);
        cab->putBoolean(LevelKey(levelkeys::IgnoreHeadings, 2), ignore);
        ASSERT_EQ(Build(*cab), 5);
        // When repeats are ignored, "Report" is kept once and every part nests under it; otherwise
        // each page makes its own "Report".
        EXPECT_EQ(pdf->SavedShape(), ignore ? "Report(Part 1,Part 2,Part 3,Part 4,Part 5)"
                                            : "Report(Part 1) Report(Part 2) Report(Part 3) Report(Part 4) Report(Part 5)");
    }
}

TEST_F(Builder, DeepFirstHeadingGetsPlaceholdersAndNumbers)
{
    // The 18 pt heading matches only Level 3 and the 14 pt one only Level 4, since nothing is set
    // in 30 or 24 pt.
    Open({{H1("Deep"), Body()}, {H2("Next")}});
    auto cab = bmktest::Cab();
    PutSizeLevel(*cab, 1, 30);
    PutSizeLevel(*cab, 2, 24);
    PutSizeLevel(*cab, 3, 18);
    PutSizeLevel(*cab, 4, 14);
    cab->putInteger(LevelKey(levelkeys::LeadingNumbers, 3), 1);
    ASSERT_EQ(Build(*cab), 2);
    // Levels 1 and 2 get "-" placeholders, and Level 3's numbers count those placeholders as 1,
    // giving 1.1.1.
    EXPECT_EQ(pdf->SavedShape(), "-(-(1.1.1 Deep(Next)))");
}

TEST_F(Builder, RedAndBlackHeadingsOfOneSizeSeparateByColour)
{
    const std::string red = "1 0 0 rg", black = "0 0 0 rg";
    // Every heading is 16 pt bold, so colour alone tells Level 1 from Level 2.
    Open({{{"Red One", 16, "F2", red, 72, 720}, {"Black A", 16, "F2", black, 72, 680}, Body(),
           {"Black B", 16, "F2", black, 72, 560}},
          {{"Red Two", 16, "F2", red, 72, 720}, {"Black C", 16, "F2", black, 72, 680}}});
    const host::PageWords words = host::wordFinderFor(pdf->doc())->pageWords(0);
    auto cab = bmktest::Cab();
    // The `true` makes each level also require the colour of the word it was taken from.
    PutLevelFromStyle(*cab, 1, StyleOf(words, "Red"), true);
    PutLevelFromStyle(*cab, 2, StyleOf(words, "Black"), true);
    ASSERT_EQ(Build(*cab), 2);
    EXPECT_EQ(pdf->SavedShape(), "Red One(Black A,Black B) Red Two(Black C)");
}

TEST_F(Builder, MultiLineHeadingsJoinAndLeadingNumbersGo)
{
    // The two 18 pt lines are 20 points apart, and "2010" is a 14 pt line made only of digits.
    Open({{H1("First line", 720), H1("Second line", 700), Body(650), H2("3.1 Scope", 600), H2("2010", 560)}});
    auto cab = TwoLevels();
    cab->putBoolean(LevelKey(levelkeys::Multiline, 1), true);
    cab->putInteger(LevelKey(levelkeys::LeadingNumbers, 2), 2);
    ASSERT_EQ(Build(*cab), 1);
    // The two Level 1 lines join into one title, "3.1 " is stripped from "Scope", and "2010"
    // leaves no bookmark.
    EXPECT_EQ(pdf->SavedShape(), "First line Second line(Scope)");
}

TEST_F(Builder, ExactTextKeepsOnlyTheWordsInTheHeadingsStyle)
{
    for (bool exact : {false, true}) {
        // "notes" is the same size on the same baseline as "Intro" but is set in F1, not the
        // heading's bold F2.
        Open({{{"Intro", 18, "F2", "0 g", 72, 720}, {"notes", 18, "F1", "0 g", 140, 720}}});
        const host::PageWords words = host::wordFinderFor(pdf->doc())->pageWords(0);
        auto cab = bmktest::Cab();
        PutLevelFromStyle(*cab, 1, StyleOf(words, "Intro"));
        cab->putBoolean(kBuilderTextOnly, exact);
        ASSERT_EQ(Build(*cab), 1);
        // With text-only on, words in another font are left out of the title; with it off, the
        // whole line is kept.
        EXPECT_EQ(pdf->SavedShape(), exact ? "Intro" : "Intro notes");
    }
}

TEST_F(Builder, MaskAndExcludedKeywordsFilterHeadings)
{
    testsupport::writeBytes(folder.file("skip.txt"), "draft\n");
    // Every line is 18 pt, so only the mask and the keyword list decide which level each belongs
    // to.
    Open({{H1("Chapter One"), H1("Draft: notes", 680), H1("Appendix", 640), H1("Chapter Two", 600)}});
    auto cab = bmktest::Cab();
    PutSizeLevel(*cab, 1, 18);
    cab->putBoolean(LevelKey(levelkeys::IsMask, 1), true);
    cab->putText(LevelKey(levelkeys::Mask, 1), host::ASText::fromUtf8("CHAPTER"));
    PutSizeLevel(*cab, 2, 18);
    cab->putBoolean(LevelKey(levelkeys::IsKeywordList, 2), true);
    cab->putBoolean(LevelKey(levelkeys::Include, 2), false);
    cab->putText(LevelKey(levelkeys::KeywordList, 2), host::ASText::fromUtf8(folder.file("skip.txt")));
    ASSERT_EQ(Build(*cab), 1);
    // "Chapter One" and "Chapter Two" match the mask despite the case, "Draft: notes" is excluded
    // by "draft", and "Appendix" drops to Level 2.
    EXPECT_EQ(pdf->SavedShape(), "Chapter One(Appendix) Chapter Two");
}

// A job that records what it was told and cancels when asked before page
// `stopAt` (0-based), as the dialog's Stop button does.
class RecordingJob : public run::Job {
public:
    // A stopAt of -1 never equals a count that starts at 0 and only rises, so by default the job
    // never cancels.
    explicit RecordingJob(int stopAt = -1) : mStopAt(stopAt) {}
    void Begin(long steps, const std::string&) override { events.push_back("begin " + std::to_string(steps)); }
    void Reach(long value) override
    {
        values.push_back(static_cast<int>(value));
        // The values reached are 1-based page numbers and are logged 0-based here.
        events.push_back("page " + std::to_string(value - 1));
    }
    void SetText(const std::string& text) override { texts.push_back(text); }
    void End() override { events.push_back("end"); }
    // Each call counts, so the job cancels on call number stopAt + 1: with stopAt 2, the first two
    // pages are done and the third call stops the build.
    bool CancelRequested() override { return mAsked++ == mStopAt; }
    std::vector<std::string> events;
    std::vector<std::string> texts;
    std::vector<int> values;

private:
    int mStopAt;
    int mAsked = 0;
};

TEST_F(Builder, ProgressNamesEveryPage)
{
    Open({{H1("A")}, {H1("B")}, {H1("C")}});
    RecordingJob job;
    ASSERT_EQ(Build(*TwoLevels(), &job), 3);
    // Reach values are 1-based and one is sent per page, and the text gives both the page and the
    // total.
    EXPECT_EQ(job.texts, (std::vector<std::string>{"Building page 1 of 3", "Building page 2 of 3", "Building page 3 of 3"}));
    EXPECT_EQ(job.values, (std::vector<int>{1, 2, 3}));
    // AnyAtWork returns to false once the build ends, so no builder is left registered.
    EXPECT_FALSE(CAPIBookmarkBuilder::AnyAtWork());
}

TEST_F(Builder, EachBookmarkMadeIsCheckedOnceWhateverTheirNumber)
{
    // Making each go-to action as its bookmark is made must not have the
    // host check the whole outline again for the next bookmark.
    constexpr int kPages = 150;
    std::vector<std::vector<Line>> pages;
    for (int page = 0; page < kPages; ++page)
        pages.push_back({H1("Part " + std::to_string(page)), H2("First", 650), H2("Second", 600), Body(550)});
    Open(pages);
    const uint64_t before = host::outlineItemsChecked(pdf->doc());
    // 150 pages with three headings each make 450 bookmarks.
    ASSERT_EQ(Build(*TwoLevels()), kPages);
    const auto outline = pdf->SavedOutline();
    ASSERT_EQ(outline.size(), static_cast<size_t>(kPages));
    for (int page = 0; page < kPages; ++page) {
        EXPECT_EQ(outline[page].page, page);
        ASSERT_EQ(outline[page].kids.size(), 2u);
        EXPECT_EQ(outline[page].kids[1].page, page);
    }
    // The bound of two checks per bookmark, 900 here, grows with the count; checking the whole
    // outline for each new bookmark would go far beyond it.
    EXPECT_LE(host::outlineItemsChecked(pdf->doc()) - before, 2u * 3 * kPages);
}

TEST_F(Builder, CancelLeavesTheOutlineAsItWasAndTheBuilderFree)
{
    std::vector<std::vector<Line>> pages;
    for (int page = 1; page <= 100; ++page)
        pages.push_back({H1("Chapter " + std::to_string(page)), Body()});
    Open(pages);
    AddOutline({"X", "Y"});
    auto cab = TwoLevels(); // Overwrite
    // A user who presses Cancel while page 10 is being built.
    RecordingJob job(10);
    run::Result result;
    EXPECT_EQ(Build(*cab, &job, &result), -1);
    EXPECT_EQ(result.outcome, run::Outcome::Cancelled);
    EXPECT_EQ(job.values.back(), 10);
    EXPECT_FALSE(CAPIBookmarkBuilder::AnyAtWork());
    // Overwrite never removed X and Y, because the cancelled build put nothing into the outline.
    EXPECT_EQ(pdf->SavedShape(), "X Y");

    // The same cabinet builds in full afterwards, so cancelling left no state behind that blocks a
    // new build.
    ASSERT_EQ(Build(*cab, nullptr, &result), 100);
    EXPECT_EQ(result.outcome, run::Outcome::Done);
    EXPECT_EQ(result.Count("headings"), 100);
    const auto outline = pdf->SavedOutline();
    ASSERT_EQ(outline.size(), 100u);
    EXPECT_EQ(outline[99].title, "Chapter 100");
    EXPECT_EQ(outline[99].page, 99);
}

TEST_F(Builder, AJobThatStopsLeavesTheOutlineAsItWas)
{
    Open({{H1("A")}, {H1("B")}, {H1("C")}, {H1("D")}});
    AddOutline({"X", "Y"});
    RecordingJob job(2);
    run::Result stopped;
    Build(*TwoLevels(), &job, &stopped);
    EXPECT_EQ(stopped.outcome, run::Outcome::Cancelled);
    // End is still reported after a cancel, and no page past the second is reached.
    EXPECT_EQ(job.events, (std::vector<std::string>{"begin 4", "page 0", "page 1", "end"}));
    EXPECT_EQ(pdf->SavedShape(), "X Y");
    EXPECT_FALSE(CAPIBookmarkBuilder::AnyAtWork());

    run::Result whole;
    ASSERT_EQ(Build(*TwoLevels(), nullptr, &whole), 4);
    EXPECT_EQ(whole.outcome, run::Outcome::Done);
    EXPECT_EQ(whole.Count("headings"), 4);
    EXPECT_EQ(pdf->SavedShape(), "A B C D");
}

TEST_F(Builder, CancelledBatchBuildLeavesTheOutlineAsItWas)
{
    std::vector<std::vector<Line>> pages;
    for (int page = 1; page <= 100; ++page)
        pages.push_back({H1("Chapter " + std::to_string(page))});
    Open(pages);
    AddOutline({"X", "Y"});
    PIInitializeRadideziveCommandHandler();
    const host::AVCommand command = host::commandNew(host::atomFromString(kBuilderCmd));
    ASSERT_NE(command, nullptr);
    ASSERT_EQ(host::commandSetParams(command, *TwoLevels()), host::CommandReady);

    host::clearCancel();
    // The host cancel here stops the batch command, since no job of the test's own is involved.
    host::requestCancelAfterSteps(10); // pages 1 to 10
    EXPECT_EQ(host::commandRunOnDocument(command, pdf->doc(), nullptr), host::CommandCancelled);
    EXPECT_EQ(pdf->SavedShape(), "X Y");
    EXPECT_FALSE(CAPIBookmarkBuilder::AnyAtWork());

    host::clearCancel();
    // With the cancel cleared, the same command object runs again on the same document.
    EXPECT_EQ(host::commandRunOnDocument(command, pdf->doc(), nullptr), host::CommandDone);
    const auto outline = pdf->SavedOutline();
    ASSERT_EQ(outline.size(), 100u) << "Overwrite replaced X and Y";
    EXPECT_EQ(outline[41].title, "Chapter 42");
    EXPECT_EQ(outline[41].page, 41);
    host::commandDestroy(command);
}

TEST_F(Builder, EngineDroppedBeforeItsLastPageRemovesWhatItMade)
{
    Open({{H1("A")}, {H1("B")}});
    AddOutline({"X"});
    auto cab = TwoLevels();
    // Insertion 2 places new bookmarks after X, so the count of 2 below is X plus "A".
    cab->putInteger(kBuilderInsertionKey, 2);
    {
        CAPIBookmarkBuilder builder(pdf->doc(), cab.get());
        EXPECT_TRUE(CAPIBookmarkBuilder::AnyAtWork());
        // Only page 0 is built before the builder goes out of scope, so its last page is never
        // reached.
        ASSERT_TRUE(builder.BuildPageBookmarks(0));
        EXPECT_EQ(host::bookmarkChildren(host::outlineRoot(pdf->doc())).size(), 2u);
    }
    // Destroying the builder unregisters it and removes "A", so the saved outline is X alone.
    EXPECT_FALSE(CAPIBookmarkBuilder::AnyAtWork());
    EXPECT_EQ(pdf->SavedShape(), "X");
}

// Turned words are skipped, so a heading on a page shown turned is not
// found: the result names every such page, whether the build made
// bookmarks elsewhere or none at all.
TEST_F(Builder, PagesWhoseWordsAreAllTurnedAreNamed)
{
    const struct Case {
        std::vector<int> rotations;
        run::Outcome outcome;
        std::string shape;
        // The rotation lists turn page 1, 2 or 3, so page numbers in the messages are 1-based.
        std::string says; // empty: nothing is said
    } cases[] = {
        {{0, 0, 0}, run::Outcome::Done, "Alpha(Turned,Beta)", ""},
        {{0, 90, 0}, run::Outcome::Done, "Alpha(Beta)", "Every word of page 2 is turned"},
        {{0, 270, 180}, run::Outcome::Done, "Alpha", "Every word of pages 2 and 3 is turned"},
        {{90, 90, 90}, run::Outcome::NothingDone, "", "Every word of pages 1, 2 and 3 is turned"},
    };
    for (const Case& c : cases) {
        Open({{H1("Alpha"), Body()}, {H2("Turned"), Body()}, {H2("Beta")}}, c.rotations);
        run::Result result;
        ASSERT_EQ(Build(*TwoLevels(), nullptr, &result), 3);
        EXPECT_EQ(result.outcome, c.outcome) << c.says;
        EXPECT_EQ(pdf->SavedShape(), c.shape) << c.says;
        if (c.says.empty()) {
            EXPECT_TRUE(result.messages.empty()) << result.Message();
        } else {
            ASSERT_FALSE(result.messages.empty());
            // rfind with position 0 returning 0 checks that the last message starts with `says`.
            EXPECT_EQ(result.messages.back().rfind(c.says, 0), 0u) << result.Message();
        }
        // When nothing is built, the first message is the no-heading text and the turned-pages
        // note comes after it.
        if (c.outcome == run::Outcome::NothingDone)
            EXPECT_EQ(result.messages.front(), kNoHeadingFound);
    }
}

TEST_F(Builder, ABuildThatFindsNoHeadingKeepsTheOutlineWhateverThePlacement)
{
    Open({{H1("A")}});
    AddOutline({"X"});
    // Placement 0 would overwrite, so keeping X for every placement shows that a build with no
    // heading writes nothing, whether it has no level or a level that matches no line.
    for (int placement : {0, 1, 2}) {
        for (bool withLevel : {false, true}) {
            auto cab = bmktest::Cab();
            if (withLevel)
                PutSizeLevel(*cab, 1, 30); // no line in 30 points
            cab->putInteger(kBuilderInsertionKey, placement);
            run::Result result;
            ASSERT_EQ(Build(*cab, nullptr, &result), 1);
            EXPECT_EQ(result.outcome, run::Outcome::NothingDone);
            EXPECT_EQ(result.Message(), kNoHeadingFound);
            EXPECT_EQ(pdf->SavedShape(), "X") << placement << " " << withLevel;
        }
    }
    run::Job quiet;
    // A null cabinet is a Failed build with a reason, not a NothingDone.
    const run::Result none = bookmarks::RunBookmarkBuild({nullptr, pdf->doc()}, quiet);
    EXPECT_EQ(none.outcome, run::Outcome::Failed);
    EXPECT_FALSE(none.Message().empty());
}

} // namespace
