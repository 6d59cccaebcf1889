/*
 * Caches the pages that go-to actions lead to and the action makers for them, for one document.
 * Page() acquires a page and reads its media box only the first time the page is asked for.
 * NewGoToMediaBox() goes through Page() and keeps one PageGoToActions per page, fit and zoom, then
 * calls make() on it for each action. The destructor releases every cached page, so each page
 * stays acquired for as long as this object lives.
 */
#include "Libraries/Pdf/Pdf/GoToTargets.h"

#include "Libraries/Corvale/Acrobat/HostVersion.h"

GoToTargets::GoToTargets(const host::PDDoc& doc) : mDoc(doc) {}

GoToTargets::~GoToTargets()
{
    for (auto& [number, target] : mPages)
        host::releasePage(target.page);
}

const GoToTargets::Target& GoToTargets::Page(int32_t page)
{
    auto found = mPages.find(page);
    if (found != mPages.end())
        return found->second;
    ORV_REQUIRE_HOST(host::Area::PDModel, 2, 0, "gPDModelVersion >=PDModelHFT_VERSION_2");
    Target target;
    target.page = host::acquirePage(mDoc, page);
    try {
        target.mediaBox = host::pageBox(target.page, host::PageBox::Media);
    } catch (...) {
        // Releases the page just acquired before rethrowing, so a failed box read leaves nothing
        // acquired and caches nothing.
        host::releasePage(target.page);
        throw;
    }
    return mPages.emplace(page, target).first->second;
}

host::PDAction GoToTargets::NewGoToMediaBox(int32_t page, host::ASAtom fit, host::ASFixed zoom)
{
    const auto key = std::make_tuple(page, fit, zoom);
    auto found = mMediaBoxActions.find(key);
    if (found == mMediaBoxActions.end()) {
        const Target& target = Page(page);
        found = mMediaBoxActions.try_emplace(key, mDoc, target.page, fit, target.mediaBox, zoom).first;
    }
    return found->second.make();
}
