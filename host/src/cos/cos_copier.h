// The deep copier behind cosCopyObject and page insertion.
//
// It copies breadth first through a work list, so long chains of indirect
// objects (outlines, bead rings) cannot exhaust the stack, and remembers
// every indirect object it copied, so shared objects are copied once and
// cycles stay cycles. Page objects are never copied: they map through the
// page map, or become null. Stream data still as the source's file holds it
// of a file held in memory is copied as it is into the target's store of
// copied bytes; of a file read as needed, it is not copied at all: the copy
// reads it from that file when it is written.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <qpdf/QPDF.hh>

#include "cos/doc_state.h"
#include "host/cos.h"

namespace host::detail {

class CopiedScalars;

class CosCopier {
public:
    // `source` is the document copied from (the target itself for a copy
    // inside one document). With `shareTargetObjects`, indirect objects
    // that already belong to the target are used as they are even inside
    // one document (page insertion); without it a copy inside one document
    // duplicates them.
    CosCopier(QPDF& target, QPDF& source, bool shareTargetObjects = true);

    CosPageMap& pages() { return m_pages; }
    bool sameDocument() const { return &m_target == &m_source; }

    // The copy of `source` in the target (references of indirect objects
    // are answered at once; their content is filled by finish()).
    QPDFObjectHandle copy(QPDFObjectHandle source);
    // From now on `target` stands for `source`.
    void bind(const QPDFObjectHandle& source, const QPDFObjectHandle& target);
    // Consulted before everything else until clearOverrides().
    void setOverride(const QPDFObjectHandle& source, const QPDFObjectHandle& target);
    void clearOverrides();
    // Puts the copies of `source`'s entries into the dictionary `target`,
    // leaving out `skip` (keys with their slash).
    void copyEntries(QPDFObjectHandle source, QPDFObjectHandle target, const std::vector<std::string_view>& skip);
    // Fills every object answered so far. Call before using the copies.
    void finish();
    // Whether `object` is a page of the source document.
    bool isSourcePage(QPDFObjectHandle object);
    // The copy made so far of the indirect object `source`; an
    // uninitialized handle when it was not copied.
    QPDFObjectHandle copyOf(const QPDFObjectHandle& source) const;
    // From now on every optional content group and membership dictionary
    // of the source (layers) is copied as the target's object `group()`
    // answers, asked for when the first is met.
    void copyLayersAs(std::function<QPDFObjectHandle()> group) { m_layersAs = std::move(group); }
    // That object once a copy refers to it; an uninitialized handle before.
    const QPDFObjectHandle& layersCopiedAs() const { return m_layersCopiedAs; }

private:
    QPDFObjectHandle translate(QPDFObjectHandle item, int depth);
    QPDFObjectHandle copyIndirect(QPDFObjectHandle item);
    QPDFObjectHandle copyScalar(QPDFObjectHandle item);
    // The object `item` is copied as when it is a layer copied as one.
    QPDFObjectHandle layerCopiedAsOne(QPDFObjectHandle item);
    void fill(QPDFObjectHandle source, QPDFObjectHandle target);
    QPDFObjectHandle streamWithCopiedBytes(QPDFObjectHandle source);
    QPDFObjectHandle streamReadFromSourceFile(QPDFObjectHandle source);
    bool inSourcePageTree(const QPDFObjGen& object);

    QPDF& m_target;
    QPDF& m_source;
    bool m_shareTargetObjects;
    CosPageMap m_pages;
    ObjGenMap<QPDFObjectHandle> m_copies;
    ObjGenMap<QPDFObjectHandle> m_overrides;
    std::function<QPDFObjectHandle()> m_layersAs;
    QPDFObjectHandle m_layersCopiedAs;
    std::deque<std::pair<QPDFObjectHandle, QPDFObjectHandle>> m_pending;
    // Copies whose data the target holds in its copiedStreamBytes, and
    // copies whose data comes from the source's file (the target's objects).
    ObjGenSet m_bytesCopied;
    ObjGenSet m_readFromSourceFile;
    // The page list of a source that is one of our documents is its own
    // page index, built once per page-list change and shared by every
    // copier; a set of its own only for a source that is not ours.
    bool m_pageSetKnown = false;
    std::weak_ptr<DocState> m_sourceState;
    ObjGenSet m_sourcePages;
    // The target's shared numbers, names and booleans (none for a target
    // that is not one of our documents).
    std::shared_ptr<CopiedScalars> m_scalars;
};

} // namespace host::detail
