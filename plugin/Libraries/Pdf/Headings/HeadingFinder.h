// Finds the headings of a page: joins the page's words into lines, gives
// each line the first level whose criteria it meets, removes leading
// numbers where the level asks for it, joins consecutive lines of a level
// that asks for it, and hands each heading, oldest first, to its user. At
// most three headings wait while a page is read; the rest are handed out
// when it ends. Headings never continue from one page to the next.
//
// Its users, the bookmark builder and the contents from headings, place
// the headings in their own trees.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <vector>

#include "Libraries/Pdf/Headings/HeadingMatcher.h"
#include "host/fixed.h"
#include "host/words.h"

class HeadingFinder {
public:
    // Takes one heading; false hands out no more headings of this page.
    using Take = std::function<bool(HeadingLine&& heading)>;

    // `exactTextOnly`: a word joins a line only when it matches the line's
    // level on its own.
    HeadingFinder(std::vector<HeadingCriteria> levels, HeadingRules rules, bool exactTextOnly);

    const std::vector<HeadingCriteria>& Levels() const { return mLevels; }
    int LevelOf(const HeadingLine& line) const;

    // Reads the words of page `page` (in the word finder's order), placed on
    // the displayed page by `pageMatrix`; every heading found goes to `take`.
    void ReadPage(int page, const host::ASFixedMatrix& pageMatrix, const host::PageWords& words, const Take& take);
    // Whether the page read last had words and every one was turned (set
    // at an angle on the page as shown, a page shown turned included):
    // turned words are skipped, so no heading could be found on it.
    bool AllWordsTurned() const { return mWordsSeen > 0 && mWordsTurned == mWordsSeen; }

private:
    void AddWord(const host::Word& word);
    void AddLine();
    void HandOutOldest();

    std::vector<HeadingCriteria> mLevels;
    HeadingRules mRules;
    bool mExactTextOnly;

    const Take* mTake = nullptr;
    int mPage = -1;
    host::ASFixedMatrix mPageMatrix{};
    HeadingLine mLine;
    int mPreviousLineLevel = -1;
    std::deque<HeadingLine> mPending;
    int mWordsSeen = 0;
    int mWordsTurned = 0;
};

// The hierarchical numbers ("1.2 ") a level that adds numbers puts in
// front of its headings. The first heading at level 1 gets 1, a following
// level-2 heading 1.1, the next level-1 heading 2; a level-3 heading right
// after a level-1 heading gets 2.1.1.
class HeadingNumbers {
public:
    // Puts the number of a heading of `level` that follows one of
    // `previousLevel` (-1 for none) in front of `text`.
    void Prefix(std::string& text, int level, int previousLevel);
    void Reset() { mCounters.fill(0); }

private:
    std::array<int, 20> mCounters{};
};
