/*
 * Appends one content stream to a page's "Contents" so that each appended stream sits in its own q
 * ... Q group. WrappersOf finds or makes one pair of "q" and "Q" streams per page and caches it in
 * the page dictionary. WellGrouped decides whether an existing contents array is already fully
 * grouped by those same two objects. PDPageAppendContentStream checks the page, the stream and
 * "Contents", then either appends the new group to an already grouped array in place or builds a
 * fresh entry list and stores it as a new "Contents" array. Failures surface as host::HostError
 * with the header's codes.
 */
#include "Libraries/Reports/PDPGCONT.h"

#include <vector>

#include "host/core.h"

namespace {

constexpr const char* kSaveStreams = "saveStreams";

// The int code is cast to host::ErrorCode; [[noreturn]] lets callers go on without a return after
// a raise.
[[noreturn]] void Raise(int code, const char* what) { throw host::HostError(static_cast<host::ErrorCode>(code), what); }

// Groups are recognised by object identity: entries are compared with == against these two cached
// streams, so another stream that merely holds "q" does not count as an opener.
struct Wrappers {
    host::CosObj open;  // "q"
    host::CosObj close; // "Q"
};

Wrappers WrappersOf(const host::CosObj& pageDict, const host::CosDoc& cosDoc)
{
    host::CosObj cache = host::cosDictGet(pageDict, kSaveStreams);
    // A missing entry may come back as a null handle or as a Null object; both lead to a fresh
    // cache.
    if (cache.isNull() || host::cosType(cache) == host::CosType::Null) {
        cache = host::cosNewDict(cosDoc, false);
        const host::CosObj none = host::cosNewNull();
        host::cosDictPut(cache, "q", host::cosNewStream(cosDoc, "q\n", none));
        // The newline before Q keeps the operator apart from the last token of the stream before
        // it when the streams are read as one sequence.
        host::cosDictPut(cache, "Q", host::cosNewStream(cosDoc, "\nQ\n", none));
        host::cosDictPut(pageDict, kSaveStreams, cache);
    } else if (host::cosType(cache) != host::CosType::Dictionary) {
        Raise(kPageContentBadPageDict, "The page's saved streams are not a dictionary.");
    }
    Wrappers wrappers{host::cosDictGet(cache, "q"), host::cosDictGet(cache, "Q")};
    if (host::cosType(wrappers.open) != host::CosType::Stream || host::cosType(wrappers.close) != host::CosType::Stream)
        Raise(kPageContentBadPageDict, "The page's saved streams are damaged.");
    return wrappers;
}

// True when every entry stands inside a q ... Q group and every group is
// closed; raises when a group is closed twice.
bool WellGrouped(const std::vector<host::CosObj>& entries, const Wrappers& wrappers)
{
    // Example: [q, A, Q, q, B, Q] ends at depth 0 with every stream inside a group, so the result
    // is true; [A, q, B, Q] is false because A stands at depth 0; [q, A] is false because its
    // depth ends at 1; [q, Q, Q] raises.
    int depth = 0;
    bool grouped = true;
    for (const host::CosObj& entry : entries) {
        if (entry == wrappers.open)
            ++depth;
        else if (entry == wrappers.close && --depth < 0)
            Raise(kPageContentBadContents, "The page's contents close more groups than they open.");
        else if (entry != wrappers.close && depth == 0)
            grouped = false;
    }
    return grouped && depth == 0;
}

} // namespace

void PDPageAppendContentStream(const host::PDPage& page, const host::CosObj& stream)
{
    if (page.isNull() || page.dict().isNull())
        Raise(kPageContentNoDocument, "The page has no document.");
    const host::CosObj& pageDict = page.dict();
    if (host::cosType(pageDict) != host::CosType::Dictionary)
        Raise(kPageContentBadPageDict, "The page is not a dictionary.");
    if (host::cosType(stream) != host::CosType::Stream || !host::cosIsIndirect(stream))
        Raise(kPageContentNotIndirectStream, "Only an indirect stream can be appended to a page.");
    const host::CosDoc cosDoc = host::cosDocOf(page.doc());

    const host::CosObj contents = host::cosDictGet(pageDict, "Contents");
    // A "Contents" that is absent is handled like an explicit Null: the result is only the new
    // group.
    const host::CosType contentsType = contents.isNull() ? host::CosType::Null : host::cosType(contents);
    if (contentsType != host::CosType::Null && contentsType != host::CosType::Stream &&
        contentsType != host::CosType::Array)
        Raise(kPageContentBadContents, "The page's contents are neither a stream nor an array.");

    // Everything below is decided before the page is touched, so a raise
    // leaves the page as it was.
    const Wrappers wrappers = WrappersOf(pageDict, cosDoc);
    std::vector<host::CosObj> entries;
    if (contentsType == host::CosType::Stream) {
        entries = {wrappers.open, contents, wrappers.close};
    } else if (contentsType == host::CosType::Array) {
        const int count = host::cosArrayLength(contents);
        std::vector<host::CosObj> old;
        old.reserve(count);
        for (int i = 0; i < count; ++i)
            old.push_back(host::cosArrayGet(contents, i));
        // The fast path keeps the existing array object and appends q, stream, Q at its end,
        // inserting each at the current length.
        if (!old.empty() && old.front() == wrappers.open && WellGrouped(old, wrappers)) {
            // The usual case: every stream already in its group; the new
            // group goes at the end of the same array.
            try {
                for (const host::CosObj& entry : {wrappers.open, stream, wrappers.close})
                    host::cosArrayInsert(contents, host::cosArrayLength(contents), entry);
            } catch (const std::exception& error) {
                Raise(kPageContentStoreFailed, host::exceptionMessage(error).c_str());
            }
            return;
        }
        // The array opens with q but is not well grouped, so it is rebuilt. Example: [q, A, Q, B,
        // q, C] gives q A Q, then q B Q for the stray B, then q C, and one Q for the group left
        // open, so [q, A, Q, q, B, Q, q, C, Q].
        if (!old.empty() && old.front() == wrappers.open) {
            // Already wrapped once: keep its groups, wrap strays, close what
            // was left open.
            int depth = 0;
            for (const host::CosObj& entry : old) {
                if (entry == wrappers.open) {
                    ++depth;
                    entries.push_back(entry);
                } else if (entry == wrappers.close) {
                    if (--depth < 0)
                        Raise(kPageContentBadContents, "The page's contents close more groups than they open.");
                    entries.push_back(entry);
                } else if (depth == 0) {
                    entries.insert(entries.end(), {wrappers.open, entry, wrappers.close});
                } else {
                    entries.push_back(entry);
                }
            }
            entries.insert(entries.end(), depth, wrappers.close);
        } else if (!old.empty()) {
            entries.push_back(wrappers.open);
            entries.insert(entries.end(), old.begin(), old.end());
            entries.push_back(wrappers.close);
        }
    }
    // Every path that reaches here ends with the new group, whatever came before it.
    entries.insert(entries.end(), {wrappers.open, stream, wrappers.close});

    try {
        // The new array replaces "Contents" only after all its entries are inserted; any
        // std::exception becomes kPageContentStoreFailed.
        const host::CosObj array = host::cosNewArray(cosDoc, false, static_cast<int>(entries.size()));
        for (size_t i = 0; i < entries.size(); ++i)
            host::cosArrayInsert(array, static_cast<int>(i), entries[i]);
        host::cosDictPut(pageDict, "Contents", array);
    } catch (const std::exception& error) {
        Raise(kPageContentStoreFailed, host::exceptionMessage(error).c_str());
    }
}
