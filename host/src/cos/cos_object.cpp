// Cos objects: identity, creation and scalar values.
#include "host/cos.h"

#include <cmath>
#include <limits>

#include <qpdf/QPDF.hh>

#include "cos/cos_helpers.h"
#include "cos/doc_state.h"

namespace host {
namespace {

using detail::translateErrors;

// Objects made here know their document, so that cosDocOf and needs-save
// work for direct objects too.
CosObj finish(const CosDoc& doc, QPDFObjectHandle handle, bool indirect)
{
    // doc.qpdf() raises when the CosDoc has no open document. Only indirect objects touch the
    // document, since only they enter it. A direct one just carries the document description.
    QPDF& qpdf = doc.qpdf();
    if (indirect) {
        doc.state()->touch();
        return CosObj(qpdf.makeIndirectObject(handle));
    }
    handle.setObjectDescription(&qpdf, "object made by the host");
    return CosObj(handle);
}

// Marked noreturn so the number switches below need no return after their default case.
[[noreturn]] void mismatch(const char* wanted)
{
    raise(errors::CosTypeMismatch, std::string("not ") + wanted);
}

} // namespace

CosObj::CosObj() : m_handle(QPDFObjectHandle::newNull()) {}

// An uninitialised handle becomes null, so every CosObj holds a usable handle.
CosObj::CosObj(QPDFObjectHandle handle) : m_handle(handle.isInitialized() ? handle : QPDFObjectHandle::newNull()) {}

bool CosObj::isNull() const
{
    return cosType(*this) == CosType::Null;
}

// Indirect objects are equal only to indirect ones with the same number, generation and document,
// so object 5 in two documents differs. Direct scalars compare by value: two direct integers 5 are
// equal. Direct dictionaries, arrays and streams are equal only when they are the same object.
bool CosObj::operator==(const CosObj& other) const
{
    QPDFObjectHandle a = m_handle;
    QPDFObjectHandle b = other.m_handle;
    if (a.isIndirect() || b.isIndirect())
        return a.isIndirect() && b.isIndirect() && a.getObjGen() == b.getObjGen()
               && a.getOwningQPDF() == b.getOwningQPDF();
    if (a.isSameObjectAs(b))
        return true;
    const CosType type = cosType(*this);
    if (type != cosType(other))
        return false;
    switch (type) {
    case CosType::Null:
        return true;
    case CosType::Integer:
        return a.getIntValue() == b.getIntValue();
    case CosType::Fixed:
        return a.getNumericValue() == b.getNumericValue();
    case CosType::Boolean:
        return a.getBoolValue() == b.getBoolValue();
    case CosType::Name:
        return a.getName() == b.getName();
    case CosType::String:
        return a.getStringValue() == b.getStringValue();
    default:
        return false;
    }
}

CosType cosType(const CosObj& obj)
{
    QPDFObjectHandle handle = obj.handle();
    return translateErrors(errors::CosBadObject, [&] {
        // Type codes not listed, null among them, all map to Null.
        switch (handle.getTypeCode()) {
        case ::ot_integer:
            return CosType::Integer;
        case ::ot_real:
            return CosType::Fixed;
        case ::ot_boolean:
            return CosType::Boolean;
        case ::ot_name:
            return CosType::Name;
        case ::ot_string:
            return CosType::String;
        case ::ot_dictionary:
            return CosType::Dictionary;
        case ::ot_array:
            return CosType::Array;
        case ::ot_stream:
            return CosType::Stream;
        default:
            return CosType::Null;
        }
    });
}

bool cosIsIndirect(const CosObj& obj)
{
    return obj.handle().isIndirect();
}

int cosObjectNumber(const CosObj& obj)
{
    // Direct objects report number 0.
    return obj.handle().isIndirect() ? obj.handle().getObjectID() : 0;
}

CosObj cosObjectByNumber(const CosDoc& doc, int number)
{
    // Zero and negative numbers give null without touching the document.
    if (number <= 0)
        return CosObj();
    QPDF& qpdf = doc.qpdf();
    return translateErrors(errors::CosBadObject, [&] {
        // Generation 0 is by far the most common; a later generation is found
        // through the cross-reference table.
        QPDFObjectHandle found = qpdf.getObject(number, 0);
        if (!found.isNull())
            return CosObj(found);
        // The first cross-reference entry with this number wins, whatever its generation. A number
        // in no entry gives null.
        for (const auto& entry : qpdf.getXRefTable()) {
            if (entry.first.getObj() == number)
                return CosObj(qpdf.getObject(entry.first));
        }
        return CosObj();
    });
}

CosDoc cosDocOf(const CosObj& obj)
{
    // An object no registered document owns gives a CosDoc with no state.
    return CosDoc(detail::stateOf(obj.handle()));
}

// ---- Creation -------------------------------------------------------------

CosObj cosNewNull()
{
    return CosObj();
}

CosObj cosNewInteger(const CosDoc& doc, bool indirect, int32_t value)
{
    return finish(doc, QPDFObjectHandle::newInteger(value), indirect);
}

CosObj cosNewFixed(const CosDoc& doc, bool indirect, ASFixed value)
{
    // Five decimals hold every 16.16 value exactly enough to read back the
    // same fixed number.
    return finish(doc, detail::fixedNumber(value), indirect);
}

CosObj cosNewReal(const CosDoc& doc, bool indirect, double value)
{
    if (!std::isfinite(value))
        raise(errors::BadParameter, "a real must be finite");
    // qpdf writes the real with six decimals and trims trailing zeros.
    return finish(doc, QPDFObjectHandle::newReal(value, 6, true), indirect);
}

CosObj cosNewBoolean(const CosDoc& doc, bool indirect, bool value)
{
    return finish(doc, QPDFObjectHandle::newBool(value), indirect);
}

CosObj cosNewName(const CosDoc& doc, bool indirect, ASAtom name)
{
    // The null atom is rejected; any other atom gets the slash a name needs.
    if (name == NullAtom)
        raise(errors::BadParameter, "the null atom is no name");
    return finish(doc, QPDFObjectHandle::newName(std::string("/") + atomToString(name)), indirect);
}

CosObj cosNewString(const CosDoc& doc, bool indirect, std::string_view bytes)
{
    return finish(doc, QPDFObjectHandle::newString(std::string(bytes)), indirect);
}

CosObj cosNewDict(const CosDoc& doc, bool indirect, int /*capacity*/)
{
    // The capacity hint is ignored.
    return finish(doc, QPDFObjectHandle::newDictionary(), indirect);
}

CosObj cosNewArray(const CosDoc& doc, bool indirect, int /*capacity*/)
{
    return finish(doc, QPDFObjectHandle::newArray(), indirect);
}

void cosDestroyObject(const CosObj& obj)
{
    QPDFObjectHandle handle = obj.handle();
    // Direct objects belong to their container, so there is no number to free and nothing happens.
    if (!handle.isIndirect())
        return;
    // For an indirect object no open document owns, doc.qpdf() raises.
    CosDoc doc = cosDocOf(obj);
    QPDF& qpdf = doc.qpdf();
    translateErrors(errors::CosBadObject, [&] { qpdf.replaceObject(handle.getObjGen(), QPDFObjectHandle::newNull()); });
    doc.state()->touch();
    // Reported after the replacement so the outline counter moves when a freed object was an
    // outline item.
    doc.state()->objectFreed(handle.getObjGen());
}

// ---- Scalar values ----------------------------------------------------------

int32_t cosIntegerValue(const CosObj& obj)
{
    // Results are clamped to int32: 3000000000 gives 2147483647. Reals are truncated toward zero
    // first, so -2.7 gives -2. A NaN fails both comparisons and gives the maximum.
    QPDFObjectHandle handle = obj.handle();
    switch (cosType(obj)) {
    case CosType::Integer: {
        const long long value = handle.getIntValue();
        if (value > std::numeric_limits<int32_t>::max())
            return std::numeric_limits<int32_t>::max();
        if (value < std::numeric_limits<int32_t>::min())
            return std::numeric_limits<int32_t>::min();
        return static_cast<int32_t>(value);
    }
    case CosType::Fixed: {
        const double value = std::trunc(handle.getNumericValue());
        if (!(value < 2147483647.0))
            return std::numeric_limits<int32_t>::max();
        if (!(value > -2147483648.0))
            return std::numeric_limits<int32_t>::min();
        return static_cast<int32_t>(value);
    }
    default:
        mismatch("a number");
    }
}

double cosRealValue(const CosObj& obj)
{
    const CosType type = cosType(obj);
    // Integers are accepted too and read as doubles.
    if (type != CosType::Integer && type != CosType::Fixed)
        mismatch("a number");
    QPDFObjectHandle handle = obj.handle();
    return handle.getNumericValue();
}

ASFixed cosFixedValue(const CosObj& obj)
{
    // Goes through cosRealValue, so non-numbers raise CosTypeMismatch and integers are converted.
    return fixedFromDouble(cosRealValue(obj));
}

bool cosBooleanValue(const CosObj& obj)
{
    if (cosType(obj) != CosType::Boolean)
        mismatch("a boolean");
    QPDFObjectHandle handle = obj.handle();
    return handle.getBoolValue();
}

ASAtom cosNameValue(const CosObj& obj)
{
    if (cosType(obj) != CosType::Name)
        mismatch("a name");
    QPDFObjectHandle handle = obj.handle();
    const std::string name = handle.getName();
    // substr(1) drops the slash before the name becomes an atom.
    return atomFromString(std::string_view(name).substr(1));
}

std::string cosStringValue(const CosObj& obj)
{
    if (cosType(obj) != CosType::String)
        mismatch("a string");
    QPDFObjectHandle handle = obj.handle();
    return handle.getStringValue();
}

} // namespace host
