#include "Libraries/Corvale/Acrobat/StAcroSaveSaveState.h"

#include "Libraries/Corvale/Acrobat/HostVersion.h"

StAcroSaveSaveState::StAcroSaveSaveState(const host::PDDoc& doc) : mDoc(doc), mFlags(host::documentFlags(doc)) {}

StAcroSaveSaveState::~StAcroSaveSaveState()
{
    if (mFlags & host::docflags::NeedsSave)
        return;
    try {
        ORV_REQUIRE_HOST(host::Area::PDModel, 2, 1, "gPDModelVersion >=PDModelHFT_VERSION_2_1");
        if (host::isDocumentOpen(mDoc))
            host::clearDocumentFlags(mDoc, host::docflags::NeedsSave);
    } catch (...) {
        // A destructor must not throw; an old host simply keeps the flag.
    }
}
