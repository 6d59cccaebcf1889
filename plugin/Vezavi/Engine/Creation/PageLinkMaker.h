// The links made on one page in one go: the page is acquired once and each
// new link goes at the end of the page's list, which is read once for all
// of them (a page given hundreds of links stays linear); the pages their
// go-to actions lead to are read once each (Targets).
#pragma once

#include "Libraries/Pdf/Pdf/CPDFLinkAnnot.h"
#include "Libraries/Pdf/Pdf/GoToTargets.h"
#include "host/annotations.h"
#include "host/cabinet.h"
#include "host/pd.h"

class PageLinkMaker {
public:
    // Raises a host error for a page outside the document.
    PageLinkMaker(const host::PDDoc& doc, long page);
    ~PageLinkMaker();
    PageLinkMaker(const PageLinkMaker&) = delete;
    PageLinkMaker& operator=(const PageLinkMaker&) = delete;

    const host::PDDoc& Doc() const { return mDoc; }
    long Page() const { return mPageIndex; }
    // A new link over `rect`, last in the page's list, with the look the
    // settings give (NewLinkProps::SetLinkProps); no action yet.
    CPDFLinkAnnot AddLink(const host::ASFixedRect& rect, const host::ASCab& settings);
    // For CPDFAction::CreateGoTo(page, targets) of this page's links.
    GoToTargets& Targets() { return mTargets; }

private:
    host::PDDoc mDoc;
    long mPageIndex;
    host::PDPage mPage;
    host::PageAnnotAppender mAppender;
    GoToTargets mTargets;
};
