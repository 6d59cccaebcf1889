// The host documents of a merge: opening an input and asking whether it
// may be merged, its document information, and inserting the pages a
// choice names into the merged document. The merge reaches the host's
// documents only through these.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "host/files.h"
#include "host/pd.h"

class CPageRange;

namespace MergeDocuments {

// Opens an input with repair allowed and no password. Raises the host's
// error when the file cannot be opened. This host converts no other format
// into PDF, so a path USMUtils::IsPDFFile refuses raises
// errors::NotImplemented.
host::PDDoc OpenInput(const host::ASPathName& path);

// The merge's three permission requests on the whole document (content for
// accessibility, page assembly, copying), in this order; true when every
// one is granted.
bool MayBeMerged(const host::PDDoc& doc);

// Closes the document when it is open; host errors are swallowed.
void CloseQuietly(const host::PDDoc& doc);

// An input open for one step, closed on every way out of the scope.
class OpenedInput {
public:
    explicit OpenedInput(host::PDDoc doc) : mDoc(std::move(doc)) {}
    ~OpenedInput() { CloseQuietly(mDoc); }
    OpenedInput(const OpenedInput&) = delete;
    OpenedInput& operator=(const OpenedInput&) = delete;
    const host::PDDoc& Get() const { return mDoc; }

private:
    host::PDDoc mDoc;
};

// The four document-information entries the merge carries, as the bytes
// stored in the input.
class DocumentInfo {
public:
    static constexpr std::array<const char*, 4> kKeys = {"Title", "Author", "Subject", "Keywords"};

    bool IsEmpty() const;
    // Reads every key; a key the document lacks, or one that cannot be read,
    // stays empty.
    void ReadFrom(const host::PDDoc& doc);
    // Writes the keys that are not empty; one that cannot be written is left
    // out.
    void WriteTo(const host::PDDoc& doc) const;
    void Clear();
    const std::string& Entry(size_t index) const { return mEntries[index]; }

private:
    std::array<std::string, 4> mEntries;
};

// The 0-based pages of a page choice over a document of `pageCount` pages,
// in the order they are merged: each interval in turn, a descending one
// from its first page down to its last. Pages outside the document are
// left out.
std::vector<int> PagesOf(const CPageRange& range, int pageCount);

struct Insertion {
    // At least one page went into the target.
    bool anyInserted = false;
    // Every page asked for went in: none was left out as unreadable and the
    // host did not fail.
    bool complete = false;
    // Links of the pages inserted that were left out: they led to pages not
    // merged.
    int linksLeftOut = 0;
};

// Inserts the pages after the last page of `target`, with the source's
// bookmarks and article threads leading to them (a bookmark that leads to a
// page not merged stays behind; its children take its place). A page whose object or
// content cannot be read from a damaged source is left out rather than
// merged as an empty page. A link whose go-to leads to a page not merged is
// left out, not merged as a link that leads nowhere; links between the
// pages merged stay as they are.
Insertion InsertPages(const host::PDDoc& target, const host::PDDoc& source, const std::vector<int>& pages);

// The links of the chosen pages that merging them leaves leading nowhere:
// their go-to names a page of the source that is not among `pages`, or no
// page at all. By page of the source (0-based), their positions in its
// annotation array, as host::PageFileWriter::SourceOptions takes them.
std::map<int, std::vector<int>> LinksLeadingOut(const host::PDDoc& source, const std::vector<int>& pages);
// How many links merging `pages` leaves out: each of `leadingOut` once for
// each time its page is merged.
int CountLinksLeftOut(const std::map<int, std::vector<int>>& leadingOut, const std::vector<int>& pages);

} // namespace MergeDocuments
