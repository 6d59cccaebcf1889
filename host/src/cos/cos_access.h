// Helpers the Cos calls share: checked access to containers.
#pragma once

#include <string>
#include <string_view>

#include "host/cos.h"

namespace host::detail {

// "/Key" for a key given without its slash.
inline std::string nameKey(std::string_view key)
{
    std::string result;
    result.reserve(key.size() + 1);
    result += '/';
    result += key;
    return result;
}
inline std::string nameKey(ASAtom key)
{
    if (key == NullAtom)
        raise(errors::BadParameter, "the null atom is no key");
    return nameKey(std::string_view(atomToString(key)));
}

// The dictionary itself, or a stream's attributes; raises CosTypeMismatch
// for anything else.
QPDFObjectHandle dictionaryOf(const CosObj& obj);
// The array itself; raises CosTypeMismatch for anything else.
QPDFObjectHandle arrayOf(const CosObj& obj);

// Raises CosBadObject when `value` is an indirect object of another
// document than `container`'s: it has to be copied first (cosCopyObject).
inline void checkSameDocument(const QPDFObjectHandle& container, const QPDFObjectHandle& value)
{
    if (!value.isIndirect())
        return;
    const QPDF* owner = container.getOwningQPDF();
    if (owner && value.getOwningQPDF() != owner)
        raise(errors::CosBadObject, "the object belongs to another document; copy it first");
}

} // namespace host::detail
