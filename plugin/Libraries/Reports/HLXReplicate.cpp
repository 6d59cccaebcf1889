// The copies of HLXAcroStuff.h into another document.
#include <algorithm>
#include <string>

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "Libraries/Reports/HLXAcroStuff.h"
#include "Libraries/Reports/HLXCosReplicator.h"

namespace {

// Every entry point below calls this before any Cos call.
void RequireCosHost() { ORV_REQUIRE_HOST(host::Area::Cos, 2, 0, "gCosVersion >=CosHFT_VERSION_2"); }

} // namespace

host::CosObj ReplicateCosNameIntoDoc(const host::CosObj& name, const host::CosDoc& doc)
{
    RequireCosHost();
    // The copy is a new name in doc, built from the source name's value.
    return host::cosNewName(doc, false, host::cosNameValue(name));
}

host::CosObj ReplicateCosStringIntoDoc(const host::CosObj& string, const host::CosDoc& doc)
{
    RequireCosHost();
    std::string bytes = host::cosStringValue(string);
    // Strings longer than kReplicatedStringLimit lose their tail; shorter ones keep their full
    // size, since min returns their own length.
    bytes.resize(std::min(bytes.size(), static_cast<size_t>(kReplicatedStringLimit)));
    return host::cosNewString(doc, false, bytes);
}

host::CosObj ReplicateCosArrayIntoDoc(const host::CosDoc& doc, const host::CosObj& array, int32_t first, int32_t last)
{
    RequireCosHost();
    // A fresh replicator bound to doc serves each call, so no state carries over between calls.
    return HLXCosReplicator(doc).Array(array, first, last);
}

host::CosObj ReplicateCosObjIntoDoc(const host::CosDoc& doc, bool indirect, const host::CosObj& obj)
{
    RequireCosHost();
    return HLXCosReplicator(doc).Object(indirect, obj);
}

void CopyDictContentsIntoDict(const host::CosObj& source, const host::CosObj& target)
{
    RequireCosHost();
    // The target's own document receives the copies, so source may belong to another document.
    HLXCosReplicator(host::cosDocOf(target)).DictContents(source, target);
}
