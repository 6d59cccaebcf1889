// What names one indirect object across documents: its document and its
// object number. Direct objects have the number 0.
#pragma once

#include <utility>

#include "host/cos.h"

using CosObjectKey = std::pair<const void*, int>;

inline CosObjectKey CosObjectKeyOf(const host::CosObj& obj)
{
    return {host::cosDocOf(obj).state().get(), host::cosObjectNumber(obj)};
}
