/*
 * Finds headings in a PDF for a table of contents. BuildHeadings walks the pages and hands each
 * page's words to BuildPage, which feeds them to AddPDWordToLine. That method merges words sharing
 * a top edge into one line. AddLineToHeading gives each finished line the first level it matches
 * (CompareEntry) and queues it, joining consecutive lines of a multiline level. Levels and the
 * text-only and magnification settings load from and save to a cabinet. mLine, mPrevLineLevel,
 * mPendingHeadings and mNumbers are state shared by these calls, and BuildHeadings resets them
 * first.
 */
#include "TOC/CHeadingsBuilder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <optional>

#include "host/core.h"

namespace {

std::string Lowered(std::string text)
{
    for (char& ch : text)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// The bounds do not depend on the sign of the tolerance: centre 12 with tolerance -2 accepts 10
// through 14, both ends included.
bool InInterval(double value, double centre, double tolerance)
{
    const double low = std::min(centre - tolerance, centre + tolerance);
    const double high = std::max(centre - tolerance, centre + tolerance);
    return value >= low && value <= high;
}

// The part after the first '+' of a subset font name.
std::string AfterPlus(const std::string& name)
{
    // A name without '+' comes back whole, and "ABCDEF+Helvetica" gives "Helvetica".
    const size_t plus = name.find('+');
    return plus == std::string::npos ? name : name.substr(plus + 1);
}

} // namespace

CHeadingsBuilder::CHeadingsBuilder() = default;
CHeadingsBuilder::~CHeadingsBuilder() = default;

bool CHeadingsBuilder::LoadFromASCab(const host::ASCab* cabinet)
{
    if (!cabinet)
        return false;
    // Level 0 is marked unused before the levels load, so it stays -1 unless its own LoadFromASCab
    // sets a type.
    mLevels[0].mType = -1;
    mTextOnly = cabinet->getBoolean("mbuilderTextOnly", false);
    mMagnification = static_cast<uint16_t>(cabinet->getInteger("mmagnification", 0));
    // The stored double is cut to an integer, so 150.7 becomes 150.
    mMagPercent = static_cast<int32_t>(cabinet->getDouble("mmagPercent", 100.0));
    for (int i = 0; i < kLevelCount; ++i)
        mLevels[i].LoadFromASCab(i, cabinet);
    return true;
}

bool CHeadingsBuilder::SaveToASCab(host::ASCab* cabinet) const
{
    if (!cabinet)
        return false;
    cabinet->putBoolean("mbuilderTextOnly", mTextOnly);
    cabinet->putInteger("mmagnification", mMagnification);
    cabinet->putDouble("mmagPercent", mMagPercent);
    for (int i = 0; i < kLevelCount; ++i)
        mLevels[i].SaveToASCab(i, cabinet);
    return true;
}

// Counts levels up to the first unused one. Along the way, any level whose caption repeats an
// earlier level's is marked unused, so the call also changes mLevels. For example, captions A, B,
// A return 2 and leave the third level unused.
int CHeadingsBuilder::GetNumberOfLevels()
{
    for (int i = 0; i < kLevelCount; ++i) {
        for (int j = 0; j < i; ++j)
            if (mLevels[i].mType != -1 && mLevels[j].GetCaption() == mLevels[i].GetCaption())
                mLevels[i].mType = -1;
        if (mLevels[i].mType == -1)
            return i;
    }
    return kLevelCount;
}

bool CHeadingsBuilder::ProcessOneHeading()
{
    // Drops the oldest queued heading, if any. It always returns true, so BuildPage's loop ends
    // only when the queue is empty.
    if (!mPendingHeadings.empty())
        mPendingHeadings.pop_front();
    return true;
}

int CHeadingsBuilder::BuildHeadings(const host::PDDoc& doc)
{
    const int pages = host::pageCount(doc);
    mLastLevel = -1;
    mPrevLineLevel = -1;
    // Numbering restarts with each build, and mLastLevel -1 means no heading has been numbered
    // yet.
    std::fill(std::begin(mNumbers), std::end(mNumbers), 0);
    mPendingHeadings.clear();
    mLine = HeadingEntry();
    try {
        const std::shared_ptr<const host::WordFinder> finder = host::wordFinderFor(doc);
        for (int page = 0; page < pages; ++page) {
            mCurrentPage = page;
            host::PDPage pdPage = host::acquirePage(doc, page);
            mPageMatrix = host::pageDefaultMatrix(pdPage);
            host::fixedMatrixInvert(mPageMatrix, mInvPageMatrix);
            // The page can be released before its words are read, because the words come from the
            // document-wide word finder.
            host::releasePage(pdPage);
            BuildPage(finder->pageWords(page));
            PageRead();
        }
    } catch (const host::HostError&) {
        // A host error discards the partial line and queue and returns -1 instead of a page count;
        // headings of finished pages have already left the queue.
        mPendingHeadings.clear();
        mLine = HeadingEntry();
        return -1;
    }
    return pages;
}

void CHeadingsBuilder::BuildPage(const host::PageWords& words)
{
    mLine = HeadingEntry();
    for (const host::Word& word : words)
        AddPDWordToLine(word);
    // Flushes the page's last line, so no line ever spans two pages.
    AddLineToHeading(-1);
    while (!mPendingHeadings.empty())
        if (!ProcessOneHeading())
            break;
    mPendingHeadings.clear();
}

bool CHeadingsBuilder::AddPDWordToLine(const host::Word& word)
{
    // A rotated word is skipped and does not end the current line.
    if (word.rotated())
        return false;
    const host::Quad& quad = word.quad();
    auto point = [this](const host::ASFixedPoint& p) {
        const host::ASFixedPoint t = host::fixedMatrixTransform(mPageMatrix, p);
        return std::pair<double, double>(host::fixedToDouble(t.h), host::fixedToDouble(t.v));
    };
    const auto [tlx, tly] = point(quad.topLeft);
    const auto [blx, bly] = point(quad.bottomLeft);
    const auto [brx, bry] = point(quad.bottomRight);
    // One tenth of the word's height is the tolerance both for being on the same line and for a
    // gap that earns a space. For example, top 700 and bottom 690 give 1.0.
    const double tenth = std::abs(tly - bly) * 0.1;
    // The word as a line of its own, with its level when only the text
    // decides the levels.
    auto wordLine = [&, left = tlx, top = tly, right = brx, bottom = bry] {
        HeadingEntry line;
        line.text = word.text();
        line.left = left;
        line.top = top;
        line.right = right;
        line.bottom = bottom;
        line.firstWord = &word;
        if (mTextOnly)
            line.level = GetHeadingLevel(line);
        return line;
    };
    // With tolerance 1.0, a word whose top is at 699.5 joins a line at 700, while one at 698
    // starts a new line.
    bool sameLine = !mLine.text.empty() && std::abs(mLine.top - tly) < tenth;
    std::optional<HeadingEntry> own;
    // In text-only mode the word must also match the line's level on its own. A word of another
    // level, or of none, starts a new line even on the same baseline, and the line already built
    // for it is reused.
    if (sameLine && mTextOnly) {
        own = wordLine();
        if (own->level == -1 || own->level != mLine.level)
            sameLine = false;
    }
    if (!sameLine) {
        // The finished line goes out first, with its level found anew: -1 asks GetHeadingLevel.
        AddLineToHeading(-1);
        mLine = own ? std::move(*own) : wordLine();
        return true;
    }
    // A word lying left of the line's start is put in front of it, and the line's left edge moves
    // to that word.
    if (tlx < mLine.left) {
        mLine.text = word.text() + (mLine.right - blx >= tenth ? " " : "") + mLine.text;
        mLine.left = tlx;
    } else {
        // With tolerance 1.0, a gap of 0.4 joins the word with no space, as for pieces of one
        // word, while a gap of 1.0 or more adds a space.
        mLine.text += (blx - mLine.right >= tenth ? " " : "") + word.text();
    }
    mLine.right = std::max(mLine.right, brx);
    mLine.bottom = bry;
    return true;
}

bool CHeadingsBuilder::AddLineToHeading(int level)
{
    // An empty line breaks the multiline chain, so the next line of the same level starts a new
    // heading.
    if (mLine.text.empty()) {
        mPrevLineLevel = -1;
        mLine = HeadingEntry();
        return false;
    }
    if (level < 0)
        level = GetHeadingLevel(mLine);
    mLine.level = level;
    mLine.page = mCurrentPage;
    // Numbers are stripped from every line of the level, continuation lines included, before any
    // join.
    if (level != -1 && mLevels[level].mLeadingNumbers == CLevelEntry::kRemoveNumbers)
        RemoveLeadingNumbers(mLine);
    // Stripping may leave nothing, as with a line of just "1.2". That line is then dropped, yet
    // mPrevLineLevel still records its level.
    if (level != -1 && !mLine.text.empty()) {
        const size_t pending = mPendingHeadings.size();
        // Lines join only when the level allows several lines, the last queued heading has this
        // level, and the line just before was of this level too. A line of another level, or of
        // none, in between starts a new heading.
        if (pending > 0 && mLevels[level].mMultiline && mPendingHeadings.back().level == level
            && mPrevLineLevel == level) {
            HeadingEntry& last = mPendingHeadings.back();
            last.text += " " + mLine.text;
            last.top = std::max(last.top, mLine.top);
            last.left = std::min(last.left, mLine.left);
            last.right = std::max(last.right, mLine.right);
        } else {
            mPendingHeadings.push_back(mLine);
            // When three or more headings were already waiting, the oldest is processed, so the
            // queue holds at most three after this.
            if (pending > 2)
                ProcessOneHeading();
        }
    }
    mPrevLineLevel = level;
    mLine = HeadingEntry();
    return true;
}

int CHeadingsBuilder::GetHeadingLevel(const HeadingEntry& entry) const
{
    // The first matching level wins, so the order of the levels decides which one a line gets when
    // it fits several.
    for (int i = 0; i < kLevelCount; ++i)
        if (CompareEntry(mLevels[i], entry))
            return i;
    return -1;
}

bool CHeadingsBuilder::IsInSpecialSet(char ch)
{
    // The ch != 0 test is needed because strchr would otherwise find the string's terminating
    // '\0'.
    return ch != 0 && std::strchr(" .,;:()[]{}/?!%&#@~=+-><", ch) != nullptr;
}

bool CHeadingsBuilder::CompareEntry(const CLevelEntry& level, const HeadingEntry& entry) const
{
    if (level.mType < 0)
        return false;
    if (level.mIsRectLeft && !InInterval(entry.left, level.mRectLeft, level.mRectLeftTol))
        return false;
    // A line with no first word, or an empty one, fails here for every level that got this far.
    if (!entry.firstWord || entry.firstWord->charCount() == 0)
        return false;
    // Only the first character's style decides the font size, name and color for the whole line.
    const host::TextStyle& style = entry.firstWord->charStyle(0);
    if (level.mIsFontSize
        && !InInterval(host::fixedToDouble(style.fontSize), host::fixedToDouble(level.mFontSize),
                       host::fixedToDouble(level.mFontSizeTol)))
        return false;
    if (level.mIsFontName) {
        std::string found = style.fontName;
        std::string wanted = static_cast<const char*>(level.mFontName);
        // A subset prefix is dropped only when one side has one and the other has none: found
        // "ABCDEF+Arial" then matches wanted "Arial". When both sides have a prefix they must
        // agree exactly, and a '+' at position 0 is not treated as a prefix.
        const size_t foundPlus = found.find('+');
        const size_t wantedPlus = wanted.find('+');
        if (foundPlus == std::string::npos && wantedPlus != std::string::npos && wantedPlus > 0)
            wanted = AfterPlus(wanted);
        if (foundPlus != std::string::npos && foundPlus > 0 && wantedPlus == std::string::npos)
            found = AfterPlus(found);
        if (found != wanted)
            return false;
    }
    if (level.mIsFontColor) {
        const int components = style.colorSpace == host::ColorSpaceKind::Gray  ? 1
                               : style.colorSpace == host::ColorSpaceKind::RGB ? 3
                               : style.colorSpace == host::ColorSpaceKind::CMYK ? 4
                                                                                : 0;
        // Color spaces other than gray, RGB and CMYK skip the color test instead of failing it.
        if (components > 0) {
            if (level.mFontColorSpace != static_cast<int8_t>(style.colorSpace))
                return false;
            for (int i = 0; i < components; ++i)
                if (style.color[i] != level.mFontColorValue[i])
                    return false;
        }
    }
    const std::string lowered = Lowered(entry.text);
    // The mask is a case-insensitive substring test.
    if (level.mIsMask && lowered.find(Lowered(static_cast<const char*>(level.mMask))) == std::string::npos)
        return false;
    if (level.mIsKeywordList) {
        bool found = false;
        for (const CString& keyword : level.mKeywords) {
            // Asked before the keyword is lowered: a keyword longer than
            // the text cannot be in it, however long it is.
            if (static_cast<size_t>(keyword.GetLength()) > lowered.size())
                continue;
            const std::string key = Lowered(static_cast<const char*>(keyword));
            // An empty keyword never matches.
            const size_t at = key.empty() ? std::string::npos : lowered.find(key);
            if (at == std::string::npos)
                continue;
            const size_t end = at + key.size();
            // The keyword must stand alone, bounded by the ends of the text or by a character of
            // the special set. Only its first occurrence is tried: "intro" matches "1. intro:" but
            // not "introduction".
            if ((at == 0 || IsInSpecialSet(lowered[at - 1])) && (end == lowered.size() || IsInSpecialSet(lowered[end]))) {
                found = true;
                break;
            }
        }
        // mInclude true requires one of the keywords to be present; false requires that none is.
        if (found != level.mInclude)
            return false;
    }
    return true;
}

void CHeadingsBuilder::RemoveLeadingNumbers(HeadingEntry& heading)
{
    size_t start = 0;
    // Strips any leading run of spaces, dots and digits, so "1.2.3 Scope" becomes "Scope" and "10
    // Reasons" becomes "Reasons".
    while (start < heading.text.size()
           && (heading.text[start] == ' ' || heading.text[start] == '.'
               || (heading.text[start] >= '0' && heading.text[start] <= '9')))
        ++start;
    heading.text.erase(0, start);
}

bool CHeadingsBuilder::AddLeadingNumbers(HeadingEntry& heading)
{
    // The level is clamped into the table, so a level of -1 is numbered as level 0.
    const int k = std::clamp(heading.level, 0, kLevelCount - 1);
    const int p = mLastLevel;
    if (k < p)
        std::fill(mNumbers + k + 1, std::end(mNumbers), 0);
    // Moving to a deeper level fills any skipped levels with 1. For example, after heading 2 with
    // mLastLevel 0, a level-2 heading is numbered 2.1.1.
    if (p < k) {
        for (int i = p + 1; i < k; ++i)
            mNumbers[i] = 1;
        mNumbers[k] = 0;
    }
    ++mNumbers[k];
    std::string number;
    for (int i = 0; i <= k; ++i)
        number += (i ? "." : "") + std::to_string(mNumbers[i]);
    // The number and the text are separated by one space, as in "2.1.1 Scope".
    heading.text = number + " " + heading.text;
    return true;
}
