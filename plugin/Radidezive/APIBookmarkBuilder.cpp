/*
 * Builds bookmarks from headings found in a document's page text. For each page,
 * BuildPageBookmarks reads the words and AddPDWordToLine joins words that share a top edge into a
 * line. AddLineToBookmark then matches the line against the configured levels and queues it, and
 * ProcessOneBookmark turns queued candidates into bookmarks nested by level, recording a pending
 * go-to for each. Finish attaches all go-to actions in one pass and, for Overwrite, removes the
 * bookmarks that existed before. A builder destroyed without Finish removes the top-level
 * bookmarks it made.
 */
#include "Radidezive/APIBookmarkBuilder.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "Radidezive/BookmarkOperations.h"
#include "host/actions.h"

// Set false by each constructor and true by each destructor.
bool builderTerminated = true;

namespace {

host::ASFixed Abs(host::ASFixed value) { return value < 0 ? -value : value; }

// Guards the index: a level outside the settings' list, such as -1 for an unmatched line, never
// adds numbers.
bool LevelsAddNumbers(const BuildSettings& settings, int level)
{
    return level >= 0 && level < static_cast<int>(settings.levels.size()) &&
           settings.levels[level].leadingNumbers == static_cast<int>(LeadingNumbers::Add);
}

} // namespace

CAPIBookmarkBuilder::CAPIBookmarkBuilder(const host::PDDoc& doc, const host::ASCab* cabinet)
    : mDoc(doc), mSettings(cabinet ? BuildSettings::FromCabinet(*cabinet) : BuildSettings())
{
    // The atom is used for every destination AttachGoTos creates.
    mFitType = host::atomFromString(FitTypeName[mSettings.fitIndex]);
    builderTerminated = false;
    mRoot = host::outlineRoot(mDoc);
    mLastBookmark = mRoot;
    // The root's children before anything is added: the bookmarks Overwrite removes, and the
    // anchor Before places new ones in front of.
    mPreExisting = host::bookmarkChildren(mRoot);
    // A document whose words cannot be read still gets a builder; each page then fails in
    // BuildPageBookmarks instead.
    try {
        mFinder = host::wordFinderFor(mDoc);
    } catch (const std::exception&) {
        mFinder.reset();
    }
}

CAPIBookmarkBuilder::~CAPIBookmarkBuilder()
{
    // A destructor must not throw, so failures in rollback and page release are swallowed.
    try {
        if (!mFinished)
            RollBack();
        if (!mPage.isNull())
            host::releasePage(mPage);
    } catch (const std::exception&) {
    }
    builderTerminated = true;
}

void CAPIBookmarkBuilder::Finish()
{
    // A second call does nothing. The flag also keeps the destructor from rolling back.
    if (mFinished)
        return;
    mFinished = true;
    AttachGoTos();
    // A build that found no heading changes nothing: Overwrite keeps the
    // bookmarks it would have replaced.
    if (mSettings.placement == Placement::Overwrite && mHeadingsMade > 0)
        for (const host::PDBookmark& old : mPreExisting) {
            // Each removal is tried on its own, so one failure leaves the rest to go; a bookmark
            // no longer valid is skipped.
            try {
                if (host::bookmarkIsValid(old))
                    host::destroyBookmark(old);
            } catch (const std::exception&) {
            }
        }
}

void CAPIBookmarkBuilder::RollBack()
{
    // Only bookmarks made directly under the root are recorded (see MakeChild and MakeSibling), so
    // rollback works from the top level.
    for (const host::PDBookmark& made : mMadeTopLevel)
        if (host::bookmarkIsValid(made))
            host::destroyBookmark(made);
    mMadeTopLevel.clear();
}

// ---- The page cycle -------------------------------------------------------------

bool CAPIBookmarkBuilder::BuildPageBookmarks(int page)
{
    // False when the page fails as a whole (no word finder, page not acquired). A single word that
    // throws is skipped and does not change the result.
    bool whole = true;
    mPageNumber = page;
    ClearLine();
    // Multiline joining never crosses a page: the previous line's level resets for each page.
    mPreviousLineLevel = -1;
    try {
        if (!mFinder)
            throw std::runtime_error("no words can be read from this document");
        mPage = host::acquirePage(mDoc, page);
        mPageMatrix = host::pageDefaultMatrix(mPage);
        // A singular page matrix leaves a default inverse, which later maps the destinations'
        // rectangles.
        if (!host::fixedMatrixInvert(mPageMatrix, mInverseMatrix))
            mInverseMatrix = host::ASFixedMatrix{};
        mWords = mFinder->pageWords(page);
        for (const host::Word& word : mWords) {
            try {
                AddPDWordToLine(word);
            } catch (const std::exception&) {
            }
        }
        // -1: the page's last line is matched now, since no later word will close it.
        AddLineToBookmark(-1);
        // Drains the queue, so every candidate left on this page becomes a bookmark before the
        // page ends.
        while (ProcessOneBookmark()) {
        }
    } catch (const std::exception&) {
        whole = false;
    }
    // The queue and the line hold pointers into mWords, so they are cleared before the words go,
    // even after a failure.
    mQueue.clear();
    ClearLine();
    mWords = host::PageWords();
    if (!mPage.isNull())
        host::releasePage(mPage);
    // Reset so the destructor does not release the page again.
    mPage = host::PDPage();
    return whole;
}

void CAPIBookmarkBuilder::ClearLine() { mLine = _t_BookmarkEntryRec(); }

// ---- Words into lines -------------------------------------------------------------

void CAPIBookmarkBuilder::AddPDWordToLine(const host::Word& word)
{
    // Rotated and empty words never take part in a heading.
    if (word.rotated() || word.charCount() == 0)
        return;
    const host::Quad& quad = word.quad();
    const host::ASFixedPoint topLeft = host::fixedMatrixTransform(mPageMatrix, quad.topLeft);
    const host::ASFixedPoint bottomLeft = host::fixedMatrixTransform(mPageMatrix, quad.bottomLeft);
    const host::ASFixedPoint bottomRight = host::fixedMatrixTransform(mPageMatrix, quad.bottomRight);
    // A tenth of the word's height: the tolerance both for sharing the line's top and for a gap
    // that counts as a space. A word 12 units tall gives 1.2.
    const host::ASFixed threshold = Abs(topLeft.v - bottomLeft.v) / 10;

    _t_BookmarkEntryRec alone;
    alone.rect = {topLeft.h, topLeft.v, bottomRight.h, bottomRight.v};
    alone.text = word.text();
    alone.word = &word;
    alone.page = mPageNumber;

    // The word continues the line when the line has text and the word's top lies within the
    // threshold of the line's top.
    bool continues = !mLine.text.empty() && Abs(mLine.rect.top - topLeft.v) < threshold;
    // With exactTextOnly, a word joins only when it matches, on its own, the same level as the
    // line, so text in another style starts a new line.
    if (continues && mSettings.exactTextOnly) {
        const int level = GetBookmarkLevel(alone);
        if (level < 0 || level != mLine.level)
            continues = false;
    }
    if (!continues) {
        AddLineToBookmark(-1);
        mLine = alone;
        // Without exactTextOnly, the level is found only once the line is complete.
        mLine.level = mSettings.exactTextOnly ? GetBookmarkLevel(alone) : -1;
        return;
    }
    // A word left of the line's start goes in front, for words read out of left-to-right order.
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
    // The bottom follows the latest word.
    mLine.rect.bottom = bottomRight.v;
}

bool CAPIBookmarkBuilder::AddLineToBookmark(int level)
{
    // An empty line queues nothing and breaks any multiline run.
    if (mLine.text.empty()) {
        mPreviousLineLevel = -1;
        ClearLine();
        return false;
    }
    try {
        if (level < 0)
            level = GetBookmarkLevel(mLine);
        mLine.level = level;
        mLine.page = mPageNumber;
        // Stripping may empty the text, and a line reduced to nothing is not queued.
        if (level >= 0 && mSettings.levels[level].leadingNumbers == static_cast<int>(LeadingNumbers::Remove))
            RemoveLeadingNumbers(mLine.text);
        if (level >= 0 && !mLine.text.empty()) {
            _t_BookmarkEntryRec* newest = mQueue.empty() ? nullptr : &mQueue.back();
            // A line joins the newest candidate when its level allows multiline, the candidate has
            // the same level, and the line just before was at that level too. The rectangle then
            // widens to cover both.
            if (newest && mSettings.levels[level].multiline && newest->level == level && mPreviousLineLevel == level) {
                newest->text += ' ';
                newest->text += mLine.text;
                newest->rect.top = std::max(newest->rect.top, mLine.rect.top);
                newest->rect.left = std::min(newest->rect.left, mLine.rect.left);
                newest->rect.right = std::max(newest->rect.right, mLine.rect.right);
            } else {
                // At most three candidates wait. A fourth makes the oldest into a bookmark at
                // once, while the newest stays queued so following lines can still join it.
                const bool full = mQueue.size() >= 3;
                mQueue.push_back(mLine);
                if (full)
                    ProcessOneBookmark();
            }
        }
    } catch (const std::exception&) {
        // A failure counts as no match and breaks any multiline run.
        level = -1;
    }
    mPreviousLineLevel = level;
    ClearLine();
    return true;
}

// ---- Matching ----------------------------------------------------------------------

int CAPIBookmarkBuilder::GetBookmarkLevel(const _t_BookmarkEntryRec& candidate) const
{
    try {
        // The first matching level wins, so earlier levels take precedence. -1 when none matches
        // or a comparison throws.
        for (size_t index = 0; index < mSettings.levels.size(); ++index)
            if (CompareEntry(mSettings.levels[index], candidate))
                return static_cast<int>(index);
    } catch (const std::exception&) {
    }
    return -1;
}

bool CAPIBookmarkBuilder::CompareEntry(const _t_LevelEntryRec& level, const _t_BookmarkEntryRec& candidate) const
{
    // Each test applies only when its flag is set. A level with no flag set matches any candidate
    // that has a word with characters.
    if (level.isRectLeft && !InInterval(candidate.rect.left, level.rectLeft, level.rectLeftTol))
        return false;
    if (!candidate.word || candidate.word->charCount() == 0)
        return false;
    // Style comes from the first character of the word that started the line.
    const host::TextStyle& style = candidate.word->charStyle(0);
    if (level.isFontSize && !SizesMatch(style.fontSize, level.fontSize, level.fontSizeTol))
        return false;
    if (level.isFontName && !FontNamesMatch(style.fontName, level.fontName))
        return false;
    if (level.isFontColor) {
        const LevelColor& want = level.fontColor;
        const auto& have = style.color;
        // Components compare exactly. A colour space other than gray, RGB or CMYK passes the
        // colour test; in the three listed spaces the level's space must agree, so a gray level
        // rejects an RGB word.
        switch (style.colorSpace) {
        case host::ColorSpaceKind::Gray:
            if (want.space != 0 || have[0] != want.components[0])
                return false;
            break;
        case host::ColorSpaceKind::RGB:
            if (want.space != 1 || !std::equal(have.begin(), have.begin() + 3, want.components.begin()))
                return false;
            break;
        case host::ColorSpaceKind::CMYK:
            if (want.space != 2 || have != want.components)
                return false;
            break;
        default:
            break;
        }
    }
    if (level.isMask || level.isKeywordList) {
        // Text and mask are lowered in ASCII, so the match ignores case. With include true a
        // keyword must appear; with include false none may.
        const std::string lower = LowerAscii(candidate.text);
        if (level.isMask && lower.find(LowerAscii(level.mask)) == std::string::npos)
            return false;
        if (level.isKeywordList && ContainsKeyword(lower, level.keywords) != level.include)
            return false;
    }
    return true;
}

void CAPIBookmarkBuilder::RemoveLeadingNumbers(std::string& text)
{
    // Digits, spaces and dots are stripped from the front: "2.1 Scope" becomes "Scope", and "3."
    // becomes empty.
    const size_t first = text.find_first_not_of("0123456789 .");
    text.erase(0, first == std::string::npos ? text.size() : first);
}

// ---- Candidates into bookmarks ------------------------------------------------------

host::PDBookmark CAPIBookmarkBuilder::MakeChild(const host::PDBookmark& parent, const std::string& title)
{
    host::PDBookmark made = host::addNewChild(parent, title);
    // Only children of the root are recorded for rollback.
    if (parent == mRoot)
        mMadeTopLevel.push_back(made);
    return made;
}

host::PDBookmark CAPIBookmarkBuilder::MakeSibling(const host::PDBookmark& sibling, const std::string& title)
{
    host::PDBookmark made = host::createBookmark(mDoc, title);
    host::addNextSibling(sibling, made);
    // The new bookmark's parent decides whether it is recorded.
    if (host::bookmarkParent(made) == mRoot)
        mMadeTopLevel.push_back(made);
    return made;
}

void CAPIBookmarkBuilder::PlaceBefore(const host::PDBookmark& made)
{
    // Only for Before, and only when bookmarks existed at the start. Each new top-level bookmark
    // moves to just before the first pre-existing one, so the new ones keep their order.
    if (mSettings.placement != Placement::Before || made.isNull() || mPreExisting.empty())
        return;
    const host::PDBookmark& firstPreExisting = mPreExisting.front();
    if (!(host::bookmarkParent(made) == mRoot) || !host::bookmarkIsValid(firstPreExisting))
        return;
    host::unlinkBookmark(made);
    host::addPrevSibling(firstPreExisting, made);
}

bool CAPIBookmarkBuilder::ProcessOneBookmark()
{
    if (mQueue.empty())
        return false;
    // The oldest candidate is taken first.
    _t_BookmarkEntryRec candidate = std::move(mQueue.front());
    mQueue.pop_front();
    try {
        // A repeated heading is dropped but still counts as processed, so the drain loop goes on.
        if (!ProcessRepeatedHeadings(candidate))
            return true;
        int level = candidate.level;
        if (LevelsAddNumbers(mSettings, level))
            AddLeadingNumbers(candidate);
        host::PDBookmark made;
        // Deeper than the current level: a gap of more than one level is filled with "-"
        // placeholders. From level 0, a level-2 heading makes one "-" child at level 1, then the
        // heading under it.
        if (mCurrentLevel < level) {
            while (level > mCurrentLevel + 1) {
                mLastBookmark = MakeChild(mLastBookmark, "-");
                PlaceBefore(mLastBookmark);
                ++mCurrentLevel;
            }
            made = MakeChild(mLastBookmark, candidate.text);
        } else {
            // Same level or shallower: climb to parents until the current level equals the
            // heading's, then add a sibling. Reaching the root makes a top-level bookmark at level
            // 0.
            while (mCurrentLevel > level && !mLastBookmark.isNull()) {
                mLastBookmark = host::bookmarkParent(mLastBookmark);
                --mCurrentLevel;
            }
            if (mLastBookmark.isNull())
                mLastBookmark = mRoot;
            if (mLastBookmark == mRoot) {
                made = MakeChild(mRoot, candidate.text);
                level = 0;
            } else {
                made = MakeSibling(mLastBookmark, candidate.text);
            }
        }
        mLastBookmark = made;
        ++mHeadingsMade;
        PlaceBefore(made);
        const host::PDBookmark parent = host::bookmarkParent(made);
        // The parent is opened or closed to match collapse, and only when it differs.
        if (!parent.isNull() && !(parent == mRoot) && host::bookmarkIsOpen(parent) == mSettings.collapse)
            host::setBookmarkOpen(parent, !mSettings.collapse);
        // The rectangle is mapped back through the inverse page matrix. The action itself is made
        // later, in AttachGoTos.
        mPendingGoTos.push_back({made, candidate.page,
                                 host::fixedRectNormalize(host::fixedMatrixTransformRect(mInverseMatrix, candidate.rect))});
        mCurrentLevel = level;
    } catch (const std::exception&) {
    }
    return true;
}

void CAPIBookmarkBuilder::AttachGoTos()
{
    // All actions are created first and set on their bookmarks afterwards.
    std::vector<std::pair<host::PDBookmark, host::PDAction>> made;
    made.reserve(mPendingGoTos.size());
    host::PDPage page;
    int pageNumber = -1;
    for (const PendingGoTo& pending : mPendingGoTos) {
        try {
            // Consecutive go-tos on the same page share one acquired page.
            if (pending.page != pageNumber) {
                if (!page.isNull())
                    host::releasePage(page);
                page = host::PDPage();
                pageNumber = pending.page;
                // Reset before acquiring, so a failed acquire leaves nothing to release twice.
                page = host::acquirePage(mDoc, pageNumber);
            }
            const host::PDViewDestination dest =
                host::createDestination(mDoc, page, mFitType, pending.rect, mSettings.zoom, pending.page);
            // An invalid destination leaves the bookmark without an action.
            if (host::destinationIsValid(dest))
                made.emplace_back(pending.bookmark, host::newGoToAction(mDoc, dest, mDoc));
        } catch (const std::exception&) {
        }
    }
    if (!page.isNull())
        host::releasePage(page);
    for (const auto& [bookmark, action] : made) {
        try {
            host::setBookmarkAction(bookmark, action);
        } catch (const std::exception&) {
        }
    }
    mPendingGoTos.clear();
}

bool CAPIBookmarkBuilder::ProcessRepeatedHeadings(const _t_BookmarkEntryRec& candidate) const
{
    const int level = candidate.level;
    // Only levels with ignoreHeadings drop repeats, and nothing is compared before the first
    // bookmark.
    if (level < 0 || level >= static_cast<int>(mSettings.levels.size()) || !mSettings.levels[level].ignoreHeadings)
        return true;
    if (mLastBookmark == mRoot)
        return true;
    try {
        host::PDBookmark latest = mLastBookmark;
        int depth = mCurrentLevel;
        // Climbs from the latest bookmark to the candidate's level. For example, if "Chapter 1" at
        // level 0 appears again while the latest bookmark is a level-1 child of it, the climb
        // reaches "Chapter 1" and the candidate is dropped.
        while (level < depth && !latest.isNull()) {
            latest = host::bookmarkParent(latest);
            --depth;
        }
        if (level != depth || latest.isNull() || latest == mRoot)
            return true;
        std::string title = host::bookmarkTitle(latest);
        // Titles at such a level carry numbers from AddLeadingNumbers, and the candidate is not
        // yet numbered, so the number is stripped before the comparison.
        if (LevelsAddNumbers(mSettings, level))
            RemoveLeadingNumbers(title);
        // True means the heading is made.
        return title != candidate.text;
    } catch (const std::exception&) {
        return true;
    }
}

void CAPIBookmarkBuilder::AddLeadingNumbers(_t_BookmarkEntryRec& candidate)
{
    // The level is clamped to the deepest counter kept.
    const int level = std::min(candidate.level, static_cast<int>(mCounters.size()) - 1);
    const int current = mCurrentLevel;
    // Going up clears the deeper counters. Going down more than one level sets the skipped levels
    // to 1, matching the "-" placeholders, and starts the new level at 0. With counters 2,3 at
    // level 1, a level-0 heading gives "3"; a level-2 heading after that gives "3.1.1".
    if (level < current) {
        std::fill(mCounters.begin() + level + 1, mCounters.end(), 0);
    } else if (level > current) {
        for (int skipped = current + 1; skipped < level; ++skipped)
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
    // The number goes in front with one space: "3.1.1 Scope".
    candidate.text = number + " " + candidate.text;
}
