#include "poppler/document_snapshot.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "cos/doc_state.h"
#include "pagereader/page_reader.h"
#include "poppler/pages_as_drawn.h"

namespace host {

namespace {

struct CachedSnapshot {
    std::weak_ptr<detail::DocState> state;
    uint64_t changeCount = 0;
    DocumentSnapshot snapshot;                    // made on first use
    std::shared_ptr<const PageRenderer> renderer; // made on first use, from bytes of its own
};

std::mutex& cacheMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<CachedSnapshot>& cache()
{
    static std::vector<CachedSnapshot> entries;
    return entries;
}

// The cache entry of `doc`, emptied when the document changed since. Call
// with the cache locked.
CachedSnapshot& currentEntry(const PDDoc& doc, uint64_t changeCount)
{
    std::vector<CachedSnapshot>& entries = cache();
    // Documents gone or closed free their snapshots here.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const CachedSnapshot& entry) {
                                     const auto state = entry.state.lock();
                                     return !state || !state->qpdf;
                                 }),
                  entries.end());
    auto found = std::find_if(entries.begin(), entries.end(),
                              [&](const CachedSnapshot& entry) { return entry.state.lock() == doc.state(); });
    if (found != entries.end() && found->changeCount == changeCount)
        return *found;
    if (found == entries.end())
        found = entries.insert(entries.end(), CachedSnapshot{doc.state(), changeCount, {}, {}});
    found->changeCount = changeCount;
    found->snapshot = {};
    found->renderer.reset();
    return *found;
}

} // namespace

DocumentSnapshot currentSnapshot(const PDDoc& doc)
{
    const uint64_t changeCount = documentChangeCount(doc); // raises for a closed document
    const std::lock_guard<std::mutex> lock(cacheMutex());
    CachedSnapshot& entry = currentEntry(doc, changeCount);
    // Made on first use: the page images of a window need only the renderer.
    if (!entry.snapshot.document) {
        DocumentSnapshot snapshot;
        snapshot.document = pagereader::reader().openDocument(std::make_shared<const std::string>(pagesAsDrawn(doc)));
        snapshot.words = std::make_shared<const WordFinder>(snapshot.document);
        entry.snapshot = snapshot;
    }
    return entry.snapshot;
}

std::shared_ptr<const PageRenderer> currentRenderer(const PDDoc& doc)
{
    const uint64_t changeCount = documentChangeCount(doc); // raises for a closed document
    const std::lock_guard<std::mutex> lock(cacheMutex());
    CachedSnapshot& entry = currentEntry(doc, changeCount);
    // Pages are shown with their annotations and form fields: the renderer
    // reads the whole document.
    if (!entry.renderer)
        entry.renderer = std::make_shared<const PageRenderer>(std::make_shared<const std::string>(saveDocumentToMemory(doc, saveflags::Full | saveflags::ReadInProcess)));
    return entry.renderer;
}

} // namespace host
