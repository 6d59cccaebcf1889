// One output document of a split: a new document that receives a span of the
// working copy's pages and is saved under its name, never over an existing
// file.
//
// One output goes: Create, the page map, AddPage, UpdateNavigationalElements
// (information, catalog entries, named destinations, article threads,
// links and actions, each fixed against this output), the title, the page
// marks removed, the mark's information, Save (which builds the output's
// bookmarks first), Close.
//
// Navigation is fixed in every output against itself: a target page that
// lies in this output stays a destination in it, one that lies in another
// output becomes a go-to-remote naming that output's file as it is written,
// and one in no output is left as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SM/Engine/Split/SplitJob.h"
#include "SM/Engine/Split/SplitPlan.h"
#include "host/files.h"
#include "host/pd.h"

struct markStructType;

class CFragment {
public:
    // The output reads the run's plan and reports to its job; both outlive
    // it.
    CFragment(const SplitPlan& plan, SplitJob& job);
    virtual ~CFragment() = default;
    CFragment(const CFragment&) = delete;
    CFragment& operator=(const CFragment&) = delete;

    // Forgets everything; closes nothing (it follows Close).
    void Reset();
    bool Exists() const { return mExists; }

    // A new empty output number `fragNum`; `pagesHint` sizes the page map
    // (0: the page-range default).
    bool Create(int fragNum, int pagesHint);

    // Output page `outputPage` came from working-copy page `copyPage`.
    bool AddThisPairToMapBackToOriginalPageNumArray(int outputPage, int copyPage);
    // Inserts working-copy pages firstPage (1-based) to firstPage + count - 1
    // after the output's last page. A failed insertion fails the output.
    bool AddPage(int firstPage, int pageCount);

    // ---- Navigation (CFragmentNavigation.cpp) ----
    // Fixes this output's navigation when "UpdateNavigationalElements" is
    // on. False when a cancel stopped it.
    bool UpdateNavigationalElements();
    void CopyRootStuffFromSource();
    void CopyOpenAction();

    // ---- Action rules (CFragmentActions.cpp) ----
    // The rule for one action: `source` is the action as the document
    // being split holds it (or a bare destination), `output` its copy in
    // this output. When `changed` comes back true, `newAction` must take
    // the output action's place; the output action itself is never edited,
    // since copies may be shared by several links.
    void FixAction(const host::CosObj& source, const host::CosObj& output, host::CosObj* newAction, bool* changed);
    void FixGotoActionDestination(const host::CosObj& source, const host::CosObj& output, host::CosObj* newAction,
                                  bool* changed);
    void FixNamedActionDestination(const host::CosObj& source, const host::CosObj& output, host::CosObj* newAction,
                                   bool* changed);
    // The ten trigger keys of page and annotation additional actions.
    void FixAdditionalActionsDict(const host::CosObj& sourceAA, const host::CosObj& outputAA);
    void FixThisActionInAA(const host::CosObj& sourceAA, const host::CosObj& outputAA, const char* key);

    // ---- Named destinations (CFragmentDests.cpp) ----
    // The catalog /Dests entries and the /Dests name tree entries that
    // lead into this output, aimed at its pages.
    void CopyDests();
    void CopyNames();

    // ---- Article threads (CFragmentThreads.cpp) ----
    // Rebuilds the threads of the source catalog that have beads on this
    // output's pages.
    void CopyArticleThreadsFromDictToDict(const host::CosObj& sourceCatalog, const host::CosObj& outputCatalog);

    // ---- Bookmarks (CFragmentBookmarks.cpp) ----
    // Gives the output the bookmarks of the working copy that concern it,
    // their actions fixed when navigation is updated, open or closed as
    // "BookmarkState" asks.
    void FixBookmarks();

    // ---- Information, title, page marks ----
    // Title, Subject, Author and Keywords from a page mark; null: nothing.
    void SetDocInfo(const markStructType* markRecord);
    // The file name of the path, cut at its first ".pdf", becomes the Title.
    void SetDocTitleFromPath(const host::ASPathName& path);
    // Takes every page mark off the output's pages.
    void RemoveNameMarks();

    // ---- Written straight from the source (CFragmentDirect.cpp) ----
    enum class DirectOutcome { Saved, NotSaved, NotDirect };
    // Output `fragNum` of source pages firstPage to lastPage (0-based),
    // with the title and the mark's information the general way would give
    // it, written from the source's objects under the path or the first
    // free "name(n).pdf" beside it, when the options and the pages need no
    // output document (NotDirect otherwise: nothing was done). NotSaved:
    // cancelled, or failed with the failure reported.
    DirectOutcome SaveDirect(int fragNum, int firstPage, int lastPage, const host::ASPathName& path,
                             const markStructType* markRecord);
    // The file name of the path, cut at its first ".pdf": an output's title.
    static std::string TitleFromPath(const host::ASPathName& path);

    // Saves under the path, or under the first free "name(n).pdf" beside it.
    // A cancelled output is never saved.
    bool Save(const host::ASPathName& path);
    // Closes the document and frees the page map.
    bool Close();

    const host::PDDoc& Document() const { return mDoc; }
    const std::vector<int>& PageMap() const { return mMapBackToOriginalPageNum; }
    int FragNum() const { return mFragNum; }
    // The file the last successful Save wrote.
    const host::ASPathName& SavedPath() const { return mSavedPath; }

private:
    // Where a source page went, seen from this output.
    struct Target {
        enum class Kind { Nowhere, Local, Remote };
        Kind kind = Kind::Nowhere;
        // The output holding the page (1-based) and its 0-based index there.
        int fragNum = 0;
        int page = -1;
    };

    void InitialisePageMap(int size);
    // The output's information dictionary, made when it has none.
    host::CosObj InfoDict();
    // Fills mOutputPageOfSourcePage from the page map.
    void IndexSourcePages();
    Target TargetOf(int sourcePage) const;
    // The page dictionary of output page `index`.
    host::CosObj OutputPage(int index) const;
    // The file specification string of output `fragNum`'s file, relative to
    // this output's file.
    std::string RelativeFileSpecification(int fragNum) const;
    // The go-to rule once the target page is known; `sourceDestination` is
    // the destination as the source wrote it (an array or a name).
    void FixGoToTarget(const host::CosObj& sourceDestination, const host::CosObj& output, int targetPage,
                       host::CosObj* newAction, bool* changed);

    // The page walk of UpdateNavigationalElements; false on a cancel.
    bool FixPageActions();
    void FixAnnotations(const host::PDPage& sourcePage, const host::PDPage& outputPage);

    host::PDDoc mDoc;
    host::CosDoc mCosDoc;
    bool mExists = false;
    int mFragNum = 0;
    std::vector<int> mMapBackToOriginalPageNum;
    bool mPagesInserted = false;
    const SplitPlan& mPlan;
    SplitJob& mJob;
    host::ASPathName mSavedPath;
    // For each source page, its 0-based page in this output (its first,
    // when it is there twice); -1 when it is not here.
    std::vector<int> mOutputPageOfSourcePage;
    // The source page of the element being fixed: the page a named action
    // steps from; -1 for bookmarks.
    int32_t mCurrentOrigPage = 0;
    // Pages of the last walk whose annotations could not be paired with the
    // source's: they keep what the host copied.
    int mUnfixedPages = 0;
    int32_t mNumBookmarks = 0;
    int32_t mBookmarksDone = 0;
    int32_t mNumNames = 0;
    int32_t mNamesDone = 0;
};
