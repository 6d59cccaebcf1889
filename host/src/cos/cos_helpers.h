// Helpers over qpdf objects and the document state, shared by the areas
// built on the Cos layer (pages, navigation, forms, fonts): the open
// document behind a handle, inherited page attributes, rectangles, names,
// bounded walks.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <qpdf/QPDF.hh>

#include "cos/doc_state.h"
#include "host/pd.h"

namespace host::detail {

// The state of an open document; raises PDBadObject for a null or closed one.
inline DocState& openState(const PDDoc& doc)
{
    if (!doc.state() || !doc.state()->qpdf)
        raise(errors::PDBadObject, "the document is not open");
    return *doc.state();
}

// A page tree deeper than this is damaged or hostile.
constexpr int MaxPageTreeDepth = 64;

// The value of an inheritable page attribute: on the page or on its nearest
// ancestor that has it; a null handle when none has it.
inline QPDFObjectHandle inheritedAttribute(QPDFObjectHandle page, const char* key)
{
    QPDFObjectHandle node = page;
    // hasKey before getKey: qpdf makes a new null object for every key it
    // is asked for and lacks, and most pages lack most inherited keys.
    for (int depth = 0; depth < MaxPageTreeDepth && node.isDictionary(); ++depth) {
        if (node.hasKey(key))
            return node.getKey(key);
        if (!node.hasKey("/Parent"))
            break;
        node = node.getKey("/Parent");
    }
    return QPDFObjectHandle::newNull();
}

// A fixed number as PDF writes it: five decimals, the trailing zeros (and
// a bare point) dropped, "-" before a negative one; the same text a
// "%.5f" of value / 65536 gives, made without a stream, since links and
// bookmarks write four to six of them each.
std::string fixedText(ASFixed value);

// A number written with the precision fixed point holds (fixedText).
inline QPDFObjectHandle fixedNumber(ASFixed value)
{
    return QPDFObjectHandle::newReal(fixedText(value));
}

// A rectangle as PDF writes it: [left bottom right top], normalised.
inline QPDFObjectHandle rectArray(const ASFixedRect& rect)
{
    // Made whole: appending checks each item's owner, a cost every link
    // and annotation paid four times.
    const ASFixedRect r = fixedRectNormalize(rect);
    return QPDFObjectHandle::newArray(
        std::vector<QPDFObjectHandle>{fixedNumber(r.left), fixedNumber(r.bottom), fixedNumber(r.right), fixedNumber(r.top)});
}

// Walks of structures read from files stop at these bounds.
constexpr int MaxWalkDepth = 512;
constexpr size_t MaxWalkLength = 1000000;

// The document `doc` names, open; raises PDBadObject otherwise.
inline QPDF& qpdfOf(const PDDoc& doc)
{
    return openState(doc).document();
}

// The catalog; a document without one raises PDBadObject.
inline QPDFObjectHandle catalogOf(QPDF& qpdf)
{
    return translateErrors(errors::PDBadObject, [&] { return qpdf.getRoot(); });
}

// Marks `doc` changed (needs-save flag, change counter).
inline void touch(const PDDoc& doc)
{
    openState(doc).touch();
}

// The document that owns `handle`; raises PDBadObject when it has none or
// it is closed.
PDDoc docOfHandle(const QPDFObjectHandle& handle);

// The same object: the same indirect object, or the same direct container.
inline bool sameHandle(QPDFObjectHandle a, QPDFObjectHandle b)
{
    return CosObj(a) == CosObj(b);
}

// Whether a walk meets `item` for the first time, noting it in `seen`.
// Direct objects are never shared by reference, so they cannot close a
// cycle and always count as new.
inline bool firstMeeting(QPDFObjectHandle item, std::unordered_set<QPDFObjGen, ObjGenHash>& seen)
{
    return !item.isIndirect() || seen.insert(item.getObjGen()).second;
}

// The dictionary behind `obj`; raises PDBadObject "not <what>" for
// anything else.
inline QPDFObjectHandle requireDict(const CosObj& obj, std::string_view what)
{
    QPDFObjectHandle dict = obj.handle();
    if (!dict.isDictionary())
        raise(errors::PDBadObject, "not " + std::string(what));
    return dict;
}

// Empties `dict` and, when indirect, frees its number, so that handles
// still held read nothing from it.
void freeDictionary(QPDFObjectHandle dict, QPDF& qpdf);

// A name object from its text without the slash.
inline QPDFObjectHandle nameObject(std::string_view text)
{
    return QPDFObjectHandle::newName("/" + std::string(text));
}

// The atom of a name object (NullAtom for anything else).
ASAtom atomOfName(QPDFObjectHandle name);

// The text of a name-tree key: a string's bytes, a name without its slash;
// empty for anything else.
std::string nameTreeKeyText(QPDFObjectHandle key);

// Whether `dict` is a dictionary whose /Type (or, with `subtypeKey`, /S or
// /Subtype) is the name `value` (with its slash).
bool hasName(QPDFObjectHandle dict, const char* key, const char* value);

// Whether `object` is an optional content group or membership dictionary
// (a layer): what a page's /Properties, an annotation's or an XObject's
// /OC refers to.
inline bool isLayerMark(QPDFObjectHandle object)
{
    return object.isDictionary() && (hasName(object, "/Type", "/OCG") || hasName(object, "/Type", "/OCMD"));
}

// A direct object made here that knows its document, so that cosDocOf
// answers it.
QPDFObjectHandle owned(QPDFObjectHandle handle, QPDF& qpdf);


// The item at `index`; null past the end (qpdf would warn).
inline QPDFObjectHandle arrayItem(QPDFObjectHandle array, int index)
{
    if (!array.isArray() || index < 0 || index >= array.getArrayNItems())
        return QPDFObjectHandle::newNull();
    return array.getArrayItem(index);
}

// The number, or `fallback` for anything else (null included).
ASFixed fixedOr(QPDFObjectHandle value, ASFixed fallback);

// A rectangle array [l b r t] read normalised; false when malformed.
bool readRectArray(QPDFObjectHandle value, ASFixedRect& rect);

// A per-document slot of the document state (DocState), filled on first use;
// the slot is emptied when the document closes.
template <typename T>
T& filledSlot(std::shared_ptr<T>& slot)
{
    if (!slot)
        slot = std::make_shared<T>();
    return *slot;
}

} // namespace host::detail
