/*
 * Builds one output document of a split and carries it from creation to saving. Create either
 * makes an empty document with a page map sized from a hint, or wraps an existing document with a
 * map over its own pages. AddPage then appends spans of the engine's temp document.
 * UpdateNavigationalElements copies the source's information dictionary and catalog entries,
 * SetDocTitleFromPath sets the Title, Save writes under a free name and Close releases an owned
 * document. Each step reads options, page tables, progress and cancel from the CSplitEngine given
 * at construction and reports failures through it.
 */
#include "SM/CFragment.h"

#include <cstdio>

#include "SM/CSplitEngine.h"
#include "SM/SplitOutputFiles.h"
#include "SM/SplitParams.h"
#include "SM/USMUtils.h"
#include "host/cos.h"

namespace {

// Page maps of a page-range output start at this size; others at the page
// count they expect plus this margin.
constexpr int kDefaultMapSize = 2000;
constexpr int kMapMargin = 5;

// The source document's information dictionary is copied into one of the
// output's own; a new document has none until an entry is set.
host::CosObj InfoDictOf(const host::PDDoc& doc)
{
    // When the document has no dictionary yet, setting Title makes one exist; the second call
    // leaves Title empty before the dictionary is read again.
    host::CosObj info = host::documentInfoDict(doc);
    if (info.isNull()) {
        host::setInfoEntry(doc, "Title", "-");
        host::setInfoEntry(doc, "Title", "");
        info = host::documentInfoDict(doc);
    }
    return info;
}

// The page an open action (or a bare destination) aims at; null for
// actions that go elsewhere or name their destination.
host::CosObj DestinationPage(const host::CosObj& openAction)
{
    // A bare array is taken as the destination itself, while a dictionary counts only as a GoTo
    // action whose D entry is the destination. Only a page dictionary as the array's first element
    // is returned, so a destination that gives its page as a number yields null.
    host::CosObj destination = openAction;
    if (host::cosType(openAction) == host::CosType::Dictionary) {
        if (!USMUtils::CosNameEqualCharStr(host::cosDictGet(openAction, "S"), "GoTo"))
            return {};
        destination = host::cosDictGet(openAction, "D");
    }
    if (host::cosType(destination) != host::CosType::Array)
        return {};
    const host::CosObj page = host::cosArrayGet(destination, 0);
    return host::cosType(page) == host::CosType::Dictionary ? page : host::CosObj();
}

} // namespace

CFragment::CFragment(CSplitEngine* engine) : mEngine(engine) { Reset(); }

void CFragment::Reset()
{
    mDoc = {};
    mCosDoc = {};
    mExists = false;
    mMapBackToOriginalPageNum.clear();
    mFragNum = 0;
    mPagesInserted = false;
}

void CFragment::InitialisePageMap(int size)
{
    // Each entry starts mapped to its own index, page i to i, until
    // AddThisPairToMapBackToOriginalPageNumArray replaces it.
    mMapBackToOriginalPageNum.resize(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
        mMapBackToOriginalPageNum[static_cast<size_t>(i)] = i;
}

bool CFragment::Create(int fragNum, int pagesHint)
{
    mFragNum = fragNum;
    mExists = false;
    mPagesInserted = false;
    mEngine->ProgMonSetTask("Starting new file", false);
    try {
        mDoc = host::createDocument();
        mCosDoc = host::cosDocOf(mDoc);
        // A hint of 0 gives 2000 entries; a hint of 10 gives 15, indices 0 to 14.
        InitialisePageMap(pagesHint == 0 ? kDefaultMapSize : pagesHint + kMapMargin);
    } catch (const host::HostError& error) {
        // mExists stays false, so Exists tells the caller that no document was made.
        mEngine->ReportFailure(std::string("A new file could not be made: ") + error.what());
        return false;
    }
    mExists = true;
    return true;
}

bool CFragment::Create(const host::PDDoc& document)
{
    mExists = false;
    if (document.isNull())
        return false;
    // The wrapped document counts as output 1, and mWrapsExistingDoc keeps Close from closing it
    // and makes OutputPageForSourcePage use page indices directly.
    mFragNum = 1;
    mWrapsExistingDoc = true;
    mEngine->ProgMonSetTask("Preparing split file", false);
    try {
        mDoc = document;
        mCosDoc = host::cosDocOf(document);
        InitialisePageMap(host::pageCount(document));
    } catch (const host::HostError&) {
        return false;
    }
    mExists = true;
    return true;
}

bool CFragment::AddThisPairToMapBackToOriginalPageNumArray(int outputPage, int copyPage)
{
    if (outputPage < 0)
        return false;
    if (outputPage >= static_cast<int>(mMapBackToOriginalPageNum.size()))
        mMapBackToOriginalPageNum.resize(static_cast<size_t>(outputPage) + 2050, -1);
    mMapBackToOriginalPageNum[static_cast<size_t>(outputPage)] = copyPage;
    return true;
}

bool CFragment::AddPage(int firstPage, int pageCount)
{
    // A cancelled run adds nothing and answers true; a later Save sees the cancel through
    // CheckForCancel and writes nothing.
    if (mEngine->DoCancel())
        return true;
    mEngine->ProgMonSetTask("Adding pages to file", false);
    const int numPages = mEngine->mNumPages;
    // firstPage is 1-based against the engine's page count: with 12 pages, firstPage 12 and
    // pageCount 1 give lastPage 12 and pass, while pageCount 2 gives 13 and fails.
    if (firstPage < 1 || firstPage > numPages) {
        mEngine->ReportFailure("Source page is out of range. Splitting will now cancel.");
        return false;
    }
    const int lastPage = firstPage + pageCount - 1;
    if (lastPage < 0 || lastPage > numPages) {
        mEngine->ReportFailure(" page is out of range. Splitting will now cancel.");
        return false;
    }
    // A zero count passes the checks above with lastPage at firstPage - 1 (firstPage 5 gives 4)
    // and inserts nothing.
    if (pageCount <= 0)
        return true;

    // Threads always come along; bookmarks only on this output's first call, unless the run
    // removes all bookmarks. mPagesInserted is set before inserting, so no later call asks for
    // bookmarks again.
    uint32_t flags = host::insertflags::Threads;
    if (!mPagesInserted && mEngine->mBookmarkState != SplitParams::kBookmarksRemoveAll)
        flags |= host::insertflags::Bookmarks;
    mPagesInserted = true;
    try {
        if (mEngine->mPageByPageCopy) {
            for (int page = firstPage; page <= lastPage; ++page) {
                // insertPages takes a 0-based start, hence page - 1, and each page goes after the
                // current last page, so source order is kept; only the first page carries the
                // bookmarks flag.
                host::insertPages(mDoc, host::AfterLastPage, mEngine->mTempDoc, page - 1, 1, flags);
                flags &= ~host::insertflags::Bookmarks;
            }
        } else {
            host::insertPages(mDoc, host::AfterLastPage, mEngine->mTempDoc, firstPage - 1, pageCount, flags);
        }
    } catch (const host::HostError& error) {
        // An output missing pages must not be saved as if it were whole.
        mEngine->ReportFailure(std::string("Pages could not be added to the file: ") + error.what());
        return false;
    }
    return true;
}

bool CFragment::UpdateNavigationalElements()
{
    if (mEngine->DoCancel())
        return true;
    mEngine->ProgMonSetTask("Updating UI", false);
    if (!mEngine->mUpdateNavigationalElements)
        return true;
    try {
        // An output without pages, or an empty source, returns here, which also skips the catalog
        // copy below.
        if (host::pageCount(mDoc) == 0 || mEngine->mNumPages == 0)
            return true;
        mEngine->ProgMonSetTask("Copying info dictionary", true);
        // A source without an information dictionary leaves the output's untouched; otherwise
        // InfoDictOf gives the output one to copy into.
        const host::CosObj sourceInfo = host::documentInfoDict(mEngine->mSourceDoc);
        if (!sourceInfo.isNull())
            USMUtils::CopyDictContentsIntoDict(sourceInfo, InfoDictOf(mDoc));
    } catch (const host::HostError&) {
        // The information entries are a courtesy; the output stays usable.
    }
    // This runs even when the information copy threw, since that error is swallowed above.
    CopyRootStuffFromSource();
    mEngine->ProgMonSetTask("Fixing named dests", true);
    return true;
}

void CFragment::CopyRootStuffFromSource()
{
    mEngine->ProgMonSetTask("Copying root data", true);
    try {
        const host::CosObj sourceCatalog = host::documentCatalog(mEngine->mSourceDoc);
        const host::CosObj catalog = host::documentCatalog(mDoc);
        // Nothing is copied unless both catalogs are dictionaries.
        if (!USMUtils::CosObjIsThisType(sourceCatalog, host::CosType::Dictionary) ||
            !USMUtils::CosObjIsThisType(catalog, host::CosType::Dictionary))
            return;
        // PageLayout and PageMode are copied whenever this runs; the open action, URI and viewer
        // preferences only when navigation is updated.
        USMUtils::CopySubDictToDict("PageLayout", sourceCatalog, catalog);
        USMUtils::CopySubDictToDict("PageMode", sourceCatalog, catalog);
        if (mEngine->mUpdateNavigationalElements) {
            CopyOpenAction();
            USMUtils::CopySubDictToDict("URI", sourceCatalog, catalog);
            USMUtils::CopySubDictToDict("ViewerPreferences", sourceCatalog, catalog);
        }
    } catch (const host::HostError&) {
    }
}

host::CosObj CFragment::OutputPageForSourcePage(const host::CosObj& sourcePage) const
{
    // The source page's 0-based index, negative when the dictionary is not a page of the source.
    const int sourceIndex = host::pageNumberOfDict(mEngine->mSourceDoc, sourcePage);
    if (sourceIndex < 0)
        return {};
    // A wrapped document is the working copy, so a source page keeps its index there.
    if (mWrapsExistingDoc)
        return host::acquirePage(mDoc, sourceIndex).dict();
    const auto index = static_cast<size_t>(sourceIndex);
    // Otherwise the engine's tables decide. With 10 pages per file, source page 23 sits in output
    // 3 at position 3, so only output 3 answers, with its fourth page, and only if it holds at
    // least four pages.
    if (index >= mEngine->mPagesIntoWhichFrag.size() || mEngine->mPagesIntoWhichFrag[index] != mFragNum)
        return {};
    const int outputIndex = mEngine->mPageInFrag[index];
    if (outputIndex < 0 || outputIndex >= host::pageCount(mDoc))
        return {};
    return host::acquirePage(mDoc, outputIndex).dict();
}

void CFragment::CopyOpenAction()
{
    try {
        const host::CosObj openAction = host::cosDictGet(host::documentCatalog(mEngine->mSourceDoc), "OpenAction");
        if (openAction.isNull())
            return;
        // The open action aims at a page of the document being split: in this
        // output it must aim at that page's copy, and an output that does not
        // hold the page gets no open action (never a copy of the source page).
        host::CosPageMap pages;
        // Actions without an explicit page, such as ones that name their destination, are copied
        // with an empty page map.
        const host::CosObj sourcePage = DestinationPage(openAction);
        if (!sourcePage.isNull()) {
            const host::CosObj outputPage = OutputPageForSourcePage(sourcePage);
            // The page lies in another output, so this one keeps no open action.
            if (outputPage.isNull())
                return;
            pages.add(sourcePage, outputPage);
        }
        // The copy goes into this output's CosDoc, and the page map swaps the source page for its
        // copy.
        host::cosDictPut(host::documentCatalog(mDoc), "OpenAction", host::cosCopyObject(openAction, mCosDoc, pages));
    } catch (const host::HostError&) {
        // The output keeps no open action.
    }
}

void CFragment::SetDocTitleFromPath(const host::ASPathName& path)
{
    if (path.isNull())
        return;
    // "Report.pdf" gives the Title "Report". The cut is at the first ".pdf" anywhere in the name
    // and is case-sensitive, so "a.pdf.pdf" gives "a" and "B.PDF" stays whole.
    std::string title = path.fileName();
    const size_t extension = title.find(".pdf");
    if (extension != std::string::npos)
        title.resize(extension);
    try {
        host::setInfoText(mDoc, "Title", title);
    } catch (const host::HostError&) {
    }
}

bool CFragment::Save(const host::ASPathName& path)
{
    // Cancel is checked first, so a cancelled output is never written, even when it has no
    // document.
    if (mEngine->CheckForCancel())
        return false;
    mEngine->ProgMonSetTask("Saving file", false);
    // A full save that drops unreferenced objects, linearized when fast web view is chosen.
    uint32_t flags = host::saveflags::Full | host::saveflags::RemoveUnreferenced;
    if (mEngine->mFastWebView)
        flags |= host::saveflags::Linearized;
    // With no document there is nothing to write; the call succeeds and mSavedPath is left as it
    // was.
    if (mDoc.isNull())
        return true;
    if (path.isNull()) {
        mEngine->ReportFailure("The split file has no name.");
        return false;
    }
    // The output only ever gets a name no entry has, so that a file that
    // appeared since the names were chosen is never replaced: it takes the
    // next free name.
    std::string name;
    try {
        // Each pass asks FreeFileName again, which consults EntryExists, so a save refused under
        // one name is retried under the next free one; otherwise only a thrown error leaves the
        // loop.
        do {
            name = SplitOutputFiles::FreeFileName(path.path(), SplitOutputFiles::EntryExists);
        } while (!host::saveDocumentAsNewFile(mDoc, host::ASPathName(name), flags, host::SaveMode::SaveAs));
    } catch (const host::HostError& error) {
        mEngine->ReportFailure("The file " + name + " could not be saved: " + error.what());
        return false;
    }
    // mSavedPath holds the name actually written, which can differ from path.
    mSavedPath = host::ASPathName(name);
    return true;
}

bool CFragment::Close()
{
    mEngine->ProgMonSetTask("Done with file", false);
    // A wrapped document belongs to its caller and is neither closed nor forgotten here.
    if (!mDoc.isNull() && !mWrapsExistingDoc) {
        try {
            // A failure to close is ignored; the references are dropped either way.
            host::closeDocument(mDoc);
        } catch (const host::HostError&) {
        }
        mDoc = {};
        mCosDoc = {};
    }
    mMapBackToOriginalPageNum.clear();
    // shrink_to_fit gives back the memory that clear alone keeps.
    mMapBackToOriginalPageNum.shrink_to_fit();
    mExists = false;
    return true;
}
