/*
 * Acquires a page after checking the host's page-model version, and releases it when the holder
 * goes away.
 */
#include "Libraries/Corvale/Acrobat/StAcroAcquirePage.h"

#include "Libraries/Corvale/Acrobat/HostVersion.h"

StAcroAcquirePage::StAcroAcquirePage(const host::PDDoc& doc, long pageNum)
{
    ORV_REQUIRE_HOST(host::Area::PDModel, 2, 0, "gPDModelVersion >=PDModelHFT_VERSION_2");
    mPage = host::acquirePage(doc, static_cast<int>(pageNum));
}

StAcroAcquirePage::~StAcroAcquirePage()
{
    // A null page is not released.
    if (!mPage.isNull())
        host::releasePage(mPage);
}
