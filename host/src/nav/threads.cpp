// Article threads: the catalog's list, the bead rings and the pages' /B.
#include "host/threads.h"

#include <unordered_set>

#include "host/text.h"
#include "nav/nav_util.h"

namespace host {
namespace {

using detail::requireDict;
using detail::sameHandle;
using detail::translateErrors;

QPDFObjectHandle threadsArray(QPDF& qpdf, bool create)
{
    QPDFObjectHandle root = detail::catalogOf(qpdf);
    QPDFObjectHandle threads = root.getKey("/Threads");
    // /Threads is created, or replaced when it is not an array, only when `create` is set.
    if (!threads.isArray() && create) {
        threads = QPDFObjectHandle::newArray();
        root.replaceKey("/Threads", threads);
    }
    // Otherwise a fresh empty array is returned that no catalog refers to, so reads see zero
    // threads and erasing from it changes nothing.
    return threads.isArray() ? threads : QPDFObjectHandle::newArray();
}

// The beads of the ring from `first`, each once.
std::vector<QPDFObjectHandle> ring(QPDFObjectHandle first)
{
    std::vector<QPDFObjectHandle> beads;
    std::unordered_set<QPDFObjGen, detail::ObjGenHash> seen;
    // The walk follows /N and stops at the first value that is not a dictionary, at a bead met
    // again, or at MaxWalkLength beads.
    for (QPDFObjectHandle bead = first; bead.isDictionary() && beads.size() < detail::MaxWalkLength;
         bead = bead.getKey("/N")) {
        if (!detail::firstMeeting(bead, seen))
            break;
        // For a direct bead, the ring's return to `first` is checked by comparing handles.
        if (!bead.isIndirect() && !beads.empty() && sameHandle(bead, first))
            break;
        beads.push_back(bead);
    }
    return beads;
}

void removeFromPage(QPDFObjectHandle bead)
{
    QPDFObjectHandle page = bead.getKey("/P");
    if (!page.isDictionary())
        return;
    QPDFObjectHandle list = page.getKey("/B");
    if (!list.isArray())
        return;
    // Every entry for the bead is erased. The walk runs backwards so that eraseItem does not shift
    // entries not yet checked, and /B is dropped once empty.
    for (int index = list.getArrayNItems() - 1; index >= 0; --index) {
        if (sameHandle(list.getArrayItem(index), bead))
            list.eraseItem(index);
    }
    if (list.getArrayNItems() == 0)
        page.removeKey("/B");
}

} // namespace

int threadCount(const PDDoc& doc)
{
    QPDF& qpdf = detail::qpdfOf(doc);
    return translateErrors(errors::PDBadObject, [&] { return threadsArray(qpdf, false).getArrayNItems(); });
}

PDThread threadAt(const PDDoc& doc, int index)
{
    QPDF& qpdf = detail::qpdfOf(doc);
    QPDFObjectHandle threads = threadsArray(qpdf, false);
    // The message gives both the index and the count. The entry found is not checked to be a
    // dictionary.
    if (index < 0 || index >= threads.getArrayNItems())
        raise(errors::BadParameter, "thread " + std::to_string(index) + " of " + std::to_string(threads.getArrayNItems()));
    return PDThread(CosObj(threads.getArrayItem(index)));
}

PDThread threadFromCosObj(const CosObj& dict)
{
    QPDFObjectHandle handle = dict.handle();
    return handle.isDictionary() ? PDThread(dict) : PDThread();
}

bool threadIsValid(const PDThread& thread)
{
    QPDFObjectHandle dict = thread.cosObj().handle();
    return dict.isDictionary();
}

PDThread createThread(const PDDoc& doc)
{
    QPDF& qpdf = detail::qpdfOf(doc);
    QPDFObjectHandle thread = translateErrors(errors::PDBadObject, [&] {
        QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
        dict.replaceKey("/Type", detail::nameObject("Thread"));
        // The thread is made indirect before it is appended, so /Threads holds a reference. It has
        // no /F until its first bead is added.
        dict = qpdf.makeIndirectObject(dict);
        threadsArray(qpdf, true).appendItem(dict);
        return dict;
    });
    detail::touch(doc);
    return PDThread(CosObj(thread));
}

void removeThread(const PDDoc& doc, const PDThread& thread)
{
    QPDFObjectHandle dict = requireDict(thread.cosObj(), "a thread");
    QPDF& qpdf = detail::qpdfOf(doc);
    translateErrors(errors::PDBadObject, [&] {
        // The pages' /B entries are cleared first, while the beads can still be reached through
        // /F. The beads' own /N and /V links are left as they are.
        for (auto& bead : ring(dict.getKey("/F")))
            removeFromPage(bead);
        dict.removeKey("/F");
        QPDFObjectHandle threads = threadsArray(qpdf, false);
        // The walk runs backwards, so every occurrence of the thread is erased with valid indices.
        for (int index = threads.getArrayNItems() - 1; index >= 0; --index) {
            if (sameHandle(threads.getArrayItem(index), dict))
                threads.eraseItem(index);
        }
    });
    detail::touch(doc);
}

CosObj threadInfo(const PDThread& thread)
{
    QPDFObjectHandle info = requireDict(thread.cosObj(), "a thread").getKey("/I");
    return info.isDictionary() ? CosObj(info) : CosObj();
}

void setThreadInfo(const PDThread& thread, const CosObj& info)
{
    QPDFObjectHandle dict = requireDict(thread.cosObj(), "a thread");
    PDDoc doc = detail::docOfHandle(dict);
    QPDFObjectHandle value = info.handle();
    // A null value removes /I. A value that is neither null nor a dictionary raises before
    // anything changes, so the document is not touched.
    if (value.isNull())
        dict.removeKey("/I");
    else if (value.isDictionary())
        dict.replaceKey("/I", value);
    else
        raise(errors::BadParameter, "a thread's information is a dictionary");
    detail::touch(doc);
}

std::string threadInfoText(const PDThread& thread, std::string_view key)
{
    QPDFObjectHandle info = threadInfo(thread).handle();
    if (!info.isDictionary())
        return std::string();
    // The key is given without its slash: "Title" reads /Title. A value that is not a string gives
    // an empty string.
    QPDFObjectHandle value = info.getKey("/" + std::string(key));
    return value.isString() ? pdfTextToUtf8(value.getStringValue()) : std::string();
}

void setThreadInfoText(const PDThread& thread, std::string_view key, std::string_view utf8)
{
    QPDFObjectHandle dict = requireDict(thread.cosObj(), "a thread");
    PDDoc doc = detail::docOfHandle(dict);
    QPDFObjectHandle info = dict.getKey("/I");
    // A missing or malformed /I is replaced by a new direct dictionary.
    if (!info.isDictionary()) {
        info = QPDFObjectHandle::newDictionary();
        dict.replaceKey("/I", info);
    }
    info.replaceKey("/" + std::string(key), QPDFObjectHandle::newString(utf8ToPdfText(utf8)));
    detail::touch(doc);
}

PDBead threadFirstBead(const PDThread& thread)
{
    QPDFObjectHandle first = requireDict(thread.cosObj(), "a thread").getKey("/F");
    return first.isDictionary() ? PDBead(CosObj(first)) : PDBead();
}

std::vector<PDBead> threadBeads(const PDThread& thread)
{
    QPDFObjectHandle dict = requireDict(thread.cosObj(), "a thread");
    return translateErrors(errors::PDBadObject, [&] {
        std::vector<PDBead> beads;
        for (auto& bead : ring(dict.getKey("/F")))
            beads.emplace_back(CosObj(bead));
        return beads;
    });
}

PDBead beadNext(const PDBead& bead)
{
    QPDFObjectHandle next = requireDict(bead.cosObj(), "a bead").getKey("/N");
    return next.isDictionary() ? PDBead(CosObj(next)) : PDBead();
}

PDBead beadPrev(const PDBead& bead)
{
    QPDFObjectHandle previous = requireDict(bead.cosObj(), "a bead").getKey("/V");
    return previous.isDictionary() ? PDBead(CosObj(previous)) : PDBead();
}

PDThread beadThread(const PDBead& bead)
{
    QPDFObjectHandle thread = requireDict(bead.cosObj(), "a bead").getKey("/T");
    return thread.isDictionary() ? PDThread(CosObj(thread)) : PDThread();
}

PDPage beadPage(const PDDoc& doc, const PDBead& bead)
{
    CosObj page(requireDict(bead.cosObj(), "a bead").getKey("/P"));
    // A page is returned only when /P is one of the document's pages.
    return pageNumberOfDict(doc, page) >= 0 ? PDPage(doc, page) : PDPage();
}

ASFixedRect beadRect(const PDBead& bead)
{
    // The rectangle starts zeroed, and the result of readRectArray is not checked.
    ASFixedRect rect{};
    detail::readRectArray(requireDict(bead.cosObj(), "a bead").getKey("/R"), rect);
    return rect;
}

PDBead addBead(const PDThread& thread, const PDBead& after, const PDPage& page, const ASFixedRect& rect)
{
    QPDFObjectHandle threadDict = requireDict(thread.cosObj(), "a thread");
    if (page.isNull())
        raise(errors::BadParameter, "a bead needs a page");
    QPDF& qpdf = detail::qpdfOf(page.doc());
    QPDFObjectHandle bead = translateErrors(errors::PDBadObject, [&] {
        QPDFObjectHandle first = threadDict.getKey("/F");
        QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
        dict.replaceKey("/Type", detail::nameObject("Bead"));
        dict.replaceKey("/T", threadDict);
        dict.replaceKey("/P", page.dict().handle());
        dict.replaceKey("/R", detail::rectArray(rect));
        // The bead is made indirect before it points to itself or to its neighbours, so the ring
        // holds references.
        dict = qpdf.makeIndirectObject(dict);
        // In an empty ring the bead is its own /N and /V, and it becomes the thread's /F.
        if (!first.isDictionary()) {
            dict.replaceKey("/N", dict);
            dict.replaceKey("/V", dict);
            threadDict.replaceKey("/F", dict);
        } else {
            // Without `after`, the new bead goes after the first bead's /V, that is, at the ring's
            // end. For A, B, C: previous = C and next = A, giving C to D to A, and A's /V becomes
            // D.
            QPDFObjectHandle previous = after.isNull() ? first.getKey("/V") : after.cosObj().handle();
            if (!previous.isDictionary())
                raise(errors::BadParameter, "the thread's ring is broken");
            QPDFObjectHandle next = previous.getKey("/N");
            // A previous bead with no /N closes the ring back to the first bead.
            if (!next.isDictionary())
                next = first;
            dict.replaceKey("/V", previous);
            dict.replaceKey("/N", next);
            previous.replaceKey("/N", dict);
            next.replaceKey("/V", dict);
        }
        QPDFObjectHandle pageDict = page.dict().handle();
        QPDFObjectHandle list = pageDict.getKey("/B");
        if (!list.isArray()) {
            list = QPDFObjectHandle::newArray();
            pageDict.replaceKey("/B", list);
        }
        list.appendItem(dict);
        return dict;
    });
    detail::touch(page.doc());
    return PDBead(CosObj(bead));
}

void removeBead(const PDBead& bead)
{
    QPDFObjectHandle dict = requireDict(bead.cosObj(), "a bead");
    PDDoc doc = detail::docOfHandle(dict);
    translateErrors(errors::PDBadObject, [&] {
        QPDFObjectHandle previous = dict.getKey("/V");
        QPDFObjectHandle next = dict.getKey("/N");
        QPDFObjectHandle thread = dict.getKey("/T");
        // A bead with no /N, or whose /N is itself, is alone. Otherwise the bead is unlinked: for
        // A, B, C, removing B sets A's /N to C and C's /V to A. With two beads A and B, removing A
        // leaves B as its own /N and /V.
        const bool alone = !next.isDictionary() || sameHandle(next, dict);
        if (!alone) {
            if (previous.isDictionary())
                previous.replaceKey("/N", next);
            // When the bead has no /V, the next bead points back to itself.
            next.replaceKey("/V", previous.isDictionary() ? previous : next);
        }
        // The thread's /F moves to the next bead, or is removed when the bead was alone.
        if (thread.isDictionary() && sameHandle(thread.getKey("/F"), dict)) {
            if (alone)
                thread.removeKey("/F");
            else
                thread.replaceKey("/F", next);
        }
        removeFromPage(dict);
        // Only the ring links are dropped; the bead keeps /T, /P and /R.
        dict.removeKey("/N");
        dict.removeKey("/V");
    });
    detail::touch(doc);
}

} // namespace host
