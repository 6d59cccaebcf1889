// The bookmark builder: reads a document's pages one at a time, finds
// their headings with the levels of the build settings (HeadingFinder) and
// turns them into nested bookmarks with go-to actions.
//
// One engine serves one document. Nesting, numbering and the last made
// bookmark carry over from page to page; lines and candidates never do.
//
// The outline changes only for good: until Finish() is called the bookmarks
// that were there before stay (Overwrite removes them in Finish, and only
// when the build made at least one bookmark), and an
// engine destroyed without Finish() removes what it made, so that a build
// that fails or is cancelled midway leaves the outline as it was. Whoever
// runs the pages decides when to stop (BuildRun.h).
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/Pdf/Headings/HeadingFinder.h"
#include "Radidezive/Engine/BuildLevels.h"
#include "host/cabinet.h"
#include "host/fixed.h"
#include "host/outlines.h"
#include "host/pd.h"
#include "host/words.h"

class CAPIBookmarkBuilder {
public:
    CAPIBookmarkBuilder(const host::PDDoc& doc, const host::ASCab* cabinet);
    ~CAPIBookmarkBuilder();
    CAPIBookmarkBuilder(const CAPIBookmarkBuilder&) = delete;
    CAPIBookmarkBuilder& operator=(const CAPIBookmarkBuilder&) = delete;

    // Builds one page completely; false when a failure ended it early,
    // PageProblem then saying what it was (a page that draws more than the
    // word finder reads: which of its bounds).
    bool BuildPageBookmarks(int page);
    const std::string& PageProblem() const { return mPageProblem; }
    // Makes the build final: for Overwrite, removes the bookmarks that were
    // there before the run unless no heading was found.
    void Finish();

    const BuildSettings& Settings() const { return mSettings; }
    // Whether an engine lives, here or in a batch sequence half way
    // through: one build at a time.
    static bool AnyAtWork();
    // Headings turned into bookmarks so far (placeholders not counted).
    int HeadingsMade() const { return mHeadingsMade; }
    // The pages read so far (from 1) whose words were all turned, so that
    // no heading could be found on them (HeadingFinder::AllWordsTurned).
    const std::vector<int>& TurnedPages() const { return mTurnedPages; }

private:
    // Turns one heading into a bookmark; always true.
    bool ProcessOneBookmark(HeadingLine&& candidate);
    bool ProcessRepeatedHeadings(const HeadingLine& candidate) const;
    host::PDBookmark MakeChild(const host::PDBookmark& parent, const std::string& title);
    host::PDBookmark MakeSibling(const host::PDBookmark& sibling, const std::string& title);
    void PlaceBefore(const host::PDBookmark& made);
    // Gives `made` a go-to action to `rect` (device space) on the page read.
    void AttachGoTo(const host::PDBookmark& made, int page, const host::ASFixedRect& rect);
    void RollBack();

    host::PDDoc mDoc;
    BuildSettings mSettings;
    HeadingFinder mHeadings;
    host::ASAtom mFitType;
    std::shared_ptr<const host::WordFinder> mFinder;
    // Why no word finder could be made, for each page to say.
    std::exception_ptr mNoFinder;

    host::PDBookmark mRoot;
    host::PDBookmark mLastBookmark;
    std::vector<host::PDBookmark> mPreExisting; // first-level bookmarks before the run
    std::vector<host::PDBookmark> mMadeTopLevel;
    bool mFinished = false;

    int mCurrentLevel = -1;
    HeadingNumbers mNumbers;
    int mHeadingsMade = 0;
    std::string mPageProblem;
    std::vector<int> mTurnedPages;

    host::PDPage mPage;
    host::ASFixedMatrix mInverseMatrix{};
};
