// The bookkeeping shared by a CosDoc and the PDDoc of the same document.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <qpdf/QPDF.hh>

#include "host/core.h"

namespace host {
struct DocNotification;
}

namespace host::detail {

struct InsertSession;
class CopiedStreamBytes;
class CopiedScalars;
struct FieldIndex;
struct PdeCopySessions;
struct PdeFontCache;
struct FallbackFontCache;
struct KeptLayersState;

struct ObjGenHash {
    size_t operator()(const QPDFObjGen& og) const
    {
        return std::hash<int64_t>()((int64_t(og.getObj()) << 16) ^ og.getGen());
    }
};
template <typename T>
using ObjGenMap = std::unordered_map<QPDFObjGen, T, ObjGenHash>;
using ObjGenSet = std::unordered_set<QPDFObjGen, ObjGenHash>;

// What the outline's check (nav/outline_repair.cpp) relies on. The check
// walks the whole outline; it runs again only when the outline's own change
// count moved past the count at which the outline was last known sound, so
// that changes elsewhere in the document never make it walk again.
struct OutlineState {
    // One more for every change of the outline through the host, and for
    // every other change that may have touched what outline walks follow.
    uint64_t changeCount = 0;
    // The change count when the outline was last checked, or changed since
    // only by host edits that keep it sound.
    uint64_t soundAt = ~uint64_t(0);
    // The dictionaries the last check reached from the root, and those host
    // edits linked in since; items unlinked since stay (more is harmless).
    // A direct item stands as the null object number.
    ObjGenSet items;
    // The items the checks of this document have visited so far.
    uint64_t itemsChecked = 0;
};

struct DocState : std::enable_shared_from_this<DocState> {
    explicit DocState(std::shared_ptr<QPDF> document);
    ~DocState();
    DocState(const DocState&) = delete;
    DocState& operator=(const DocState&) = delete;

    std::shared_ptr<QPDF> qpdf;
    // The file the document was read from or last saved as; empty for a
    // document made in memory.
    std::string path;
    // Where a document without a path is first offered to be saved.
    std::string saveFolder;
    uint32_t flags = 0;
    uint64_t changeCount = 0;
    OutlineState outline;
    std::vector<std::pair<int, std::function<void(const DocNotification&)>>> observers;
    int nextObserverId = 1;
    // Changes the viewer window of the document hears of besides the
    // observers' events: the outline's and the page list's.
    enum class Structure { Outline, Pages };
    std::function<void(Structure)> viewerListener;
    // What page insertion remembers per source document (by qpdf's unique
    // id), so that pages inserted by several calls share their resources.
    std::map<unsigned long long, std::shared_ptr<InsertSession>> insertSessions;
    // The form's top-level fields by partial name as the last page insertion
    // left them, valid while the change count and the length of /Fields
    // are those noted: inserting many forms one after another then does not
    // read every field again for each insertion.
    std::unordered_map<std::string, QPDFObjectHandle> insertFieldNames;
    uint64_t insertFieldNamesChangeCount = ~uint64_t(0);
    int insertFieldNamesLength = -1;
    // The layers kept from the documents pages were copied from (made on
    // first use; valid while the catalog's /OCProperties is the one they
    // wrote).
    std::shared_ptr<KeptLayersState> keptLayers;
    // The group the layers of copied pages whose source has no sound list
    // were copied as (made on first use).
    QPDFObjectHandle alwaysShownLayer;
    // Page numbers by page object, rebuilt when the page list changed.
    uint64_t pageListVersion = 0;
    uint64_t pageIndexVersion = ~uint64_t(0);
    ObjGenMap<int> pageIndex;
    // What other areas keep per document, made on first use
    // (filledSlot) and dropped on close: the form fields by name, the
    // objects page content copied in
    // from other documents, and the fonts page content was measured with.
    std::shared_ptr<FieldIndex> fieldIndex;
    std::shared_ptr<PdeCopySessions> pdeCopies;
    std::shared_ptr<PdeFontCache> pdeFonts;
    // The system fonts text of other scripts was drawn with (text_drawing.h).
    std::shared_ptr<FallbackFontCache> fallbackFonts;
    // Streams copied in from other documents whose data qpdf reads from
    // those documents' files when this one is written (see CosCopier).
    std::unordered_map<QPDFObjGen, bool, ObjGenHash> streamsReadFromOtherFiles;
    // Whether the document's whole file is in memory (read below the
    // memory read limit, or opened from bytes): streams copied from it take
    // their bytes along at once, into the target's copiedStreamBytes.
    bool fileInMemory = false;
    // The file a document above the memory read limit goes on reading its
    // objects from, held open with its size and time of change as they
    // were when it was opened (descriptor -1: none). What is made from the
    // document is kept only while they are the same (pd/source_file.h).
    struct SourceFile {
        int descriptor = -1;
        int64_t size = 0;
        int64_t changedSeconds = 0;
        int64_t changedNanoseconds = 0;
        // Where each object stood in the file as it was opened (or the
        // object stream holding it), by object number, in number order.
        std::vector<std::pair<int, int64_t>> objectOffsets;
    };
    SourceFile sourceFile;
    // Lets go of the source file: the document no longer reads from it.
    void forgetSourceFile();
    // The documents whose source files streams copied in are read from,
    // each listed once however many streams came from it.
    std::vector<std::weak_ptr<DocState>> readsFromFilesOf;
    std::shared_ptr<CopiedStreamBytes> copiedStreamBytes;
    // The numbers, names and booleans copied in, one object per value.
    std::shared_ptr<CopiedScalars> copiedScalars;
    // The other way round: the streams of other documents that read their
    // data from this document's file.
    std::vector<std::pair<std::weak_ptr<DocState>, QPDFObjGen>> streamsReadingThisFile;
    // Before this document's file is rewritten in place: those streams take
    // their data into memory.
    void detachStreamsReadingThisFile();

    // The pages in order (qpdf's own cache of the page tree). A list read
    // while memory ran out may lack pages (qpdf takes an object it had no
    // memory to read for null): that read fails as memory run out, and the
    // next reads the tree again.
    const std::vector<QPDFObjectHandle>& pages();
    bool pagesReadShort = false;
    // The number of a page object, -1 when it is not a page here.
    int pageNumberOf(const QPDFObjGen& page);
    // Whether `object` is one of the pages; false for everything when the
    // page tree cannot be read.
    bool hasPage(const QPDFObjGen& object);
    // After pages were added, removed or moved.
    void pagesChanged();
    // The same after pages were only added behind the last one, which had
    // `before` pages: the page index is extended rather than made again, so
    // that a document built page by page costs no more than its pages.
    void pagesAppended(size_t before);
    // Tells the viewer window (if any) of a change of the outline or pages.
    void structureChanged(Structure what);

    // Drops the qpdf document; later calls on the handles raise.
    void close();
    QPDF& document();
    // Called after every change made through the host layer.
    void touch();
    // After a change that may have touched the links between outline items,
    // their counts or the catalog's /Outlines, and was not made by a host
    // outline edit: the outline is checked again before its next walk.
    void outlineMayHaveChanged();
    // After `key` of the dictionary `dict` was written or removed: the
    // outline is checked again when outline walks may follow that entry.
    void entryWritten(const QPDFObjectHandle& dict, const std::string& key);
    // After the indirect object `object` was freed.
    void objectFreed(const QPDFObjGen& object);
    void notify(const DocNotification& notification);
};

// The state of the document a qpdf object belongs to; null when the qpdf
// document is not one of ours.
std::shared_ptr<DocState> stateOf(const QPDF* qpdf);
// The state of the document that owns `handle`, if any.
std::shared_ptr<DocState> stateOf(const QPDFObjectHandle& handle);
// Marks the owner of `handle` changed (no-op for an object with no owner).
void touchOwner(const QPDFObjectHandle& handle);

// Runs `body`, turning qpdf's and the standard library's exceptions into a
// host error with `code` (host errors pass through unchanged). Memory that
// ran out is said as such, also where qpdf caught the allocation that
// failed and went on to call the file damaged: a failure after memory ran
// out during `body` is taken for that.
template <typename Body>
auto translateErrors(ErrorCode code, Body&& body) -> decltype(body())
{
    const unsigned runOutsBefore = memoryRunOuts();
    try {
        return body();
    } catch (const HostError&) {
        throw;
    } catch (const std::exception& error) {
        if (isOutOfMemory(error) || memoryRunOuts() != runOutsBefore)
            raise(errors::OutOfMemory);
        raise(code, error.what());
    }
}

} // namespace host::detail
