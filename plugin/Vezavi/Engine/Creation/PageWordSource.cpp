/*
 * Reads page words through one word finder taken at construction. Unreadable pages are remembered
 * once each, with their reason, until TakeUnreadPages collects them.
 */
#include "Vezavi/Engine/Creation/PageWordSource.h"

#include <utility>

PageWordSource::PageWordSource(const host::PDDoc& doc) : mDoc(doc), mFinder(host::wordFinderFor(doc)) {}

int PageWordSource::PageCount() const { return mFinder->pageCount(); }

host::PageWords PageWordSource::Words(int pageIndex) const
{
    try {
        return mFinder->pageWords(pageIndex);
    } catch (const host::HostError& error) {
        // A page outside the document is not kept. Each other page is kept at most once, because
        // the set insertion fails for a repeat, and its message counts pages from 1.
        if (error.code() != host::errors::PDPageRange && mUnreadPages.insert(pageIndex).second)
            mUntold.push_back("Page " + std::to_string(pageIndex + 1) + ": " + error.what());
        throw;
    }
}

// The kept messages are handed over and the list is left empty for the next call.
std::vector<std::string> PageWordSource::TakeUnreadPages() const { return std::exchange(mUntold, {}); }
