/*
 * Out-of-line helpers for the Cos layer: decimal text for 16.16 fixed numbers without a stream,
 * the open document behind a handle, emptying and freeing a dictionary, and converting names to
 * atoms or key text. It also reads numbers and four-item rectangles, falling back or failing on
 * malformed or non-finite values. Each helper works on its own arguments and keeps no state.
 */
#include "cos/cos_helpers.h"

#include <array>
#include <cmath>

namespace host::detail {

// Worked example: value 98304 (1.5) gives scaled 307200000 and units 150000 with no remainder, so
// the text is "1" plus decimals 50000 trimmed to "5": "1.5". Value 1 gives scaled 3125, units 1,
// rest 1077 > 1024, so units rounds to 2 and the text is "0.00002".
std::string fixedText(ASFixed value)
{
    // value / 65536 in hundred-thousandths is value * 3125 / 2048: the
    // quotient, rounded half to even as the C library rounds an exact tie.
    const uint64_t magnitude = value < 0 ? uint64_t(-int64_t(value)) : uint64_t(value);
    const uint64_t scaled = magnitude * 3125;
    // A shift by 11 divides by 2048; the low 11 bits kept in `rest` decide the rounding, with 1024
    // being the exact tie.
    uint64_t units = scaled >> 11;
    const uint64_t rest = scaled & 2047;
    if (rest > 1024 || (rest == 1024 && (units & 1)))
        ++units;
    std::string text = value < 0 ? "-" : "";
    text += std::to_string(units / 100000);
    uint32_t decimals = static_cast<uint32_t>(units % 100000);
    if (decimals != 0) {
        char digits[6] = {};
        int length = 5;
        for (int index = 4; index >= 0; --index, decimals /= 10)
            digits[index] = static_cast<char>('0' + decimals % 10);
        // `decimals` is nonzero here, so at least one digit is not '0' and trimming stops before
        // length reaches 0.
        while (digits[length - 1] == '0')
            --length;
        text += '.';
        text.append(digits, static_cast<size_t>(length));
    }
    return text;
}

PDDoc docOfHandle(const QPDFObjectHandle& handle)
{
    auto state = stateOf(handle);
    // Raises for objects with no owner as well as for documents already closed.
    if (!state || !state->qpdf)
        raise(errors::PDBadObject, "the object belongs to no open document");
    return PDDoc(state);
}

void freeDictionary(QPDFObjectHandle dict, QPDF& qpdf)
{
    // Keys are removed first so that handles still held see an empty dictionary. An indirect one
    // then has its number freed by replacing it with null.
    for (const auto& key : dict.getKeys())
        dict.removeKey(key);
    if (dict.isIndirect())
        qpdf.replaceObject(dict.getObjGen(), QPDFObjectHandle::newNull());
}

ASAtom atomOfName(QPDFObjectHandle name)
{
    if (!name.isName())
        return NullAtom;
    // substr(1) drops the leading slash of qpdf's name text.
    return atomFromString(std::string_view(name.getName()).substr(1));
}

std::string nameTreeKeyText(QPDFObjectHandle key)
{
    if (key.isString())
        return key.getStringValue();
    if (key.isName())
        return key.getName().substr(1);
    return std::string();
}

bool hasName(QPDFObjectHandle dict, const char* key, const char* value)
{
    if (!dict.isDictionary())
        return false;
    QPDFObjectHandle entry = dict.getKey(key);
    return entry.isName() && entry.getName() == value;
}

QPDFObjectHandle owned(QPDFObjectHandle handle, QPDF& qpdf)
{
    // Indirect objects already belong to their document; only direct ones need the description so
    // stateOf can find it.
    if (!handle.isIndirect())
        handle.setObjectDescription(&qpdf, "object made by the host");
    return handle;
}

ASFixed fixedOr(QPDFObjectHandle value, ASFixed fallback)
{
    if (!value.isNumber())
        return fallback;
    const double number = value.getNumericValue();
    // NaN and infinities fall back, like non-numbers.
    return std::isfinite(number) ? fixedFromDouble(number) : fallback;
}

bool readRectArray(QPDFObjectHandle value, ASFixedRect& rect)
{
    // `rect` is written only on success; any non-number or non-finite item leaves it as it was.
    if (!value.isArray() || value.getArrayNItems() != 4)
        return false;
    std::array<ASFixed, 4> numbers{};
    for (int index = 0; index < 4; ++index) {
        QPDFObjectHandle item = value.getArrayItem(index);
        if (!item.isNumber() || !std::isfinite(item.getNumericValue()))
            return false;
        numbers[index] = fixedFromDouble(item.getNumericValue());
    }
    rect = fixedRectNormalize(ASFixedRect{numbers[0], numbers[3], numbers[2], numbers[1]});
    return true;
}

} // namespace host::detail
