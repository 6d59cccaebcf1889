/*
 * Wraps the host calls a merge makes on documents. Inputs open with repair allowed and pass three
 * permission checks, document information travels in a fixed array of four entries, and PagesOf
 * turns a page choice into 0-based indices that InsertPages appends to the target. Links leading
 * outside the merged pages are either found beforehand (LinksLeadingOut, CountLinksLeftOut) or
 * removed from the target afterwards.
 */
#include "SM/Engine/Merge/MergeDocuments.h"

#include <algorithm>
#include <set>

#include "Services/CPageRange.h"
#include "SM/Engine/USMUtils.h"
#include "host/actions.h"
#include "host/annotations.h"

namespace MergeDocuments {

host::PDDoc OpenInput(const host::ASPathName& path)
{
    if (!USMUtils::IsPDFFile(path))
        host::raise(host::errors::NotImplemented, "no conversion of " + path.path() + " into PDF");
    host::OpenOptions options;
    options.allowRepair = true;
    return host::openDocument(path, options);
}

bool MayBeMerged(const host::PDDoc& doc)
{
    using namespace host::permissionrequest;
    // Stops at the first request not granted; later requests are not made.
    for (int operation : {Accessible, Assemble, Copy})
        if (host::permissionRequest(doc, Document, operation) != host::PermissionGranted)
            return false;
    return true;
}

void CloseQuietly(const host::PDDoc& doc)
{
    // Host errors are swallowed, so OpenedInput's destructor can call this without throwing.
    try {
        if (!doc.isNull())
            host::closeDocument(doc);
    } catch (const host::HostError&) {
    }
}

bool DocumentInfo::IsEmpty() const
{
    for (const std::string& entry : mEntries)
        if (!entry.empty())
            return false;
    return true;
}

void DocumentInfo::ReadFrom(const host::PDDoc& doc)
{
    for (size_t index = 0; index < kKeys.size(); ++index) {
        // Each key has its own try, so one unreadable entry clears only itself.
        try {
            mEntries[index] = host::infoEntry(doc, kKeys[index]);
        } catch (const host::HostError&) {
            mEntries[index].clear();
        }
    }
}

void DocumentInfo::WriteTo(const host::PDDoc& doc) const
{
    for (size_t index = 0; index < kKeys.size(); ++index) {
        // An empty entry is skipped, so the target keeps any value it already had for that key.
        if (mEntries[index].empty())
            continue;
        try {
            host::setInfoEntry(doc, kKeys[index], mEntries[index]);
        } catch (const host::HostError&) {
        }
    }
}

void DocumentInfo::Clear()
{
    for (std::string& entry : mEntries)
        entry.clear();
}

std::vector<int> PagesOf(const CPageRange& range, int pageCount)
{
    std::vector<int> pages;
    // Takes 1-based pages, drops those outside 1..pageCount and stores the rest 0-based, repeats
    // included. In a 5-page document, interval 7-3 yields 7, 6, 5, 4, 3; 7 and 6 are dropped,
    // leaving indices 4, 3, 2.
    auto add = [&](int page) {
        if (page >= 1 && page <= pageCount)
            pages.push_back(page - 1);
    };
    for (int index = 0; index < range.GetTotalIntervals(); ++index) {
        const CInterval* interval = range.GetInterval(index);
        const int from = interval->GetFrom();
        const int to = interval->GetTo();
        if (to >= from)
            for (int page = from; page <= to; ++page)
                add(page);
        else
            for (int page = from; page >= to; --page)
                add(page);
    }
    return pages;
}

namespace {

// Whether the annotation is a link whose go-to leads to no page of `doc`,
// or to a page `kept` refuses.
template <typename Kept>
bool LinkLeadsOut(const host::PDAnnot& annot, const host::PDDoc& doc, Kept kept)
{
    if (!host::annotIsValid(annot) || host::annotSubtype(annot) != host::atomFromString("Link"))
        return false;
    const int page = host::goToPage(host::linkAction(annot), doc);
    // GoToNoPage always counts as leading out; any other negative answer never does.
    return page == host::GoToNoPage || (page >= 0 && !kept(page));
}

// Takes out of the target's pages from `firstPage` on the links whose
// go-to leads to no page of it (the insertion made the page they named
// null); answers how many.
int RemoveLinksToNoPage(const host::PDDoc& target, int firstPage)
{
    int removed = 0;
    const int count = host::pageCount(target);
    for (int index = firstPage; index < count; ++index) {
        host::PDPage page = host::acquirePage(target, index);
        // Walks from the last annotation down, so a removal does not shift the indices still to be
        // visited.
        for (int at = host::annotCount(page) - 1; at >= 0; --at)
            if (LinkLeadsOut(host::annotAt(page, at), target, [](int) { return true; })) {
                host::removeAnnot(page, at);
                ++removed;
            }
        host::releasePage(page);
    }
    return removed;
}

} // namespace

std::map<int, std::vector<int>> LinksLeadingOut(const host::PDDoc& source, const std::vector<int>& pages)
{
    // The set drops duplicates and sorts, so each source page is scanned once even when it is
    // merged twice.
    const std::set<int> chosen(pages.begin(), pages.end());
    const auto kept = [&chosen](int page) { return chosen.count(page) > 0; };
    std::map<int, std::vector<int>> leadingOut;
    for (int index : chosen) {
        host::PDPage page = host::acquirePage(source, index);
        const int count = host::annotCount(page);
        for (int at = 0; at < count; ++at)
            if (LinkLeadsOut(host::annotAt(page, at), source, kept))
                leadingOut[index].push_back(at);
        host::releasePage(page);
    }
    return leadingOut;
}

int CountLinksLeftOut(const std::map<int, std::vector<int>>& leadingOut, const std::vector<int>& pages)
{
    int count = 0;
    // Walks the merge list with its duplicates, so a page merged twice counts its links twice.
    for (int page : pages)
        if (const auto found = leadingOut.find(page); found != leadingOut.end())
            count += static_cast<int>(found->second.size());
    return count;
}

Insertion InsertPages(const host::PDDoc& target, const host::PDDoc& source, const std::vector<int>& pages)
{
    Insertion result;
    int firstNew = 0;
    try {
        // Taken before insertion: the new pages start at this index.
        firstNew = host::pageCount(target);
        const std::vector<int> unreadable = host::unreadablePages(source, pages);
        std::vector<int> readable;
        readable.reserve(pages.size());
        for (int page : pages)
            if (std::find(unreadable.begin(), unreadable.end(), page) == unreadable.end())
                readable.push_back(page);
        if (!readable.empty())
            host::insertPageList(target, host::AfterLastPage, source, readable,
                                 host::insertflags::Bookmarks | host::insertflags::OnlyBookmarksOfInsertedPages
                                     | host::insertflags::Threads | host::insertflags::NamedDestinations);
        result.anyInserted = !readable.empty();
        // False whenever any requested page was unreadable, even if others went in.
        result.complete = unreadable.empty();
    } catch (const host::HostError&) {
        // Any host failure here answers all-false, with linksLeftOut 0.
        return {};
    }
    try {
        // A separate try keeps the insertion's result if link removal fails; only pages from
        // firstNew on are scanned, so the target's earlier links are untouched.
        if (result.anyInserted)
            result.linksLeftOut = RemoveLinksToNoPage(target, firstNew);
    } catch (const host::HostError&) {
        // A page whose annotations cannot be read keeps them as inserted.
    }
    return result;
}

} // namespace MergeDocuments
