// The shared document state and the registry that finds it from a qpdf
// object.
#include "cos/doc_state.h"

#include <unistd.h>

#include <mutex>
#include <unordered_map>

#include "host/cos.h"
#include "host/pd.h"

namespace host::detail {
namespace {

// A function-local static is built on first use, so no static-initialisation order matters. The
// one mutex guards the registry across threads.
std::mutex& registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Maps each open QPDF to its DocState by raw pointer. The constructor adds the entry and close
// removes it, so stateOf finds a state only between those two calls.
std::unordered_map<const QPDF*, DocState*>& registry()
{
    static std::unordered_map<const QPDF*, DocState*> documents;
    return documents;
}

} // namespace

DocState::DocState(std::shared_ptr<QPDF> document) : qpdf(std::move(document))
{
    // Registers under the lock, so stateOf on another thread sees either no entry or a fully
    // stored pointer.
    std::lock_guard lock(registryMutex());
    registry()[qpdf.get()] = this;
}

DocState::~DocState()
{
    close();
}

void DocState::close()
{
    // A second call returns here, so close is harmless from both an explicit close and the
    // destructor.
    if (!qpdf)
        return;
    {
        // The registry entry goes first, so stateOf stops handing out this state before its slots
        // are emptied.
        std::lock_guard lock(registryMutex());
        registry().erase(qpdf.get());
    }
    insertSessions.clear();
    fieldIndex.reset();
    outline = OutlineState();
    pdeCopies.reset();
    pdeFonts.reset();
    fallbackFonts.reset();
    keptLayers.reset();
    copiedStreamBytes.reset();
    copiedScalars.reset();
    observers.clear();
    viewerListener = nullptr;
    forgetSourceFile();
    // qpdf is released last, after every slot that may hold handles into it is gone.
    qpdf.reset();
}

void DocState::forgetSourceFile()
{
    // A negative descriptor means no source file is held open.
    if (sourceFile.descriptor >= 0)
        ::close(sourceFile.descriptor);
    sourceFile = SourceFile();
}

// For each stream in another document that still reads its data from this file, that document is
// looked up through its weak pointer. If the object is still a stream and was recorded in its
// streamsReadFromOtherFiles, its raw bytes are copied into memory. The uninitialised filter and
// parameters keep the stream's own filters, so the copy decodes as before.
void DocState::detachStreamsReadingThisFile()
{
    for (auto& [reader, object] : streamsReadingThisFile) {
        const std::shared_ptr<DocState> state = reader.lock();
        if (!state || !state->qpdf)
            continue;
        QPDFObjectHandle stream = state->qpdf->getObjectByObjGen(object);
        if (stream.isStream() && state->streamsReadFromOtherFiles.erase(object))
            stream.replaceStreamData(stream.getRawStreamData(), QPDFObjectHandle(), QPDFObjectHandle());
    }
    streamsReadingThisFile.clear();
}

QPDF& DocState::document()
{
    if (!qpdf)
        raise(errors::PDBadObject, "the document is closed");
    return *qpdf;
}

void DocState::touch()
{
    flags |= docflags::NeedsSave;
    ++changeCount;
}

void DocState::outlineMayHaveChanged()
{
    ++outline.changeCount;
}

// Only keys that change the outline's shape bump its counter. The link keys count only when
// written into a dictionary recorded as an outline item. A direct dictionary is looked up under
// the empty object id.
void DocState::entryWritten(const QPDFObjectHandle& dict, const std::string& key)
{
    // A new /Outlines (or catalog) replaces the whole outline; the links
    // and counts matter only in the outline's own items.
    if (key == "/Outlines" || key == "/Root") {
        outlineMayHaveChanged();
        return;
    }
    static const char* const kOutlineLinks[] = {"/First", "/Last", "/Next", "/Prev", "/Parent", "/Count"};
    for (const char* link : kOutlineLinks)
        if (key == link) {
            if (outline.items.count(dict.isIndirect() ? dict.getObjGen() : QPDFObjGen()))
                outlineMayHaveChanged();
            return;
        }
}

void DocState::objectFreed(const QPDFObjGen& object)
{
    if (outline.items.count(object))
        outlineMayHaveChanged();
}

// Exceptions from an observer are swallowed, so one failing observer neither stops the rest nor
// escapes to the code that changed the document.
void DocState::notify(const DocNotification& notification)
{
    // An observer may remove itself (or others) while it runs.
    const auto snapshot = observers;
    for (const auto& [id, observer] : snapshot) {
        try {
            observer(notification);
        } catch (...) {
        }
    }
}

const std::vector<QPDFObjectHandle>& DocState::pages()
{
    return translateErrors(errors::PDBadObject, [&]() -> const std::vector<QPDFObjectHandle>& {
        // Running out of memory during getAllPages may leave the page cache short. The
        // memoryRunOuts counter is compared before and after the call; when it moved,
        // pagesReadShort makes the next call rebuild the cache with updateAllPagesCache before
        // reading it.
        const unsigned runOutsBefore = memoryRunOuts();
        if (pagesReadShort) {
            pagesReadShort = false;
            document().updateAllPagesCache();
        }
        const auto& list = document().getAllPages();
        if (memoryRunOuts() != runOutsBefore) {
            pagesReadShort = true;
            raise(errors::OutOfMemory);
        }
        return list;
    });
}

int DocState::pageNumberOf(const QPDFObjGen& page)
{
    // The index is rebuilt lazily when pagesChanged has moved pageListVersion past it, for example
    // 4 against 3. It is also rebuilt when it is empty, which means on every call for a document
    // with no pages. A page not found gives -1.
    if (pageIndexVersion != pageListVersion || pageIndex.empty()) {
        pageIndex.clear();
        const auto& list = pages();
        pageIndex.reserve(list.size());
        for (size_t index = 0; index < list.size(); ++index)
            pageIndex.emplace(list[index].getObjGen(), static_cast<int>(index));
        pageIndexVersion = pageListVersion;
    }
    const auto found = pageIndex.find(page);
    return found == pageIndex.end() ? -1 : found->second;
}

bool DocState::hasPage(const QPDFObjGen& object)
{
    // An error while reading the page list counts as "not a page" instead of propagating.
    try {
        return pageNumberOf(object) >= 0;
    } catch (const HostError&) {
        return false;
    }
}

void DocState::pagesChanged()
{
    ++pageListVersion;
    touch();
    structureChanged(Structure::Pages);
}

void DocState::pagesAppended(size_t before)
{
    // Tests whether the index was current and held exactly the `before` pages, before pagesChanged
    // bumps the version. In that case only the new pages are added: with before = 10 and 12 pages
    // now, indexes 10 and 11 are emplaced and the index is marked current again.
    const bool current = pageIndexVersion == pageListVersion && pageIndex.size() == before;
    pagesChanged();
    if (!current)
        return;
    try {
        const auto& list = pages();
        for (size_t index = before; index < list.size(); ++index)
            pageIndex.emplace(list[index].getObjGen(), static_cast<int>(index));
        pageIndexVersion = pageListVersion;
    } catch (const HostError&) {
        // Made again from the whole list when next asked.
    }
}

void DocState::structureChanged(Structure what)
{
    // Exceptions from the viewer listener are swallowed, like those of observers.
    if (!viewerListener)
        return;
    try {
        viewerListener(what);
    } catch (...) {
    }
}

std::shared_ptr<DocState> stateOf(const QPDF* qpdf)
{
    if (!qpdf)
        return {};
    // The lock is held across lookup and shared_from_this, so close cannot erase the entry between
    // the two. This needs the DocState to be owned by a shared_ptr.
    std::lock_guard lock(registryMutex());
    const auto found = registry().find(qpdf);
    if (found == registry().end())
        return {};
    return found->second->shared_from_this();
}

std::shared_ptr<DocState> stateOf(const QPDFObjectHandle& handle)
{
    return stateOf(handle.getOwningQPDF());
}

void touchOwner(const QPDFObjectHandle& handle)
{
    if (auto state = stateOf(handle))
        state->touch();
}

} // namespace host::detail

namespace host {

QPDF& CosDoc::qpdf() const
{
    // Raises for a CosDoc with no state; document() raises in turn for one whose document has been
    // closed.
    if (!m_state)
        raise(errors::PDBadObject, "no document");
    return m_state->document();
}

} // namespace host
