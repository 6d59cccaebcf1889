// The heading detection engine: reads a document's pages one at a time,
// joins each page's words into lines, matches the lines against the heading
// levels of the build settings and turns the matching lines into nested
// bookmarks with go-to actions.
//
// One engine serves one document. Nesting, numbering and the last made
// bookmark carry over from page to page; lines and candidates never do.
//
// The outline changes only for good: until Finish() is called the bookmarks
// that were there before stay (Overwrite removes them in Finish, and only
// when the build made at least one bookmark), and an
// engine destroyed without Finish() removes what it made, so that a build
// that fails or is cancelled midway leaves the outline as it was.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Radidezive/BuildLevels.h"
#include "host/cabinet.h"
#include "host/fixed.h"
#include "host/outlines.h"
#include "host/pd.h"
#include "host/words.h"

// The process-wide stop flag: true while no build runs. Constructing an
// engine clears it; destroying one sets it; setting it during a run ends
// the run before its next page.
extern bool builderTerminated;

// One line of a page, and a heading waiting to become a bookmark.
struct _t_BookmarkEntryRec {
    host::ASFixedRect rect{}; // displayed-page space: top above bottom
    std::string text;         // UTF-8
    int level = -1;
    const host::Word* word = nullptr; // the line's first word
    int page = -1;
};

class CAPIBookmarkBuilder {
public:
    CAPIBookmarkBuilder(const host::PDDoc& doc, const host::ASCab* cabinet);
    ~CAPIBookmarkBuilder();
    CAPIBookmarkBuilder(const CAPIBookmarkBuilder&) = delete;
    CAPIBookmarkBuilder& operator=(const CAPIBookmarkBuilder&) = delete;

    // Builds one page completely; false when a failure ended it early.
    bool BuildPageBookmarks(int page);
    // Makes the build final: gives the new bookmarks their go-to actions and,
    // for Overwrite, removes the bookmarks that were there before the run
    // unless no heading was found.
    void Finish();

    const BuildSettings& Settings() const { return mSettings; }
    // Headings turned into bookmarks so far (placeholders not counted).
    int HeadingsMade() const { return mHeadingsMade; }

    // Matching, exposed for the level tests.
    int GetBookmarkLevel(const _t_BookmarkEntryRec& candidate) const;
    bool CompareEntry(const _t_LevelEntryRec& level, const _t_BookmarkEntryRec& candidate) const;
    static void RemoveLeadingNumbers(std::string& text);

private:
    void AddPDWordToLine(const host::Word& word);
    bool AddLineToBookmark(int level);
    bool ProcessOneBookmark();
    bool ProcessRepeatedHeadings(const _t_BookmarkEntryRec& candidate) const;
    void AddLeadingNumbers(_t_BookmarkEntryRec& candidate);
    host::PDBookmark MakeChild(const host::PDBookmark& parent, const std::string& title);
    host::PDBookmark MakeSibling(const host::PDBookmark& sibling, const std::string& title);
    void PlaceBefore(const host::PDBookmark& made);
    void AttachGoTos();
    void ClearLine();
    void RollBack();

    host::PDDoc mDoc;
    BuildSettings mSettings;
    host::ASAtom mFitType;
    std::shared_ptr<const host::WordFinder> mFinder;

    host::PDBookmark mRoot;
    host::PDBookmark mLastBookmark;
    std::vector<host::PDBookmark> mPreExisting; // first-level bookmarks before the run
    std::vector<host::PDBookmark> mMadeTopLevel;
    // Go-to actions wait until the outline is complete: making an action
    // between two outline changes would make the host re-check the whole
    // outline each time, which grows with the square of the bookmarks.
    struct PendingGoTo {
        host::PDBookmark bookmark;
        int page;
        host::ASFixedRect rect; // user space
    };
    std::vector<PendingGoTo> mPendingGoTos;
    bool mFinished = false;

    int mPreviousLineLevel = -1;
    int mCurrentLevel = -1;
    std::array<int, 20> mCounters{};
    int mHeadingsMade = 0;

    int mPageNumber = -1;
    host::PDPage mPage;
    host::ASFixedMatrix mPageMatrix{};
    host::ASFixedMatrix mInverseMatrix{};
    host::PageWords mWords;
    _t_BookmarkEntryRec mLine;
    std::deque<_t_BookmarkEntryRec> mQueue;
};
