// Helpers shared by the navigation and interaction objects: actions,
// destinations, annotations, outlines, threads, named destinations, fields.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include <qpdf/QPDF.hh>

#include "host/pd.h"
#include "pd/pd_state.h"

namespace host::detail {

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

// A direct object made here that knows its document, so that cosDocOf
// answers it.
QPDFObjectHandle owned(QPDFObjectHandle handle, QPDF& qpdf);

// A number written with the precision fixed point holds.
inline QPDFObjectHandle fixedNumber(ASFixed value)
{
    return QPDFObjectHandle::newReal(fixedToDouble(value), 5, true);
}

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

// Per-document state of an area, made on first use and dropped on close.
template <typename T>
T& areaCache(const PDDoc& doc, const std::string& area)
{
    auto& slot = openState(doc).areaCaches[area];
    if (!slot)
        slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
}

} // namespace host::detail

#include "host/color.h"

namespace host::detail {

// [g], [r g b] or [c m y k].
QPDFObjectHandle colorArray(const PDColorValue& color);
// False for anything but an array of 1, 3 or 4 numbers.
bool readColorArray(QPDFObjectHandle array, PDColorValue& color);

// The action of a link or bookmark: /A when it is a dictionary; else, with
// /Dest, a direct GoTo built from it (not put into the item); else null.
QPDFObjectHandle actionOrDest(QPDFObjectHandle item);
// Writes /A and removes /Dest; a bare named destination is written as
// /Dest instead; a null action removes both. Anything else raises
// BadParameter.
void putAction(QPDFObjectHandle item, QPDFObjectHandle action);

} // namespace host::detail
