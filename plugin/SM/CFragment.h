// One output document of a split: a new document that receives a span of the
// working copy's pages, the source's information and catalog entries, an
// optional title, and is saved under its name, never over an existing file.
// The same class wraps the whole working copy once when navigation is
// fixed over it before the split; a wrapped document is never closed or
// saved here.
//
// One output goes: Create, the page map (when the engine fills it),
// AddPage, UpdateNavigationalElements, SetDocTitleFromPath, Save, Close.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/files.h"
#include "host/pd.h"

class CSplitEngine;

class CFragment {
public:
    explicit CFragment(CSplitEngine* engine);
    virtual ~CFragment() = default;
    CFragment(const CFragment&) = delete;
    CFragment& operator=(const CFragment&) = delete;

    // Forgets everything; closes nothing (it follows Close).
    void Reset();
    bool Exists() const { return mExists; }

    // A new empty output number `fragNum`; `pagesHint` sizes the page map
    // (0: the page-range default).
    bool Create(int fragNum, int pagesHint);
    // Wraps a document this fragment does not own (the working copy).
    bool Create(const host::PDDoc& document);

    // Output page `outputPage` came from working-copy page `copyPage`.
    bool AddThisPairToMapBackToOriginalPageNumArray(int outputPage, int copyPage);
    // Inserts working-copy pages firstPage (1-based) to firstPage + count - 1
    // after the output's last page. Source bookmarks come with the first
    // insertion only. A failed insertion fails the output.
    bool AddPage(int firstPage, int pageCount);

    // The navigation update of this output. What it carries now: the
    // source's information dictionary and catalog entries (and, for an
    // output, its open action). The rewriting of links, actions, named
    // destinations, bookmarks and article threads into each output is a
    // later step and joins here.
    bool UpdateNavigationalElements();
    void CopyRootStuffFromSource();
    void CopyOpenAction();

    // The file name of the path, cut at its first ".pdf", becomes the Title.
    void SetDocTitleFromPath(const host::ASPathName& path);

    // Saves under the path, or under the first free "name(n).pdf" beside it.
    // A cancelled output is never saved.
    bool Save(const host::ASPathName& path);
    // Closes an owned document and frees the page map.
    bool Close();

    const host::PDDoc& Document() const { return mDoc; }
    const std::vector<int>& PageMap() const { return mMapBackToOriginalPageNum; }
    int FragNum() const { return mFragNum; }
    bool WrapsExistingDoc() const { return mWrapsExistingDoc; }
    // The file the last successful Save wrote.
    const host::ASPathName& SavedPath() const { return mSavedPath; }

private:
    void InitialisePageMap(int size);
    // The output page an explicit destination of the source aims at, as
    // that page's dictionary; null when the page lies in another output.
    host::CosObj OutputPageForSourcePage(const host::CosObj& sourcePage) const;

    host::PDDoc mDoc;
    host::CosDoc mCosDoc;
    bool mExists = false;
    int mFragNum = 0;
    std::vector<int> mMapBackToOriginalPageNum;
    bool mPagesInserted = false;
    CSplitEngine* mEngine;
    bool mWrapsExistingDoc = false;
    host::ASPathName mSavedPath;
};
