// Copying annotations and actions into data of their own, and pasting that
// data into any document.
//
// The copy lives in a private document. Each page of the source that the
// copied objects refer to is replaced there by a marker holding the page's
// number; pasting binds each marker to the target's page of that number.
#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cos/cos_copier.h"
#include "host/annotations.h"
#include "nav/nav_util.h"

namespace host {

class PDCopyData {
public:
    enum class Kind { Annotation, Action };
    Kind kind = Kind::Annotation;
    // Keeps the copied objects alive after the source is closed.
    PDDoc store;
    QPDFObjectHandle root;
    std::vector<std::pair<QPDFObjectHandle, int>> pageMarkers;
};

namespace {

using detail::translateErrors;

// Entries of an annotation that tie it to its page, its popup, another
// annotation or the structure tree of its document.
const std::vector<std::string_view> AnnotationLinks = {"/P", "/Popup", "/IRT", "/StructParent"};

// The pages of `doc` that `root` refers to, directly or through other
// objects (pages and page-tree nodes are not entered).
std::vector<std::pair<QPDFObjectHandle, int>> referencedPages(QPDFObjectHandle root, detail::DocState& doc)
{
    std::vector<std::pair<QPDFObjectHandle, int>> pages;
    std::unordered_set<QPDFObjGen, detail::ObjGenHash> seen;
    std::vector<std::pair<QPDFObjectHandle, int>> work{{root, 0}};
    while (!work.empty() && seen.size() < detail::MaxWalkLength) {
        auto [item, depth] = work.back();
        work.pop_back();
        if (depth > detail::MaxWalkDepth)
            continue;
        if (item.isIndirect()) {
            if (!seen.insert(item.getObjGen()).second)
                continue;
            const int number = doc.pageNumberOf(item.getObjGen());
            if (number >= 0) {
                pages.emplace_back(item, number);
                continue;
            }
            if (detail::hasName(item, "/Type", "/Pages"))
                continue;
        }
        if (item.isStream())
            item = item.getDict();
        if (item.isDictionary()) {
            for (auto& [key, value] : item.getDictAsMap()) {
                if (depth > 0 || std::find(AnnotationLinks.begin(), AnnotationLinks.end(), key) == AnnotationLinks.end())
                    work.emplace_back(value, depth + 1);
            }
        } else if (item.isArray()) {
            for (auto& value : item.getArrayAsVector())
                work.emplace_back(value, depth + 1);
        }
    }
    return pages;
}

std::shared_ptr<const PDCopyData> copyIntoStore(QPDFObjectHandle source, PDCopyData::Kind kind)
{
    PDDoc sourceDoc = detail::docOfHandle(source);
    auto& sourceState = detail::openState(sourceDoc);
    auto data = std::make_shared<PDCopyData>();
    data->kind = kind;
    data->store = createDocument();
    QPDF& store = detail::qpdfOf(data->store);
    translateErrors(errors::PDBadObject, [&] {
        detail::CosCopier copier(store, sourceState.document());
        for (auto& [page, number] : referencedPages(source, sourceState)) {
            QPDFObjectHandle marker = QPDFObjectHandle::newDictionary();
            marker.replaceKey("/Type", detail::nameObject("Page"));
            marker = store.makeIndirectObject(marker);
            copier.pages().add(CosObj(page), CosObj(marker));
            data->pageMarkers.emplace_back(marker, number);
        }
        if (kind == PDCopyData::Kind::Annotation) {
            data->root = store.makeIndirectObject(QPDFObjectHandle::newDictionary());
            copier.copyEntries(source, data->root, AnnotationLinks);
        } else {
            data->root = copier.copy(source);
        }
        copier.finish();
    });
    return data;
}

// The copied object in `target`, its page markers bound to the target's
// pages of the same numbers.
QPDFObjectHandle pasteFromStore(const PDCopyData& data, const PDDoc& target)
{
    QPDF& targetQpdf = detail::qpdfOf(target);
    const int pages = pageCount(target);
    return translateErrors(errors::PDBadObject, [&] {
        detail::CosCopier copier(targetQpdf, detail::qpdfOf(data.store));
        for (const auto& [marker, number] : data.pageMarkers) {
            if (number < pages)
                copier.pages().add(CosObj(marker), acquirePage(target, number).dict());
        }
        QPDFObjectHandle copy = copier.copy(data.root);
        copier.finish();
        return copy;
    });
}

bool usable(const std::shared_ptr<const PDCopyData>& data, PDCopyData::Kind kind)
{
    return data && data->kind == kind && isDocumentOpen(data->store);
}

} // namespace

bool annotCanCopy(const PDAnnot& annot)
{
    if (!annotIsValid(annot))
        return false;
    const std::string_view subtype = atomToString(annotSubtype(annot));
    return subtype != "Popup" && subtype != "Widget";
}

std::shared_ptr<const PDCopyData> copyAnnot(const PDAnnot& annot)
{
    if (!annotCanCopy(annot))
        raise(errors::BadParameter, "this annotation cannot be copied");
    return copyIntoStore(annot.cosObj().handle(), PDCopyData::Kind::Annotation);
}

bool annotCanPaste(const PDPage& page, const std::shared_ptr<const PDCopyData>& data, const ASFixedPoint& /*center*/)
{
    if (page.isNull() || !isDocumentOpen(page.doc()) || !usable(data, PDCopyData::Kind::Annotation))
        return false;
    return (documentPermissions(page.doc()) & permissions::EditNotes) != 0;
}

PDAnnot pasteAnnot(const PDPage& page, const std::shared_ptr<const PDCopyData>& data, const ASFixedPoint& center)
{
    if (!annotCanPaste(page, data, center))
        raise(errors::BadParameter, "the copy cannot be pasted on this page");
    QPDFObjectHandle copy = pasteFromStore(*data, page.doc());
    PDAnnot annot{CosObj(copy)};
    const ASFixedRect old = annotRect(annot);
    const double halfWidth = (fixedToDouble(old.right) - fixedToDouble(old.left)) / 2;
    const double halfHeight = (fixedToDouble(old.top) - fixedToDouble(old.bottom)) / 2;
    const double h = fixedToDouble(center.h);
    const double v = fixedToDouble(center.v);
    setAnnotRect(annot, ASFixedRect{fixedFromDouble(h - halfWidth), fixedFromDouble(v + halfHeight),
                                    fixedFromDouble(h + halfWidth), fixedFromDouble(v - halfHeight)});
    addAnnot(page, AfterLastPage, annot);
    return annot;
}

std::shared_ptr<const PDCopyData> copyAction(const PDAction& action)
{
    if (!actionIsValid(action))
        raise(errors::BadParameter, "not a valid action");
    return copyIntoStore(action.cosObj().handle(), PDCopyData::Kind::Action);
}

PDAction pasteAction(const PDDoc& doc, const std::shared_ptr<const PDCopyData>& data)
{
    if (!usable(data, PDCopyData::Kind::Action))
        raise(errors::BadParameter, "not an action copy");
    QPDFObjectHandle copy = pasteFromStore(*data, doc);
    if (!copy.isIndirect())
        detail::owned(copy, detail::qpdfOf(doc));
    detail::touch(doc);
    return PDAction(CosObj(copy));
}

} // namespace host
