/*
 * Wraps a Cos dictionary held in the base's mCosObj and mCosDoc. Reads go through GetKeyCosObj and
 * OrFallback, so one flag chooses between a quiet default and a thrown error. Copying and dumping
 * set mEnumAction, and the target or file, before EnumSubObjects hands each entry to EnumObjs.
 */
#include "Libraries/Corvale/Cos/CCosDict.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "Libraries/Corvale/Acrobat/AssertionReport.h"
#include "Libraries/Corvale/Cos/CosHostErrors.h"
#include "Libraries/Corvale/Cos/StCosDuplicating.h"
#include "Libraries/Corvale/Headers/CorvaleErrors.h"

CCosDict::CCosDict(const host::CosDoc& doc, const host::CosObj& obj) : CCosObj(doc, obj)
{
    ORV_ASSERT_TEXT(GetType() == kTypeDictionary, "CosObjGetType(inCosDict) == CosDict");
}

CCosDict::CCosDict(const host::CosDoc& doc, bool indirect, int32_t capacity) : CCosObj(doc)
{
    NewCosDict(indirect, capacity);
}

CCosDict::~CCosDict() = default;

void CCosDict::NewCosDict(bool indirect, int32_t capacity)
{
    ORV_ASSERT_TEXT(!mCosDoc.isNull(), "mCosDoc != NULL");
    mCosObj = WithPluginError(kMemoryFullError, [&] { return host::cosNewDict(mCosDoc, indirect, capacity); });
}

bool CCosDict::KnownKey(host::ASAtom key) const { return host::cosDictKnown(mCosObj, key); }

void CCosDict::AddKey(host::ASAtom key, const host::CosObj& obj)
{
    WithPluginError(kMemoryFullError, [&] { host::cosDictPut(mCosObj, key, obj); });
}

void CCosDict::AddKey(host::ASAtom key, const char* text, int32_t length, bool indirect)
{
    WithPluginError(kMemoryFullError, [&] {
        // A zero or negative length makes an empty string. The view is built by count, so zero
        // bytes inside text are kept.
        const std::string_view bytes(text, length > 0 ? static_cast<size_t>(length) : 0);
        host::cosDictPut(mCosObj, key, host::cosNewString(mCosDoc, indirect, bytes));
    });
}

void CCosDict::AddKey(host::ASAtom key, const char* text, bool indirect)
{
    // text must not be null, since strlen reads it, and the string stops at its first zero byte.
    AddKey(key, text, static_cast<int32_t>(std::strlen(text)), indirect);
}

void CCosDict::AddKey(host::ASAtom key, host::ASAtom name, bool indirect)
{
    WithPluginError(kMemoryFullError,
                         [&] { host::cosDictPut(mCosObj, key, host::cosNewName(mCosDoc, indirect, name)); });
}

void CCosDict::AddKey(host::ASAtom key, int32_t value, bool indirect)
{
    WithPluginError(kMemoryFullError,
                         [&] { host::cosDictPut(mCosObj, key, host::cosNewInteger(mCosDoc, indirect, value)); });
}

host::CosObj CCosDict::GetKeyCosObj(host::ASAtom key, bool throwOnError) const
{
    host::CosObj value;
    try {
        // A host failure becomes the null object, so it meets the same null test as a missing key.
        value = host::cosDictGet(mCosObj, key);
    } catch (const host::HostError&) {
        value = host::cosNewNull();
    }
    if (throwOnError && value.isNull())
        throw host::PluginError(kCosNotFoundError, std::string("no entry /") + host::atomToString(key));
    return value;
}

int32_t CCosDict::GetKeyInteger(host::ASAtom key, bool throwOnError) const
{
    return OrFallback<int32_t>(throwOnError, 0,
                               [&] { return host::cosIntegerValue(GetKeyCosObj(key, throwOnError)); });
}

host::ASAtom CCosDict::GetKeyName(host::ASAtom key, bool throwOnError) const
{
    return OrFallback<host::ASAtom>(throwOnError, host::NullAtom,
                                    [&] { return host::cosNameValue(GetKeyCosObj(key, throwOnError)); });
}

const char* CCosDict::GetKeyString(host::ASAtom key, int32_t* length, bool throwOnError) const
{
    const bool found = OrFallback<bool>(throwOnError, false, [&] {
        // The bytes live in the static smKeyBytes, so the answer is overwritten by the next call
        // of this form on any dictionary.
        smKeyBytes = host::cosStringValue(GetKeyCosObj(key, throwOnError));
        return true;
    });
    if (!found)
        return nullptr;
    if (length)
        *length = static_cast<int32_t>(smKeyBytes.size());
    return smKeyBytes.data();
}

char* CCosDict::GetKeyString(host::ASAtom key, bool throwOnError) const
{
    const std::string bytes = OrFallback<std::string>(
        throwOnError, std::string(), [&] { return host::cosStringValue(GetKeyCosObj(key, throwOnError)); });
    // strlen stops at the first zero byte, then the count is capped. A 1500-byte string without
    // zeros copies 1024 bytes, and smKeyText[1024] takes the terminator.
    const size_t textLength = std::min(std::strlen(bytes.c_str()), static_cast<size_t>(kKeyTextSize));
    std::memcpy(smKeyText, bytes.data(), textLength);
    smKeyText[textLength] = '\0';
    return smKeyText;
}

void CCosDict::RemoveKey(host::ASAtom key, bool throwOnError)
{
    try {
        host::cosDictRemove(mCosObj, key);
    } catch (const host::HostError& error) {
        // Without throwOnError the failure is dropped, and the key may still be in the dictionary.
        if (throwOnError)
            throw host::PluginError(kCosRemoveError, error.what());
    }
}

host::CosObj CCosDict::GetCopyCosObj(bool indirect, bool byReference)
{
    const StCosDuplicating duplicating(mCosObj);
    // The target is made with capacity 1, whatever the source's size, and EnumObjs fills it.
    mEnumTarget = WithPluginError(kMemoryFullError, [&] { return host::cosNewDict(mCosDoc, indirect, 1); });
    mEnumAction = byReference ? kCopyKeepingReferences : kCopyEverything;
    EnumSubObjects();
    return mEnumTarget;
}

void CCosDict::DumpCosObj(std::FILE* file)
{
    // Set before EnumSubObjects, since EnumObjs writes each entry to mDumpFile.
    mDumpFile = file;
    mEnumAction = kDump;
    std::fprintf(file, "<<\n");
    EnumSubObjects();
    std::fprintf(file, ">>\n");
}

bool CCosDict::EnumObjs(const host::CosObj& key, const host::CosObj& value)
{
    const host::ASAtom name = host::cosNameValue(key);
    switch (mEnumAction) {
    case kCopyKeepingReferences:
        // An indirect value is put as the same reference, shared with the source. A direct one is
        // copied with CopyCosObj(true), keeping references inside it.
        if (host::cosIsIndirect(value))
            host::cosDictPut(mEnumTarget, name, value);
        else
            host::cosDictPut(mEnumTarget, name, CCosObj(mCosDoc, value).CopyCosObj(true));
        break;
    case kCopyEverything:
        host::cosDictPut(mEnumTarget, name, CCosObj(mCosDoc, value).CopyCosObj(false));
        break;
    case kDump:
        std::fprintf(mDumpFile, "%s : ", host::atomToString(name));
        CCosObj(mCosDoc, value).Dump(mDumpFile);
        break;
    default:
        break;
    }
    // Answers true for every entry, never asking the enumeration to stop.
    return true;
}
