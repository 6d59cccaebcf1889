#include "SM/Engine/Merge/MergeDocuments.h"

#include <algorithm>

#include "Services/CPageRange.h"
#include "SM/Engine/USMUtils.h"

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
    for (int operation : {Accessible, Assemble, Copy})
        if (host::permissionRequest(doc, Document, operation) != host::PermissionGranted)
            return false;
    return true;
}

void CloseQuietly(const host::PDDoc& doc)
{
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

Insertion InsertPages(const host::PDDoc& target, const host::PDDoc& source, const std::vector<int>& pages)
{
    Insertion result;
    try {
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
        result.complete = unreadable.empty();
    } catch (const host::HostError&) {
        result = {};
    }
    return result;
}

} // namespace MergeDocuments
