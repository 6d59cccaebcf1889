/*
 * Groups the words of a page into lines by their top edge, asks the level criteria which level
 * each line has, and hands headings to the caller's take callback. ReadPage resets the state of
 * the page and feeds each word to AddWord, which either extends the current line or closes it
 * through AddLine. AddLine classifies the line and joins consecutive lines of a multiline level
 * into the newest pending heading. It keeps at most three headings pending and hands out the
 * oldest when a fourth arrives. HeadingNumbers builds outline numbers such as "2.1.1" from
 * per-level counters.
 */
#include "Libraries/Pdf/Headings/HeadingFinder.h"

#include <algorithm>

namespace {

host::ASFixed Abs(host::ASFixed value) { return value < 0 ? -value : value; }

} // namespace

HeadingFinder::HeadingFinder(std::vector<HeadingCriteria> levels, HeadingRules rules, bool exactTextOnly)
    : mLevels(std::move(levels)), mRules(rules), mExactTextOnly(exactTextOnly)
{
}

int HeadingFinder::LevelOf(const HeadingLine& line) const { return HeadingLevelOf(mLevels, line, mRules); }

void HeadingFinder::ReadPage(int page, const host::ASFixedMatrix& pageMatrix, const host::PageWords& words,
                             const Take& take)
{
    // mTake points at the callback only during this call. The catch clears it, together with the
    // pending queue and the line, before rethrowing.
    mTake = &take;
    mPage = page;
    mPageMatrix = pageMatrix;
    mLine = HeadingLine();
    mPreviousLineLevel = -1;
    mPending.clear();
    mWordsSeen = mWordsTurned = 0;
    try {
        for (const host::Word& word : words)
            AddWord(word);
        // Closes the last line of the page, which no following word would close.
        AddLine();
        while (!mPending.empty()) {
            HeadingLine oldest = std::move(mPending.front());
            mPending.pop_front();
            // A false answer from take stops the hand-out only here. The headings still pending
            // are then dropped.
            if (!take(std::move(oldest)))
                break;
        }
    } catch (...) {
        mPending.clear();
        mLine = HeadingLine();
        mTake = nullptr;
        throw;
    }
    mPending.clear();
    mLine = HeadingLine();
    mTake = nullptr;
}

// ---- Words into lines ----------------------------------------------------------------

void HeadingFinder::AddWord(const host::Word& word)
{
    // A word with no characters is skipped without being counted. A rotated word is counted in
    // both counters but never joins a line.
    if (word.charCount() == 0)
        return;
    ++mWordsSeen;
    if (word.rotated()) {
        ++mWordsTurned;
        return;
    }
    const host::Quad& quad = word.quad();
    const host::ASFixedPoint topLeft = host::fixedMatrixTransform(mPageMatrix, quad.topLeft);
    const host::ASFixedPoint bottomLeft = host::fixedMatrixTransform(mPageMatrix, quad.bottomLeft);
    const host::ASFixedPoint bottomRight = host::fixedMatrixTransform(mPageMatrix, quad.bottomRight);
    // A tenth of the word's height.
    const host::ASFixed threshold = Abs(topLeft.v - bottomLeft.v) / 10;

    HeadingLine alone;
    alone.rect = {topLeft.h, topLeft.v, bottomRight.h, bottomRight.v};
    alone.text = word.text();
    alone.word = &word;
    alone.page = mPage;

    // With mExactTextOnly, a word must also have, on its own, the level of the line, so a line
    // never mixes levels.
    bool continues = !mLine.text.empty() && Abs(mLine.rect.top - topLeft.v) < threshold;
    if (continues && mExactTextOnly) {
        const int level = LevelOf(alone);
        if (level < 0 || level != mLine.level)
            continues = false;
    }
    if (!continues) {
        AddLine();
        mLine = alone;
        // Without mExactTextOnly, the level stays -1 until AddLine judges the whole line.
        mLine.level = mExactTextOnly ? LevelOf(alone) : -1;
        return;
    }
    // A word that starts left of the line goes in front of the text and moves the left edge.
    if (topLeft.h < mLine.rect.left) {
        const bool space = mLine.rect.right - bottomLeft.h >= threshold;
        mLine.text = word.text() + (space ? " " : "") + mLine.text;
        mLine.rect.left = topLeft.h;
    } else {
        if (bottomLeft.h - mLine.rect.right >= threshold)
            mLine.text += ' ';
        mLine.text += word.text();
    }
    mLine.rect.right = std::max(mLine.rect.right, bottomRight.h);
    // The last word's bottom, not the lowest.
    mLine.rect.bottom = bottomRight.v;
}

// ---- Lines into headings -------------------------------------------------------------

void HeadingFinder::AddLine()
{
    // An empty line resets the previous level, so a later line cannot join across it.
    if (mLine.text.empty()) {
        mPreviousLineLevel = -1;
        mLine = HeadingLine();
        return;
    }
    const int level = LevelOf(mLine);
    mLine.level = level;
    mLine.page = mPage;
    // Numbers are removed before the empty test, so a line made only of numbering is dropped.
    if (level >= 0 && mLevels[level].leadingNumbers == static_cast<int>(LeadingNumbers::Remove))
        RemoveLeadingNumbers(mLine.text);
    if (level >= 0 && !mLine.text.empty()) {
        HeadingLine* newest = mPending.empty() ? nullptr : &mPending.back();
        // A join needs a multiline level, a newest pending heading of the same level, and a
        // previous line of that level. It widens the top, left and right edges but leaves the
        // bottom unchanged.
        if (newest && mLevels[level].multiline && newest->level == level && mPreviousLineLevel == level) {
            newest->text += ' ';
            newest->text += mLine.text;
            newest->rect.top = std::max(newest->rect.top, mLine.rect.top);
            newest->rect.left = std::min(newest->rect.left, mLine.rect.left);
            newest->rect.right = std::max(newest->rect.right, mLine.rect.right);
        } else {
            // The size is measured before the push. With three headings pending, the fourth pushes
            // the oldest out to take, whose answer is ignored here.
            const bool full = mPending.size() >= 3;
            mPending.push_back(mLine);
            if (full)
                HandOutOldest();
        }
    }
    // Also -1: a line that is no heading breaks a join.
    mPreviousLineLevel = level;
    mLine = HeadingLine();
}

void HeadingFinder::HandOutOldest()
{
    HeadingLine oldest = std::move(mPending.front());
    mPending.pop_front();
    (*mTake)(std::move(oldest));
}

// ---- Numbers -------------------------------------------------------------------------

void HeadingNumbers::Prefix(std::string& text, int level, int previousLevel)
{
    // Going deeper fills the skipped levels with 1 and restarts the new level. Going back up
    // zeroes every deeper counter. With previousLevel 0 and counters [2,0,0], level 2 gives
    // "2.1.1", and a return to level 0 then gives "3".
    level = std::clamp(level, 0, static_cast<int>(mCounters.size()) - 1);
    if (level < previousLevel) {
        std::fill(mCounters.begin() + level + 1, mCounters.end(), 0);
    } else if (level > previousLevel) {
        for (int skipped = previousLevel + 1; skipped < level; ++skipped)
            mCounters[skipped] = 1;
        mCounters[level] = 0;
    }
    ++mCounters[level];
    std::string number;
    for (int i = 0; i <= level; ++i) {
        if (i > 0)
            number += '.';
        number += std::to_string(mCounters[i]);
    }
    text = number + " " + text;
}
