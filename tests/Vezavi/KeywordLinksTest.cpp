// Keyword links: the dialog's search (one hit at a time, touching words
// joined, keyword trimmed, only the first occurrence of a page tested) and
// the batch engine on the page word map (every occurrence, a blank after
// every word, keyword used as stored); links read back with qpdf and placed
// against pdftotext -bbox; recolouring read back from the content stream.

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <algorithm>
#include <cstdio>

#include "LinkFixture.h"
#include "PageContents.h"
#include "TextBoxes.h"
#include "Vezavi/Engine/Creation/CKeywordLinks.h"
#include "Vezavi/Engine/Creation/CPageMap.h"
#include "Vezavi/Engine/Creation/KeywordSearch.h"
#include "Vezavi/Engine/Creation/LinkCreationKeys.h"
#include "Vezavi/Engine/Creation/LinkCreationRun.h"

namespace linktest {
namespace {

class KeywordLinksTest : public LinkFixture {
protected:
    // A document with one page per entry, each page reading its lines.
    host::AVDoc* openPages(const std::vector<std::vector<std::string>>& pages, const std::string& name = "kw.pdf")
    {
        testsupport::PdfBuilder builder;
        builder.labelPrefix("P");
        for (const auto& lines : pages) {
            builder.pages(1);
            for (const std::string& line : lines)
                builder.text(line);
        }
        const std::string path = folder.file(name);
        builder.write(path);
        return open(path);
    }

    static std::unique_ptr<host::ASCab> keyword(const std::string& text, bool matchAll)
    {
        auto cab = std::make_unique<host::ASCab>();
        cab->putString(kPILStrFind, text);
        cab->putBoolean(kPILMatchAll, matchAll);
        return cab;
    }
};

// The links the keyword run makes over every page for one keyword.
long LinkAllPages(const host::PDDoc& doc, const host::ASCab& keyword)
{
    linkcreation::KeywordLinkOptions options;
    options.document = doc;
    options.pages = linkcreation::EveryPage(doc);
    options.keywords.push_back(keyword.duplicate());
    run::Job quiet;
    return linkcreation::RunKeywordLinks(options, quiet).Count(linkcreation::kLinksCount);
}

TEST(KeywordOccurrences, WholeWordsCaseAndNonOverlap)
{
    struct Case {
        std::string text, keyword;
        bool matchAll;
        std::vector<size_t> positions;
    };
    const std::vector<Case> cases = {
        {"cat concat cat ", "cat", true, {0, 11}},   // the one inside concat does not count
        {"Cat cat ", "CAT", false, {0, 4}},
        {"the Cat sat ", "cat", true, {}},           // case counts with whole words
        {"aaaa ", "aa", false, {0, 2}},              // occurrences do not overlap
        {"concat dog ", "cat ", false, {3}},         // a trailing blank is kept and meets the blank after each word
        {"x cat ", " cat", true, {}},                // a leading blank is not trimmed
        {"cat ", "", false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeywordOccurrences(c.text, c.keyword, c.matchAll), c.positions) << c.text << "/" << c.keyword;
}

TEST_F(KeywordLinksTest, DialogSearchTestsOnlyThePageFirstOccurrenceAndTrims)
{
    host::AVDoc* doc = openPages({{"concatenate cat"}, {"the Cat sat on Category"}, {"a cat"}});
    const host::PDDoc& pd = doc->pdDoc();
    struct Case {
        std::string keyword;
        bool matchAll;
        long page; // of the first hit from the start, -1 none
    };
    const std::vector<Case> cases = {
        {"cat", true, 2},      // page 0: only "concatenate" is tested; page 1: "Cat" differs in case
        {"Cat", true, 1},
        {"cat", false, 0},     // inside "concatenate"
        {"  cat  ", true, 2},  // trimmed
        {"sat on", true, 1},   // a phrase
        {"dog", false, -1},
        {"   ", false, -1},    // nothing left after trimming finds nothing (not every page)
    };
    for (const Case& c : cases) {
        long page = -1;
        long word = -1;
        auto cab = keyword(c.keyword, c.matchAll);
        const bool found = FindKeywordInDoc(pd, page, -1, word, 0, 0, *cab, 0);
        EXPECT_EQ(found ? page : -1, c.page) << "'" << c.keyword << "'";
    }
    // The batch engine counts every standing occurrence: "cat" on page 0.
    auto cab = keyword("cat", true);
    EXPECT_EQ(CKeywordLinks::CreateKeywordLinksOnPage(pd, 0, *cab), 1);
    // and a leading blank, which the dialog trims, finds nothing there.
    EXPECT_EQ(CKeywordLinks::CreateKeywordLinksOnPage(pd, 2, *keyword(" cat", true)), 0);
}

TEST_F(KeywordLinksTest, FindNextResumesAfterTheHitAndWrapsOnce)
{
    host::AVDoc* doc = openPages({{"alpha beta"}, {"beta"}, {"gamma"}, {"beta beta"}, {"delta"}});
    const host::PDDoc& pd = doc->pdDoc();
    auto cab = keyword("beta", true);
    // From page 2 with wrapping: 3 (twice), then 0, then 1, then nothing new
    // before the start page.
    long page = 2;
    long word = -1;
    std::vector<std::pair<long, long>> hits;
    KeywordHit hit;
    while (FindKeywordInDoc(pd, page, -1, word, 0, 1, *cab, 0, nullptr, &hit) && hits.size() < 10) {
        hits.push_back({page, word});
        if (page == 1)
            break;
    }
    // Words: each page starts with its label "Pn".
    EXPECT_EQ(hits, (std::vector<std::pair<long, long>>{{3, 1}, {3, 2}, {0, 2}, {1, 1}}));
    // The hit is the last one, on page 1.
    EXPECT_EQ(hit.page, 1);
    // singlePage stops after the start page.
    page = 2;
    word = -1;
    EXPECT_FALSE(FindKeywordInDoc(pd, page, 2, word, 0, 1, *cab, 0));
    EXPECT_EQ(page, 2) << "the page stays without a hit";
}

TEST_F(KeywordLinksTest, KeywordListTakesTheEarliestAndTheFirstListedOnATie)
{
    host::AVDoc* doc = openPages({{"in New York now"}});
    auto york = keyword("York", true);
    auto newYork = keyword("New York", true);
    auto in = keyword("in", false);
    long page = 0;
    long word = -1;
    EXPECT_EQ(FindKeywordsInDoc(doc->pdDoc(), page, -1, word, 0, 0, {york.get(), newYork.get()}, 0), 1);
    EXPECT_EQ(word, 2) << "the phrase starts at the word New";
    EXPECT_EQ(FindKeywordsInDoc(doc->pdDoc(), page, -1, word, 0, 0, {york.get(), newYork.get()}, 0), 0);
    EXPECT_EQ(word, 3);
    word = -1;
    // "in", case ignored, starts before the phrase.
    EXPECT_EQ(FindKeywordsInDoc(doc->pdDoc(), page, -1, word, 0, 0, {newYork.get(), in.get()}, 0), 1);
}

TEST_F(KeywordLinksTest, DialogLinkCoversTheHitAndRecordsItsPlace)
{
    host::AVDoc* doc = openPages({{"first line ends New", "York begins the next"}, {"New York"}});
    auto cab = keyword("New York", true);
    cab->putInteger(kKWActionType, kGoToNextInstance);
    long page = 0;
    long word = -1;
    KeywordHit hit;
    ASSERT_TRUE(FindKeywordInDoc(doc->pdDoc(), page, -1, word, 0, 0, *cab, 0, nullptr, &hit));
    EXPECT_EQ(CreateKeywordLink(doc->pdDoc(), hit, word, *cab), 1);
    EXPECT_EQ(cab->getInteger(kPIL_From_Page, -1), 0);
    EXPECT_EQ(cab->getInteger(kPILFromOffset, -1), word);

    const std::string path = save(doc, "dialog.pdf");
    const std::vector<ReadLink> links = readLinks(path)[0];
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].targetPage, 1) << "goes to the next occurrence";
    const std::vector<TextWord> words = textBoxes(path)[0];
    // One rectangle around both lines' pieces.
    for (const TextWord& w : words)
        if (w.text == "New" || w.text == "York") {
            EXPECT_LE(links[0].rect[0], w.left + 0.5);
            EXPECT_GE(links[0].rect[2], w.right - 0.5);
            EXPECT_LE(links[0].rect[1], w.bottom + 0.5);
            EXPECT_GE(links[0].rect[3], w.top - 0.5);
        }
}

TEST_F(KeywordLinksTest, BatchLinksEveryOccurrenceWithTheChosenAction)
{
    host::AVDoc* doc = openPages({{"press the press", "to press on"}, {"no match"}, {"pressing press"}});
    struct Case {
        int kind;
        int targetOfFirst; // -1: no go-to
        std::string uri;
    };
    const std::vector<Case> cases = {
        {kGoToPage, 2, ""},
        {kGoToNextInstance, 0, ""}, // the next occurrence is on the same page
        {kOpenWebLink, -1, "https://example.org/press"},
        {kNoAction, -1, ""},
    };
    for (const Case& c : cases) {
        doc = openPages({{"press the press", "to press on"}, {"no match"}, {"pressing press"}}, "batch.pdf");
        auto cab = keyword("press", true);
        cab->putInteger(kKWActionType, c.kind);
        cab->putInteger(kKWActionPageNum, 2);
        cab->putString(kKWActionURLPath, "https://example.org/press");
        EXPECT_EQ(LinkAllPages(doc->pdDoc(), *cab), 4) << "whole words only: not inside pressing";
        const std::string path = save(doc, "batch" + std::to_string(c.kind) + ".pdf");
        const auto links = readLinks(path);
        const auto words = textBoxes(path);
        ASSERT_EQ(links[0].size(), 3u);
        ASSERT_EQ(links[2].size(), 1u);
        EXPECT_EQ(links[0][0].targetPage, c.targetOfFirst) << "kind " << c.kind;
        EXPECT_EQ(links[0][0].uri, c.uri);
        for (size_t p = 0; p < 3; ++p)
            for (const ReadLink& link : links[p]) {
                const bool over = std::any_of(words[p].begin(), words[p].end(), [&](const TextWord& w) {
                    return w.text == "press" && linkOverWord(link.rect, w);
                });
                EXPECT_TRUE(over) << "page " << p;
            }
        host::closeAllDocs();
    }
}

TEST_F(KeywordLinksTest, PageMapGivesTheWordsARangeOfItsTextCovers)
{
    host::AVDoc* doc = openPages({{"alpha beta gamma", "delta epsilon"}});
    CPageMap map(doc->pdDoc());
    ASSERT_TRUE(map.MapPage(0));
    ASSERT_EQ(map.Text(), "P1 alpha beta gamma delta epsilon "); // the page's label first
    struct Case {
        std::string range; // a part of the text, found once
        std::vector<std::string> words;
    };
    const std::vector<Case> cases = {
        {"alpha", {"alpha"}},
        {"beta gamma", {"beta", "gamma"}},
        {"gamma delta eps", {"gamma", "delta", "epsilon"}},
        {"ta ga", {"beta", "gamma"}},
        {"epsilon ", {"epsilon"}},
        {"lta", {"delta"}},
        {" delta", {"gamma", "delta"}}, // a range from the blank after a word takes that word too
    };
    for (const Case& c : cases) {
        const size_t at = map.Text().find(c.range);
        ASSERT_NE(at, std::string::npos) << c.range;
        std::vector<std::string> found;
        for (size_t index : map.GetPDWords(static_cast<long>(at), static_cast<long>(c.range.size())))
            found.push_back(map.Words()[index].text());
        EXPECT_EQ(found, c.words) << c.range;
    }
}

TEST_F(KeywordLinksTest, NextInstanceOfAKeywordFoundOnceWrapsToItself)
{
    host::AVDoc* doc = openPages({{"unique word"}, {"other"}, {"text"}});
    auto cab = keyword("unique", false);
    cab->putInteger(kKWActionType, kGoToNextInstance);
    EXPECT_EQ(CKeywordLinks::CreateKeywordLinksOnPage(doc->pdDoc(), 0, *cab), 1);
    EXPECT_EQ(readLinks(save(doc, "once.pdf"))[0].at(0).targetPage, 0);
}

TEST_F(KeywordLinksTest, ThreeKeywordsOnTheManualGiveOneLinkPerWordPdftotextFinds)
{
    const std::string source = testsupport::sourceDir() + "/tests/SM/SplitNavigation/data/manual.pdf";
    host::AVDoc* doc = open(source);
    const std::vector<std::vector<TextWord>> words = textBoxes(source);
    for (const std::string word : {"press", "sheets", "feeder"}) {
        auto cab = keyword(word, true);
        const long made = LinkAllPages(doc->pdDoc(), *cab);
        long expected = 0;
        for (const auto& page : words)
            expected += std::count_if(page.begin(), page.end(), [&](const TextWord& w) { return w.text == word; });
        EXPECT_GT(expected, 0) << word;
        EXPECT_EQ(made, expected) << word;
    }
    const std::string path = save(doc, "manual-keywords.pdf");
    const auto links = readLinks(path);
    for (size_t p = 0; p < links.size(); ++p)
        for (const ReadLink& link : links[p]) {
            if (link.subtype != "Link" || link.targetPage >= 0 || !link.uri.empty())
                continue; // the manual's own links
            const bool over = std::any_of(words[p].begin(), words[p].end(), [&](const TextWord& w) {
                return (w.text == "press" || w.text == "sheets" || w.text == "feeder") && linkOverWord(link.rect, w);
            });
            EXPECT_TRUE(over) << "page " << p + 1;
        }
}

TEST_F(KeywordLinksTest, RecolouringChangesTheKeywordsColourAndNothingMoves)
{
    host::AVDoc* doc = openPages({{"the press is ready", "press on"}});
    const std::string before = save(doc, "before.pdf");
    auto cab = keyword("press", true);
    cab->putInteger(kFontColorC, 0x0000FF); // red
    EXPECT_EQ(CKeywordLinks::CreateKeywordLinksOnPage(doc->pdDoc(), 0, *cab), 2);
    const std::string after = save(doc, "after.pdf");

    const auto wordsBefore = textBoxes(before)[0];
    const auto wordsAfter = textBoxes(after)[0];
    ASSERT_EQ(wordsBefore.size(), wordsAfter.size());
    for (size_t i = 0; i < wordsBefore.size(); ++i) {
        EXPECT_EQ(wordsBefore[i].text, wordsAfter[i].text);
        EXPECT_NEAR(wordsBefore[i].left, wordsAfter[i].left, 0.01) << wordsAfter[i].text;
        EXPECT_NEAR(wordsBefore[i].bottom, wordsAfter[i].bottom, 0.01) << wordsAfter[i].text;
    }
    // The page content now sets an RGB fill of 255/256, 0, 0 for the two
    // runs of "press" and only for them.
    QPDF pdf;
    pdf.processFile(after.c_str());
    QPDFPageObjectHelper page = QPDFPageDocumentHelper(pdf).getAllPages()[0];
    std::string content;
    for (QPDFObjectHandle stream : page.getPageContents())
        content += stream.getStreamData(qpdf_dl_generalized)->getSize() ? std::string(
                       reinterpret_cast<const char*>(stream.getStreamData(qpdf_dl_generalized)->getBuffer()),
                       stream.getStreamData(qpdf_dl_generalized)->getSize())
                                                                         : "";
    size_t reds = 0;
    for (size_t at = content.find(".99609 0 0 rg"); at != std::string::npos; at = content.find(".99609 0 0 rg", at + 1))
        ++reds;
    EXPECT_EQ(reds, 2u) << content;
    EXPECT_NE(content.find("(press)"), std::string::npos) << content;
    EXPECT_NE(content.find("( is ready)"), std::string::npos) << content;

    // Rendered by poppler: red pixels only inside the boxes of "press".
    std::string output;
    ASSERT_EQ(testsupport::runCommand("pdftoppm -r 72 -f 1 -l 1 " + testsupport::shellQuoted(after) + " " +
                                          testsupport::shellQuoted(folder.file("shot")),
                                      output),
              0)
        << output;
    const std::string ppm = host::readWholeFile(host::pathFromText(folder.file("shot-1.ppm")));
    int width = 0, height = 0, maxValue = 0, headerLength = 0;
    ASSERT_EQ(std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &maxValue, &headerLength), 3);
    const unsigned char* pixels = reinterpret_cast<const unsigned char*>(ppm.data()) + headerLength + 1;
    int redInside = 0, redOutside = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = pixels + 3 * (y * width + x);
            if (!(p[0] > 150 && p[1] < 90 && p[2] < 90))
                continue;
            const double px = x + 0.5, py = height - (y + 0.5); // 72 dpi: one pixel per point
            const bool inside = std::any_of(wordsAfter.begin(), wordsAfter.end(), [&](const TextWord& w) {
                return w.text == "press" && px >= w.left - 1 && px <= w.right + 1 && py >= w.bottom - 1 &&
                       py <= w.top + 1;
            });
            ++(inside ? redInside : redOutside);
        }
    EXPECT_GT(redInside, 20);
    EXPECT_EQ(redOutside, 0);
}

} // namespace
} // namespace linktest
