/*
 * Brackets the pages of a document one by one through a CPDFElement that records no undo. Before
 * each page is wrapped, its Contents are read and kept, so that TakeBack can restore each page
 * last first. Pages that cannot be read are skipped.
 */
#include "Libraries/Pdf/Pdf/ContentBrackets.h"

#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "host/core.h"
#include "host/pd.h"

ContentBrackets::ContentBrackets(CPDFDoc& doc) : mDoc(doc)
{
    mElement.SetPDFDoc(&doc);
    mElement.SetUndo(false);
}

bool ContentBrackets::PutOn(const std::function<bool()>& stop)
{
    const host::PDDoc doc = mDoc;
    // With no document there is nothing to bracket, which counts as finished.
    if (doc.isNull())
        return true;
    int32_t count = 0;
    try {
        count = mDoc.GetPageCount();
    } catch (const host::HostError&) {
        return true;
    }
    for (int32_t page = 0; page < count; ++page) {
        // An early false leaves the pages done so far in mPages for TakeBack.
        if (stop && stop())
            return false;
        host::CosObj before;
        try {
            host::PDPage pdPage = host::acquirePage(doc, page);
            before = host::cosDictGet(pdPage.dict(), "Contents");
            // The page is released before WrapContents changes it.
            host::releasePage(pdPage);
        } catch (const host::HostError&) {
            continue;
        }
        // Whatever part of the brackets went on is taken back with them.
        mElement.WrapContents(page);
        mPages.emplace_back(page, before);
    }
    return true;
}

void ContentBrackets::TakeBack()
{
    for (auto page = mPages.rbegin(); page != mPages.rend(); ++page)
        mElement.UnwrapContents(page->first, page->second);
    // Cleared so that a second TakeBack does nothing.
    mPages.clear();
}
