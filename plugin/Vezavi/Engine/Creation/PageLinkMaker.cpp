/*
 * Holds one page of a document acquired for the object's whole lifetime and releases it on
 * destruction. AddLink appends a Link annotation over a rectangle through the page's appender and
 * gives it the settings' look.
 */
#include "Vezavi/Engine/Creation/PageLinkMaker.h"

#include "Vezavi/Engine/Creation/NewLinkProps.h"

PageLinkMaker::PageLinkMaker(const host::PDDoc& doc, long page)
    : mDoc(doc), mPageIndex(page), mPage(host::acquirePage(doc, static_cast<int>(page))), mAppender(mPage), mTargets(doc)
{
}

PageLinkMaker::~PageLinkMaker()
{
    host::releasePage(mPage);
}

CPDFLinkAnnot PageLinkMaker::AddLink(const host::ASFixedRect& rect, const host::ASCab& settings)
{
    static const host::ASAtom linkType = host::atomFromString("Link");
    CPDFLinkAnnot link(mAppender.appendNew(linkType, rect));
    NewLinkProps::SetLinkProps(link, settings);
    return link;
}
