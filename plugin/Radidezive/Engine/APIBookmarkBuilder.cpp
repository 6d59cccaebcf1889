/*
 * Turns heading lines found in page text into outline bookmarks. The constructor reads the
 * settings from the cabinet, records the existing top-level bookmarks and gets a word finder. The
 * caller then runs BuildPageBookmarks for each page, which passes each heading line to
 * ProcessOneBookmark; mLastBookmark and mCurrentLevel carry the position in the tree from one page
 * to the next. Finish applies Overwrite placement. An engine destroyed without Finish rolls back
 * the top-level bookmarks it made. gEnginesAtWork counts live engines for AnyAtWork.
 */
#include "Radidezive/Engine/APIBookmarkBuilder.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "Radidezive/Engine/BookmarkOperations.h"
#include "host/actions.h"
#include "host/core.h"

namespace {

// The engines alive now.
int gEnginesAtWork = 0;

// Font sizes as the level dialog stores them; every place a keyword stands.
constexpr HeadingRules kBookmarkHeadingRules{true, true};

bool LevelsAddNumbers(const BuildSettings& settings, int level)
{
    // The level must index the levels list, and only LeadingNumbers::Add counts as adding numbers.
    return level >= 0 && level < static_cast<int>(settings.levels.size()) &&
           settings.levels[level].leadingNumbers == static_cast<int>(LeadingNumbers::Add);
}

} // namespace

CAPIBookmarkBuilder::CAPIBookmarkBuilder(const host::PDDoc& doc, const host::ASCab* cabinet)
    : mDoc(doc), mSettings(cabinet ? BuildSettings::FromCabinet(*cabinet) : BuildSettings()),
      mHeadings(mSettings.levels, kBookmarkHeadingRules, mSettings.exactTextOnly)
{
    mFitType = host::atomFromString(FitTypeName[mSettings.fitIndex]);
    ++gEnginesAtWork;
    mRoot = host::outlineRoot(mDoc);
    mLastBookmark = mRoot;
    // The children are recorded before anything is added, so Finish and PlaceBefore touch only
    // bookmarks that existed at the start.
    mPreExisting = host::bookmarkChildren(mRoot);
    try {
        mFinder = host::wordFinderFor(mDoc);
    } catch (const std::exception&) {
        mFinder.reset();
        // The failure is kept and rethrown for each page, so every page reports it.
        mNoFinder = std::current_exception();
    }
}

CAPIBookmarkBuilder::~CAPIBookmarkBuilder()
{
    try {
        // Exceptions are swallowed so the counter is decremented in every case.
        if (!mFinished)
            RollBack();
        if (!mPage.isNull())
            host::releasePage(mPage);
    } catch (const std::exception&) {
    }
    --gEnginesAtWork;
}

bool CAPIBookmarkBuilder::AnyAtWork() { return gEnginesAtWork > 0; }

void CAPIBookmarkBuilder::Finish()
{
    if (mFinished)
        return;
    // The flag is set first, so a second call does nothing.
    mFinished = true;
    // A build that found no heading changes nothing: Overwrite keeps the
    // bookmarks it would have replaced.
    if (mSettings.placement == Placement::Overwrite && mHeadingsMade > 0)
        for (const host::PDBookmark& old : mPreExisting) {
            try {
                if (host::bookmarkIsValid(old))
                    host::destroyBookmark(old);
            } catch (const std::exception&) {
            }
        }
}

void CAPIBookmarkBuilder::RollBack()
{
    // Only top-level bookmarks are tracked; destroying each one also removes the deeper bookmarks
    // under it.
    for (const host::PDBookmark& made : mMadeTopLevel)
        if (host::bookmarkIsValid(made))
            host::destroyBookmark(made);
    mMadeTopLevel.clear();
}

// ---- The page cycle -------------------------------------------------------------

bool CAPIBookmarkBuilder::BuildPageBookmarks(int page)
{
    bool whole = true;
    mPageProblem.clear();
    host::PageWords words;
    try {
        // Each page says why no word could be read, in the words of the
        // failure (memory that ran out as such).
        if (!mFinder && mNoFinder)
            std::rethrow_exception(mNoFinder);
        if (!mFinder)
            throw std::runtime_error("no words can be read from this document");
        mPage = host::acquirePage(mDoc, page);
        const host::ASFixedMatrix pageMatrix = host::pageDefaultMatrix(mPage);
        // A matrix that cannot be inverted is replaced by the zero matrix.
        if (!host::fixedMatrixInvert(pageMatrix, mInverseMatrix))
            mInverseMatrix = host::ASFixedMatrix{};
        words = mFinder->pageWords(page);
        mHeadings.ReadPage(page, pageMatrix, words,
                           [this](HeadingLine&& heading) { return ProcessOneBookmark(std::move(heading)); });
        if (mHeadings.AllWordsTurned())
            mTurnedPages.push_back(page + 1);
    } catch (const std::exception& error) {
        whole = false;
        mPageProblem = host::exceptionMessage(error);
    }
    if (!mPage.isNull())
        host::releasePage(mPage);
    // The handle is reset so that the destructor does not release the page a second time.
    mPage = host::PDPage();
    return whole;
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
    // A sibling is recorded only when it lands at the top level.
    if (host::bookmarkParent(made) == mRoot)
        mMadeTopLevel.push_back(made);
    return made;
}

void CAPIBookmarkBuilder::PlaceBefore(const host::PDBookmark& made)
{
    // Each new top-level bookmark goes just before the first pre-existing one, so the new ones
    // keep their order. With pre-existing A,B and new X then Y, the result is X,Y,A,B.
    if (mSettings.placement != Placement::Before || made.isNull() || mPreExisting.empty())
        return;
    const host::PDBookmark& firstPreExisting = mPreExisting.front();
    if (!(host::bookmarkParent(made) == mRoot) || !host::bookmarkIsValid(firstPreExisting))
        return;
    host::unlinkBookmark(made);
    host::addPrevSibling(firstPreExisting, made);
}

bool CAPIBookmarkBuilder::ProcessOneBookmark(HeadingLine&& candidate)
{
    try {
        // False means a repeated heading, which is dropped; returning true keeps the page being
        // read.
        if (!ProcessRepeatedHeadings(candidate))
            return true;
        int level = candidate.level;
        if (LevelsAddNumbers(mSettings, level))
            mNumbers.Prefix(candidate.text, level, mCurrentLevel);
        host::PDBookmark made;
        if (mCurrentLevel < level) {
            // A jump of levels is filled with "-" placeholders. From level 1, a heading at level 3
            // first gets a "-" at level 2 and is then placed under it.
            while (level > mCurrentLevel + 1) {
                mLastBookmark = MakeChild(mLastBookmark, "-");
                PlaceBefore(mLastBookmark);
                ++mCurrentLevel;
            }
            made = MakeChild(mLastBookmark, candidate.text);
        } else {
            // The cursor climbs until it reaches the heading's level, and the heading becomes a
            // sibling there.
            while (mCurrentLevel > level && !mLastBookmark.isNull()) {
                mLastBookmark = host::bookmarkParent(mLastBookmark);
                --mCurrentLevel;
            }
            if (mLastBookmark.isNull())
                mLastBookmark = mRoot;
            // Reaching the root makes the heading top-level and resets the level to 0.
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
        // The parent's open state is changed only when it differs from !collapse.
        if (!parent.isNull() && !(parent == mRoot) && host::bookmarkIsOpen(parent) == mSettings.collapse)
            host::setBookmarkOpen(parent, !mSettings.collapse);
        AttachGoTo(made, candidate.page, candidate.rect);
        // The level is stored last. Any failure is swallowed and the answer is still true, so one
        // bad heading does not stop the page.
        mCurrentLevel = level;
    } catch (const std::exception&) {
    }
    return true;
}

void CAPIBookmarkBuilder::AttachGoTo(const host::PDBookmark& made, int page, const host::ASFixedRect& rect)
{
    try {
        // The heading rectangle is mapped from page space into user space through the inverse
        // matrix and then normalized.
        const host::ASFixedRect user = host::fixedRectNormalize(host::fixedMatrixTransformRect(mInverseMatrix, rect));
        const host::PDViewDestination dest = host::createDestination(mDoc, mPage, mFitType, user, mSettings.zoom, page);
        // An invalid destination leaves the bookmark without an action.
        if (host::destinationIsValid(dest))
            host::setBookmarkAction(made, host::newGoToAction(mDoc, dest, mDoc));
    } catch (const std::exception&) {
    }
}

bool CAPIBookmarkBuilder::ProcessRepeatedHeadings(const HeadingLine& candidate) const
{
    const int level = candidate.level;
    // Only levels marked ignoreHeadings are tested; every other candidate is kept.
    if (level < 0 || level >= static_cast<int>(mSettings.levels.size()) || !mSettings.levels[level].ignoreHeadings)
        return true;
    if (mLastBookmark == mRoot)
        return true;
    try {
        host::PDBookmark latest = mLastBookmark;
        int depth = mCurrentLevel;
        // The cursor walks up to the candidate's level: from depth 3, a level-1 candidate climbs
        // two parents.
        while (level < depth && !latest.isNull()) {
            latest = host::bookmarkParent(latest);
            --depth;
        }
        if (level != depth || latest.isNull() || latest == mRoot)
            return true;
        std::string title = host::bookmarkTitle(latest);
        // The candidate is not yet numbered at this point, so the numbers on the stored title are
        // removed before comparing.
        if (LevelsAddNumbers(mSettings, level))
            RemoveLeadingNumbers(title);
        // A heading equal to the latest bookmark title at its level answers false and is dropped.
        return title != candidate.text;
    } catch (const std::exception&) {
        return true;
    }
}
