/*
 * Turns a page's words into one text string that remembers where each word sits, searches it for a
 * keyword read from a cabinet, and maps the match back to the union of the boxes of the words it
 * covers. BuildPageText and StoreHit share the WordRecord offsets, so a position in the string
 * leads back to word indexes and quads. The page searches answer the hit's first word index
 * through wordIndex, so the next call with that value resumes after it. The document searches hand
 * a per-page test to SearchDocument, which walks the pages, optionally wraps, reports progress and
 * polls for cancel.
 */
#include "Vezavi/Engine/Creation/KeywordSearch.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <string>

#include "Libraries/Corvale/Acrobat/UCheckForAbort.h"
#include "Libraries/Corvale/Acrobat/UProgressMonitor.h"
#include "Vezavi/Engine/Creation/LinkCreationKeys.h"
#include "Vezavi/Engine/Creation/PageWordSource.h"
#include "Vezavi/Engine/Shared/LinkUtilities.h"
#include "host/core.h"
#include "host/words.h"


namespace {

// One word that made it into the page text: its quad for the hit box, where it sits in the text,
// and its index among all the host's words of the page, skipped ones included.
struct WordRecord {
    host::Quad quad;
    long offsetBefore; // position of the character before the word
    long length;
    long wordIndex;
};

struct PageText {
    std::string text;
    std::vector<WordRecord> words;
};

// Averages two fixed coordinates of one edge and rounds the mean by adding host::FixedHalf and
// clearing the low 16 bits, so edges that differ only by fractions can compare equal in
// BuildPageText.
host::ASFixed WholePoints(int64_t sumOfTwo)
{
    const int64_t mean = sumOfTwo / 2;
    return static_cast<host::ASFixed>(((mean + host::FixedHalf) >> 16) << 16);
}

// Words at index afterWord or below and words without characters are left out; -1 keeps every
// word.
PageText BuildPageText(const host::PDDoc& doc, long page, long afterWord, const PageWordSource* source)
{
    PageText result;
    try {
        const host::PageWords words = source ? source->Words(page) : host::wordFinderFor(doc)->pageWords(page);
        host::ASFixed lastRight = 0;
        host::ASFixed lastTop = 0;
        for (size_t i = 0; i < words.size(); ++i) {
            const host::Word& word = words[i];
            if (static_cast<long>(i) <= afterWord || word.charCount() == 0)
                continue;
            const host::Quad& q = word.quad();
            const host::ASFixed left = WholePoints(int64_t(q.topLeft.h) + q.bottomLeft.h);
            const host::ASFixed top = WholePoints(int64_t(q.topLeft.v) + q.topRight.v);
            const host::ASFixed right = WholePoints(int64_t(q.topRight.h) + q.bottomRight.h);
            // The first word gets no blank because lastRight is still 0; 'ab' ending at 100 and
            // 'cd' starting at 100 with the same top give 'abcd', while a left edge of 104 gives
            // 'ab cd'.
            if (lastRight != 0 && !(lastRight == left && lastTop == top))
                result.text += ' ';
            result.text += word.text();
            lastRight = right;
            lastTop = top;
            const long length = static_cast<long>(word.text().size());
            // The text length before the word, minus one: in 'ab cd', 'ab' gets -1 and 'cd' gets
            // 2, the blank; a glued word gets the index of the previous word's last character.
            result.words.push_back({q, static_cast<long>(result.text.size()) - length - 1, length, static_cast<long>(i)});
        }
    } catch (const host::HostError&) {
        // The words read so far are searched.
    }
    return result;
}

std::string Lower(std::string text)
{
    // Bytes go through unsigned char so std::tolower never sees a negative value; only single-byte
    // case is folded.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string TrimBlanks(const std::string& text)
{
    // Only the space character counts as blank; an empty or all-blank text gives an empty string.
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

struct Keyword {
    std::string trimmed;
    size_t rawLength = 0;
    bool matchAll = false;
};

// A missing string reads as empty, which both page searches treat as no keyword. rawLength keeps
// the untrimmed length, blanks included, and bounds the words StoreHit takes in; without
// kPILMatchAll the keyword is lowered to meet the lowered page text.
Keyword ReadKeyword(const host::ASCab& cabinet)
{
    Keyword keyword;
    const char* text = cabinet.getString(kPILStrFind);
    const std::string raw = text ? text : "";
    keyword.rawLength = raw.size();
    keyword.matchAll = cabinet.getBoolean(kPILMatchAll, false);
    keyword.trimmed = keyword.matchAll ? TrimBlanks(raw) : Lower(TrimBlanks(raw));
    return keyword;
}

// 'cat' at 0 in 'cat food' stands alone; at 0 in 'catalog' it does not.
bool StandsAlone(const std::string& text, size_t pos, size_t length)
{
    const bool before = pos == 0 || text[pos - 1] == ' ';
    const bool after = pos + length >= text.size() || text[pos + length] == ' ';
    return before && after;
}

// The hit at `pos` in the page text into `hit`; answers the index of its
// first word, or -1 (and `hit` unchanged) when no word holds it.
long StoreHit(const PageText& page, size_t pos, size_t rawLength, long pageIndex, KeywordHit& hit)
{
    long firstWord = -1;
    host::ASFixedRect box{};
    const long start = static_cast<long>(pos);
    for (const WordRecord& record : page.words) {
        if (firstWord < 0) {
            // The span runs from the character before the word to its end, so a match that starts
            // on the blank before a word belongs to that word.
            if (record.offsetBefore <= start && start <= record.offsetBefore + record.length)
                firstWord = record.wordIndex;
            else
                continue;
        } else if (record.offsetBefore >= start + static_cast<long>(rawLength)) {
            break;
        }
        host::ASFixedRect rect;
        ULUtils::GetRectFromQuad(&record.quad, &rect);
        // The first word's rectangle seeds the box, so the zeroed start value never enters the
        // union.
        if (record.wordIndex == firstWord) {
            box = rect;
        } else {
            box.left = std::min(box.left, rect.left);
            box.bottom = std::min(box.bottom, rect.bottom);
            box.right = std::max(box.right, rect.right);
            box.top = std::max(box.top, rect.top);
        }
    }
    if (firstWord < 0)
        return -1;
    hit.rect = box;
    hit.page = pageIndex;
    return firstWord;
}

// The document loop shared by the single and list searches: `searchPage`
// answers whether the page holds a hit.
bool SearchDocument(const host::PDDoc& doc, long& page, long singlePage, long& wordIndex, unsigned short wrap,
                    unsigned short progress, const PageWordSource* source,
                    const std::function<bool(long page, long& wordIndex)>& searchPage)
{
    const long count = source ? source->PageCount() : host::pageCount(doc);
    // With 5 pages, start 3 and wrap, pages 3, 4, 0, 1, 2 are searched; without wrap the loop ends
    // after page 4.
    const long start = page < 0 ? 0 : page;
    bool wrapAllowed = wrap != 0;
    long p = start;
    while (p < count) {
        if (progress) {
            char text[64];
            std::snprintf(text, sizeof text, "Creating keyword links on page %ld", p + 1);
            UProgressMonitor::SetText(text);
            UProgressMonitor::UpdateProgress(p + 1);
            if (UCheckForAbort::CheckForAbort())
                return false;
        }
        if (searchPage(p, wordIndex)) {
            page = p;
            return true;
        }
        // Only the start page resumes after the given word; every later page is searched from its
        // first word.
        wordIndex = -1;
        // The search stays on the start page; singlePage itself is not compared with page.
        if (singlePage >= 0)
            return false;
        if (wrapAllowed && p == count - 1) {
            // Starting at page 0 has already covered every page, so there is nothing to wrap to.
            if (start == 0)
                return false;
            wrapAllowed = false;
            p = 0;
            continue;
        }
        if (!wrapAllowed && p == start - 1)
            return false;
        ++p;
    }
    return false;
}

} // namespace

unsigned short FindKeywordOnPage(const host::PDDoc& doc, long page, long& wordIndex, unsigned short show,
                                 const host::ASCab& cabinet, const PageWordSource* words, KeywordHit* hit)
{
    const Keyword keyword = ReadKeyword(cabinet);
    if (keyword.trimmed.empty())
        return 0;
    const PageText text = BuildPageText(doc, page, wordIndex, words);
    const std::string haystack = keyword.matchAll ? text.text : Lower(text.text);
    // Only the first occurrence is tested: with kPILMatchAll, 'cat' in 'catalog cat' fails at 0
    // and the page answers 0 without trying the later one.
    const size_t pos = haystack.find(keyword.trimmed);
    if (pos == std::string::npos)
        return 0;
    if (keyword.matchAll && !StandsAlone(haystack, pos, keyword.trimmed.size()))
        return 0;
    // The hit goes to a local first, so *hit stays untouched when no word holds the match.
    KeywordHit found;
    const long first = StoreHit(text, pos, keyword.rawLength, page, found);
    if (first < 0)
        return 0;
    // Handing this back on the next call skips the matched first word, so repeated calls step
    // through the occurrences.
    wordIndex = first;
    if (hit)
        *hit = found;
    if (show)
        ULUtils::ShowPageRect(doc, page, found.rect);
    return 1;
}

long FindKeywordsOnPage(const host::PDDoc& doc, long page, long& wordIndex, unsigned short show,
                        const std::vector<const host::ASCab*>& cabinets, const PageWordSource* words, KeywordHit* hit)
{
    const PageText text = BuildPageText(doc, page, wordIndex, words);
    // Lowered once and shared by every keyword without kPILMatchAll.
    const std::string lowered = Lower(text.text);
    long winner = -1;
    size_t winnerPos = std::string::npos;
    Keyword winnerKeyword;
    for (size_t i = 0; i < cabinets.size(); ++i) {
        // Null cabinets and empty keywords are passed over; an empty list answers -1.
        if (!cabinets[i])
            continue;
        const Keyword keyword = ReadKeyword(*cabinets[i]);
        if (keyword.trimmed.empty())
            continue;
        const size_t pos = (keyword.matchAll ? text.text : lowered).find(keyword.trimmed);
        if (pos != std::string::npos && (winner < 0 || pos < winnerPos)) {
            winner = static_cast<long>(i);
            winnerPos = pos;
            winnerKeyword = keyword;
        }
    }
    if (winner < 0)
        return -1;
    if (winnerKeyword.matchAll && !StandsAlone(text.text, winnerPos, winnerKeyword.trimmed.size()))
        return -1;
    KeywordHit found;
    const long first = StoreHit(text, winnerPos, winnerKeyword.rawLength, page, found);
    if (first < 0)
        return -1;
    wordIndex = first;
    if (hit)
        *hit = found;
    if (show)
        ULUtils::ShowPageRect(doc, page, found.rect);
    return winner;
}

unsigned short FindKeywordInDoc(const host::PDDoc& doc, long& page, long singlePage, long& wordIndex,
                                unsigned short show, unsigned short wrap, const host::ASCab& cabinet,
                                unsigned short progress, const PageWordSource* words, KeywordHit* hit)
{
    return SearchDocument(doc, page, singlePage, wordIndex, wrap, progress, words, [&](long p, long& index) {
        return FindKeywordOnPage(doc, p, index, show, cabinet, words, hit) != 0;
    });
}

long FindKeywordsInDoc(const host::PDDoc& doc, long& page, long singlePage, long& wordIndex, unsigned short show,
                       unsigned short wrap, const std::vector<const host::ASCab*>& cabinets, unsigned short progress,
                       const PageWordSource* words, KeywordHit* hit)
{
    // Each page test overwrites found, so after the loop it is -1 unless the last page searched
    // matched, a cancel included.
    long found = -1;
    SearchDocument(doc, page, singlePage, wordIndex, wrap, progress, words, [&](long p, long& index) {
        found = FindKeywordsOnPage(doc, p, index, show, cabinets, words, hit);
        return found >= 0;
    });
    return found;
}
