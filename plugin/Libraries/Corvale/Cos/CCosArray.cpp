/*
 * Wraps a Cos array held in the base's mCosObj and mCosDoc. Creation and element reads turn host
 * failures into plug-in errors. Stores alert the user before passing the failure on. Copies and
 * dumps visit each element through a temporary CCosObj wrapper.
 */
#include "Libraries/Corvale/Cos/CCosArray.h"

#include "Libraries/Corvale/Cos/CosHostErrors.h"
#include "Libraries/Corvale/Cos/StCosDuplicating.h"
#include "Libraries/Corvale/Headers/CorvaleErrors.h"

namespace {
// Room for the host's message in the alert of a failed store.
constexpr size_t kHostMessageSize = 256;
} // namespace

CCosArray::CCosArray(const host::CosDoc& doc, const host::CosObj& obj) : CCosObj(doc, obj) {}

CCosArray::CCosArray(const host::CosDoc& doc, bool indirect, int32_t capacity) : CCosObj(doc)
{
    CreateNewArray(indirect, capacity);
}

CCosArray::~CCosArray() = default;

void CCosArray::CreateNewArray(bool indirect, int32_t capacity)
{
    mCosObj = WithPluginError(kMemoryFullError, [&] { return host::cosNewArray(mCosDoc, indirect, capacity); });
}

int32_t CCosArray::GetLength() const { return host::cosArrayLength(mCosObj); }

host::CosObj CCosArray::GetCosObjByIndex(int32_t index) const
{
    return WithPluginError(kCosNotFoundError, [&] { return host::cosArrayGet(mCosObj, index); });
}

void CCosArray::Put(int32_t index, const host::CosObj& obj)
{
    try {
        host::cosArrayPut(mCosObj, index, obj);
    } catch (const host::HostError& error) {
        // The alert is shown before the throw, so the host's message is shown even when a caller
        // catches the error.
        ShowHostErrorAlert(error.code(), kHostMessageSize);
        throw host::PluginError(static_cast<int16_t>(error.code()), error.what());
    }
}

void CCosArray::Put(int32_t index, double value) { Put(index, CCosObj(mCosDoc, value)); }

void CCosArray::Put(int32_t index, int32_t value) { Put(index, CCosObj(mCosDoc, value)); }

host::CosObj CCosArray::GetCopyCosObj(bool indirect, bool byReference)
{
    const StCosDuplicating duplicating(mCosObj);
    const int32_t length = GetLength();
    // The copy gets the source's length as its capacity and is filled index by index from 0. Each
    // element is copied by CCosObj::CopyCosObj with the same byReference.
    CCosArray copy(mCosDoc, indirect, length);
    for (int32_t index = 0; index < length; ++index)
        copy.Put(index, CCosObj(mCosDoc, GetCosObjByIndex(index)).CopyCosObj(byReference));
    return copy;
}

void CCosArray::DumpCosObj(std::FILE* file)
{
    std::fprintf(file, "[\n");
    const int32_t length = GetLength();
    for (int32_t index = 0; index < length; ++index)
        CCosObj(mCosDoc, GetCosObjByIndex(index)).Dump(file);
    std::fprintf(file, "]\n");
}
