#include "Stamper/Engine/StampFields.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace stampfields {

using host::CabinetValueKind;

bool Same(const host::ASCab& one, const host::ASCab& other, const std::string& key)
{
    const CabinetValueKind kind = one.kindOf(key);
    if (kind != other.kindOf(key))
        return false;
    switch (kind) {
    case CabinetValueKind::Missing:
    case CabinetValueKind::Null:
        return true;
    case CabinetValueKind::Integer:
        return one.getInteger(key) == other.getInteger(key);
    case CabinetValueKind::Boolean:
        return one.getBoolean(key) == other.getBoolean(key);
    case CabinetValueKind::Double: {
        const double a = one.getDouble(key), b = other.getDouble(key);
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    case CabinetValueKind::Atom:
        return one.getAtom(key) == other.getAtom(key);
    case CabinetValueKind::String:
        return std::strcmp(one.getString(key, ""), other.getString(key, "")) == 0;
    case CabinetValueKind::Text:
        return *one.getText(key) == *other.getText(key);
    case CabinetValueKind::Binary: {
        size_t sizeOne = 0, sizeOther = 0;
        const void* a = one.getBinary(key, &sizeOne);
        const void* b = other.getBinary(key, &sizeOther);
        return sizeOne == sizeOther && (sizeOne == 0 || std::memcmp(a, b, sizeOne) == 0);
    }
    case CabinetValueKind::Cabinet:
        return *one.getCabinet(key) == *other.getCabinet(key);
    case CabinetValueKind::Pointer:
        // Belongs to one process and one owner: never a stamp's field.
        return true;
    }
    return false;
}

void Copy(const host::ASCab& from, host::ASCab& to, const std::string& key)
{
    switch (from.kindOf(key)) {
    case CabinetValueKind::Missing:
        to.remove(key);
        return;
    case CabinetValueKind::Null:
        to.putNull(key);
        return;
    case CabinetValueKind::Integer:
        to.putInteger(key, from.getInteger(key));
        return;
    case CabinetValueKind::Boolean:
        to.putBoolean(key, from.getBoolean(key));
        return;
    case CabinetValueKind::Double:
        to.putDouble(key, from.getDouble(key));
        return;
    case CabinetValueKind::Atom:
        to.putAtom(key, from.getAtom(key));
        return;
    case CabinetValueKind::String:
        to.putString(key, from.getString(key, ""));
        return;
    case CabinetValueKind::Text:
        to.putText(key, *from.getText(key));
        return;
    case CabinetValueKind::Binary: {
        size_t size = 0;
        const void* bytes = from.getBinary(key, &size);
        to.putBinary(key, bytes, size);
        return;
    }
    case CabinetValueKind::Cabinet:
        to.putCabinet(key, from.getCabinet(key)->duplicate());
        return;
    case CabinetValueKind::Pointer:
        return;
    }
}

std::vector<std::string> Changed(const host::ASCab& before, const host::ASCab& after)
{
    std::vector<std::string> changed;
    for (const std::string& key : after.keys())
        if (!Same(before, after, key))
            changed.push_back(key);
    for (const std::string& key : before.keys())
        if (!after.isKnown(key))
            changed.push_back(key);
    return changed;
}

} // namespace stampfields
