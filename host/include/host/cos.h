// Cos objects and Cos documents: the object layer of a PDF file.
//
// A CosObj is a small value wrapping a qpdf object handle. Copies name the
// same object: a direct dictionary fetched from a page is the page's own, so
// a change made through it shows in the page. Every missing answer is the
// null object.
//
// Equality: two objects are equal when they are the same indirect object
// (same document, same object number and generation), the same direct
// object (the same container in memory), or scalars of the same type and
// value. Two nulls are equal; a direct dictionary is never equal to another
// dictionary with the same entries.
//
// Every change made through these calls sets the document's needs-save flag
// and bumps its change counter (see pd.h). An indirect object of one
// document cannot be put into another's containers (CosBadObject): copy it
// with cosCopyObject first. Failures of the PDF library while reading a
// damaged object come back as host errors, never as other exceptions.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <qpdf/QPDFObjectHandle.hh>

#include "host/core.h"
#include "host/files.h"
#include "host/fixed.h"

class QPDF;

namespace host {

namespace detail {
struct DocState;
}

// The codes callers compare against. A reference answers its target's type;
// real numbers are "fixed"; an integer that does not fit 32 bits is still an
// integer (its value saturates).
enum class CosType : int {
    Null = 0,
    Integer = 1,
    Fixed = 2,
    Boolean = 3,
    Name = 4,
    String = 5,
    Dictionary = 6,
    Array = 7,
    Stream = 8,
};

// The object layer of one document. Shares its state with the PDDoc of the
// same document (see pd.h); copies name the same document.
class CosDoc {
public:
    CosDoc() = default;
    explicit CosDoc(std::shared_ptr<detail::DocState> state) : m_state(std::move(state)) {}
    bool isNull() const { return !m_state; }
    bool operator==(const CosDoc& other) const { return m_state == other.m_state; }
    // The qpdf document; raises PDBadObject when the document is closed.
    QPDF& qpdf() const;
    const std::shared_ptr<detail::DocState>& state() const { return m_state; }

private:
    std::shared_ptr<detail::DocState> m_state;
};

class CosObj {
public:
    // The null object.
    CosObj();
    explicit CosObj(QPDFObjectHandle handle);
    const QPDFObjectHandle& handle() const { return m_handle; }
    QPDFObjectHandle& handle() { return m_handle; }
    bool isNull() const;
    bool operator==(const CosObj& other) const;

private:
    QPDFObjectHandle m_handle;
};

// ---- Identity -------------------------------------------------------------

CosType cosType(const CosObj& obj);
bool cosIsIndirect(const CosObj& obj);
// The object number of an indirect object; 0 for a direct one.
int cosObjectNumber(const CosObj& obj);
// The indirect object with that number (generation 0 or the one in use);
// the null object when there is none.
CosObj cosObjectByNumber(const CosDoc& doc, int number);
// The document an object belongs to: indirect objects, objects read from a
// file and objects made by these calls all know it; a null CosDoc otherwise.
CosDoc cosDocOf(const CosObj& obj);

// ---- Creation -------------------------------------------------------------
// `indirect` makes the new object an indirect object of `doc`. Capacities
// are hints only.

CosObj cosNewNull();
CosObj cosNewInteger(const CosDoc& doc, bool indirect, int32_t value);
CosObj cosNewFixed(const CosDoc& doc, bool indirect, ASFixed value);
// A real written with the precision of a double (for values fixed cannot hold).
CosObj cosNewReal(const CosDoc& doc, bool indirect, double value);
CosObj cosNewBoolean(const CosDoc& doc, bool indirect, bool value);
CosObj cosNewName(const CosDoc& doc, bool indirect, ASAtom name);
// Any bytes, zero bytes included.
CosObj cosNewString(const CosDoc& doc, bool indirect, std::string_view bytes);
CosObj cosNewDict(const CosDoc& doc, bool indirect, int capacity = 0);
CosObj cosNewArray(const CosDoc& doc, bool indirect, int capacity = 0);
// Destroys an indirect object: every reference to it reads null from then
// on, and a save leaves it out. A direct object lives in its container and
// is left alone.
void cosDestroyObject(const CosObj& obj);

// ---- Scalar values ----------------------------------------------------------
// A value of the wrong type raises CosTypeMismatch.

// An integer saturates to 32 bits; a fixed answers its integer part.
int32_t cosIntegerValue(const CosObj& obj);
// An integer or a real as 16.16 fixed, saturating.
ASFixed cosFixedValue(const CosObj& obj);
// An integer or a real as a double.
double cosRealValue(const CosObj& obj);
bool cosBooleanValue(const CosObj& obj);
ASAtom cosNameValue(const CosObj& obj);
// The string's bytes as stored (decrypted), zero bytes included.
std::string cosStringValue(const CosObj& obj);

// ---- Dictionaries -----------------------------------------------------------
// A stream's dictionary calls act on its attributes. Keys are names without
// the slash.

// The value of `key`; the null object when it is missing.
CosObj cosDictGet(const CosObj& dict, ASAtom key);
CosObj cosDictGet(const CosObj& dict, std::string_view key);
// Puts the value, replacing any; putting the null object removes the key.
void cosDictPut(const CosObj& dict, ASAtom key, const CosObj& value);
void cosDictPut(const CosObj& dict, std::string_view key, const CosObj& value);
void cosDictRemove(const CosObj& dict, ASAtom key);
void cosDictRemove(const CosObj& dict, std::string_view key);
bool cosDictKnown(const CosObj& dict, ASAtom key);
bool cosDictKnown(const CosObj& dict, std::string_view key);

// ---- Arrays -----------------------------------------------------------------

int cosArrayLength(const CosObj& array);
// The item at `index`; the null object past the end. A negative index raises
// CosRange.
CosObj cosArrayGet(const CosObj& array, int index);
// Replaces the item at `index`. Putting past the end extends the array with
// nulls up to `index` first. A negative index raises CosRange.
void cosArrayPut(const CosObj& array, int index, const CosObj& value);
// Inserts before `index`; an index at or past the end appends (after padding
// with nulls up to `index`, as put does). A negative index raises CosRange.
void cosArrayInsert(const CosObj& array, int index, const CosObj& value);
// Removes the item at `index`; out of range raises CosRange.
void cosArrayRemove(const CosObj& array, int index);

// ---- Enumeration ------------------------------------------------------------

// Calls `visit` for each entry of a dictionary (keys as name objects, in
// sorted key order), each item of an array (key the null object, in index
// order) or each entry of a stream's attributes. Stops when `visit` answers
// false. Answers whether it ran to the end. Changing the container inside
// `visit` is allowed: the entries were taken before the first call.
using CosEnumProc = std::function<bool(const CosObj& key, const CosObj& value)>;
bool cosEnumerate(const CosObj& container, const CosEnumProc& visit);

// ---- Streams ----------------------------------------------------------------

// A new indirect stream holding `bytes` exactly as given, described by the
// entries of `attributes` (a dictionary, or null for none; one of another
// document is copied over first). When the attributes name filters, the
// bytes are taken as already encoded by them. /Length is set from the data.
CosObj cosNewStream(const CosDoc& doc, std::string_view bytes, const CosObj& attributes);
// The same, taking `length` bytes from the current position of `source`
// (-1: everything up to its end), unchanged.
CosObj cosNewStreamFrom(const CosDoc& doc, ASStream& source, const CosObj& attributes, int64_t length = -1);
// The stream's attributes dictionary (its own: changes show in the stream).
CosObj cosStreamAttributes(const CosObj& stream);

enum class CosStreamMode {
    // Every filter undone.
    Decoded,
    // Still encoded by its filters but decrypted: written under a copy of the
    // attributes, these bytes reproduce the stream.
    Raw,
};
// The stream's data; a filter that cannot be undone raises CosStream.
std::string cosStreamData(const CosObj& stream, CosStreamMode mode);
std::unique_ptr<ASStream> cosStreamOpen(const CosObj& stream, CosStreamMode mode);

// ---- Deep copy between documents ---------------------------------------------

// Which target page stands for which source page. A copied reference to a
// source page becomes its counterpart here, or null when it has none.
class CosPageMap {
public:
    void add(const CosObj& sourcePage, const CosObj& targetPage);
    // The counterpart, or the null object with `found` false.
    CosObj find(const CosObj& sourcePage, bool& found) const;
    bool empty() const { return m_pages.empty(); }
    // Keeps the entries whose target page `keep` answers true for.
    void retainIf(const std::function<bool(const CosObj& targetPage)>& keep);

private:
    struct Key {
        int number;
        int generation;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const { return std::hash<int64_t>()((int64_t(key.number) << 16) ^ key.generation); }
    };
    std::unordered_map<Key, QPDFObjectHandle, KeyHash> m_pages;
};

// Copies `source` with every object it references into `target`. Objects
// shared inside the copied graph are copied once and cycles are kept as
// cycles. Page objects are never copied: a reference to a page becomes the
// page's counterpart in `pages`, or null (within one document, an unmapped
// page reference stays as it is). Page-tree nodes become null. The source
// may be closed afterwards: stream data is copied, not referred to.
CosObj cosCopyObject(const CosObj& source, const CosDoc& target, const CosPageMap& pages = {});

} // namespace host
