/*
 * Wraps one host Cos object together with the document it belongs to, and reads, replaces, copies
 * and prints it according to the type the host reports. Each constructor runs the host version
 * check first. The value setters make a new object in the wrapper's document, so that document
 * must be set before they are called. CopyCosObj copies scalars itself and hands dictionaries,
 * arrays and streams to their own wrappers. StCosDuplicating stops a copy that leads back to a
 * container already being copied. Dump works the same way, printing scalars itself and handing
 * containers to their wrappers.
 */
#include "Libraries/Corvale/Cos/CCosObj.h"

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "Libraries/Corvale/Cos/CCosArray.h"
#include "Libraries/Corvale/Cos/CCosDict.h"
#include "Libraries/Corvale/Cos/CCosStream.h"
#include "Libraries/Corvale/Cos/StCosDuplicating.h"
#include "Libraries/Corvale/Utilities/UFixedUtils.h"

namespace {

// Every constructor calls this, so no wrapper is made before the host's Cos and Core areas pass
// the version requirement.
void RequireCosHost()
{
    ORV_REQUIRE_HOST(host::Area::Cos, 2, 0, "gCosVersion >=CosHFT_VERSION_2");
    ORV_REQUIRE_HOST(host::Area::Core, 2, 0, "gCoreVersion >=CoreHFT_VERSION_2");
}

} // namespace

CCosObj::CCosObj() { RequireCosHost(); }

CCosObj::CCosObj(const host::CosDoc& doc) : mCosDoc(doc) { RequireCosHost(); }

CCosObj::CCosObj(const host::CosDoc& doc, const host::CosObj& obj) : mCosObj(obj), mCosDoc(doc) { RequireCosHost(); }

// The member initialiser sets mCosDoc before SetValue runs, so the new direct integer is made in
// doc.
CCosObj::CCosObj(const host::CosDoc& doc, int32_t value) : mCosDoc(doc)
{
    RequireCosHost();
    SetValue(value, false);
}

CCosObj::CCosObj(const host::CosDoc& doc, double value) : mCosDoc(doc)
{
    RequireCosHost();
    SetValue(value, false);
}

CCosObj::~CCosObj() = default;

void CCosObj::SetDoc(const host::CosDoc& doc) { mCosDoc = doc; }

host::CosDoc CCosObj::GetDoc() const { return mCosDoc; }

void CCosObj::SetCosObj(const host::CosObj& obj) { mCosObj = obj; }

void CCosObj::SetValue(const host::CosObj& obj) { SetCosObj(obj); }

// Both handles are copied, so the two wrappers then share one host object and nothing is
// duplicated.
CCosObj& CCosObj::operator=(const CCosObj& other)
{
    mCosObj = other.mCosObj;
    mCosDoc = other.mCosDoc;
    return *this;
}

// A wrapper counts as null only when its object equals the host's null object.
bool CCosObj::IsNullObj() const { return mCosObj == host::cosNewNull(); }

int CCosObj::GetType() const { return static_cast<int>(host::cosType(mCosObj)); }

bool CCosObj::GetIsIndirect() const { return host::cosIsIndirect(mCosObj); }

// This relies on the type codes running null, integer, fixed, boolean, name as 0 to 4, below every
// container code.
bool CCosObj::GetIsScalar() const { return GetType() <= kTypeName; }

// The lambda forwards each entry to the virtual EnumObjs, so a subclass receives the entries, and
// its false answer ends the walk.
bool CCosObj::EnumSubObjects()
{
    return host::cosEnumerate(mCosObj, [this](const host::CosObj& key, const host::CosObj& value) {
        return EnumObjs(key, value);
    });
}

bool CCosObj::EnumObjs(const host::CosObj&, const host::CosObj&) { return true; }

int32_t CCosObj::GetValueInteger() const
{
    switch (GetType()) {
    case kTypeInteger:
        return host::cosIntegerValue(mCosObj);
    // Adding 0x8000, half of 1.0 in 16.16, before the shift rounds halves up: 1.5 (0x18000) gives
    // 0x20000, so 2; -1.5 gives -0x10000, so -1.
    case kTypeFixed:
        // Widened first: the largest fixed values would overflow the sum.
        return static_cast<int32_t>((static_cast<int64_t>(host::cosFixedValue(mCosObj)) + 0x8000) >> 16);
    default:
        return 0;
    }
}

host::ASFixed CCosObj::GetValueFixed() const
{
    switch (GetType()) {
    case kTypeFixed:
        return host::cosFixedValue(mCosObj);
    case kTypeInteger: {
        const int32_t value = host::cosIntegerValue(mCosObj);
        // Only whole values from -32767 to 32767 fit the 16-bit integer part: 40000 gives
        // FixedMax, and 3 gives 3 * 65536 = 196608.
        if (value < -32767)
            return host::FixedMin;
        if (value > 32767)
            return host::FixedMax;
        return value * 65536;
    }
    default:
        return 0;
    }
}

double CCosObj::GetValueFloat() const { return UFixedUtils::FixedToReal(GetValueFixed()); }

bool CCosObj::GetValueBoolean() const { return host::cosBooleanValue(mCosObj); }

host::ASAtom CCosObj::GetValueName() const { return host::cosNameValue(mCosObj); }

void CCosObj::SetValue(int32_t value, bool indirect) { mCosObj = host::cosNewInteger(mCosDoc, indirect, value); }

void CCosObj::SetFixedValue(host::ASFixed value, bool indirect)
{
    mCosObj = host::cosNewFixed(mCosDoc, indirect, value);
}

void CCosObj::SetValue(double value, bool indirect) { SetFixedValue(host::fixedFromDouble(value), indirect); }

host::CosObj CCosObj::CopyCosObj(bool byReference)
{
    // A shared reference is answered only for an indirect object; a direct one, even with
    // byReference, is copied below.
    if (byReference && GetIsIndirect())
        return mCosObj;
    const int type = GetType();
    switch (type) {
    case kTypeInteger:
        return host::cosNewInteger(mCosDoc, false, GetValueInteger());
    case kTypeFixed:
        // The fixed value goes through double and back, so the copy holds whatever the host's
        // conversion makes of it.
        return host::cosNewFixed(mCosDoc, false, host::fixedFromDouble(GetValueFloat()));
    case kTypeBoolean:
        return host::cosNewBoolean(mCosDoc, false, GetValueBoolean());
    case kTypeName:
        return host::cosNewName(mCosDoc, false, GetValueName());
    case kTypeString:
        return host::cosNewString(mCosDoc, false, host::cosStringValue(mCosObj));
    case kTypeDictionary:
    case kTypeArray:
    case kTypeStream:
        // Containers leave the switch for the cycle check and their own wrappers' copy.
        break;
    default:
        // Any other type code is copied as the null object.
        return host::cosNewNull();
    }

    // A structure that led back to a container being duplicated ends here.
    if (StCosDuplicating::IsDuplicating(mCosObj))
        return mCosObj;
    // Each container wrapper is asked for a direct copy, and byReference passes on to its entries.
    if (type == kTypeDictionary)
        return CCosDict(mCosDoc, mCosObj).GetCopyCosObj(false, byReference);
    if (type == kTypeArray)
        return CCosArray(mCosDoc, mCosObj).GetCopyCosObj(false, byReference);
    return CCosStream(mCosDoc, mCosObj).GetCopyCosObj(false, byReference);
}

// Scalars print one per line; containers print through their wrappers' DumpCosObj.
void CCosObj::Dump(std::FILE* file)
{
    switch (GetType()) {
    case kTypeNull:
        std::fprintf(file, "CosNull\n");
        break;
    case kTypeInteger:
        std::fprintf(file, "%d\n", GetValueInteger());
        break;
    case kTypeFixed:
        std::fprintf(file, "%5.2f\n", GetValueFloat());
        break;
    case kTypeBoolean:
        std::fprintf(file, "%s\n", GetValueBoolean() ? "true" : "false");
        break;
    case kTypeName:
        std::fprintf(file, "/%s\n", host::atomToString(GetValueName()));
        break;
    case kTypeString: {
        // The string is written with fwrite and its byte count, so zero bytes inside it reach the
        // file as well.
        const std::string bytes = host::cosStringValue(mCosObj);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fprintf(file, "\n");
        break;
    }
    case kTypeDictionary:
        CCosDict(mCosDoc, mCosObj).DumpCosObj(file);
        break;
    case kTypeArray:
        CCosArray(mCosDoc, mCosObj).DumpCosObj(file);
        break;
    case kTypeStream:
        CCosStream(mCosDoc, mCosObj).DumpCosObj(file);
        break;
    default:
        break;
    }
}
