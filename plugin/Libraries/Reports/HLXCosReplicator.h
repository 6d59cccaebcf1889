// One copy of Cos objects into a target document, as the Replicate
// functions of HLXAcroStuff.h make it. The replicator remembers the indirect
// dictionaries it has copied, so each is copied once and a structure that
// leads back to itself ends; arrays, always copied direct, end a cycle with
// null.
#pragma once

#include <cstdint>
#include <map>

#include "Libraries/Corvale/Cos/CosObjectKey.h"
#include "host/cos.h"

class HLXCosReplicator {
public:
    explicit HLXCosReplicator(const host::CosDoc& target) : mTarget(target) {}

    host::CosObj Object(bool indirect, const host::CosObj& obj);
    host::CosObj Array(const host::CosObj& array, int32_t first, int32_t last);
    void DictContents(const host::CosObj& source, const host::CosObj& target);

    // Entries of an array copied whole; the rest become null.
    static constexpr int32_t kLastArrayIndex = 9999;

private:
    host::CosObj Dictionary(const host::CosObj& dict);
    void CopyEntry(const host::CosObj& target, host::ASAtom key, const host::CosObj& value);

    host::CosDoc mTarget;
    std::map<CosObjectKey, host::CosObj> mDictionaries;
};
