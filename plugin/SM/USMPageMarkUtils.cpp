// Writing and removing the marks of one page.
#include "SM/USMPageMarkUtils.h"

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "SM/PageMarkDocument.h"
#include "SM/PageMarkFormat.h"
#include "host/text.h"

namespace {

// The rectangle of a new mark: a fixed box hanging from the top-left corner
// of the crop box. The page's rotation is not taken into account.
host::ASFixedRect MarkRectangle(const host::PDPage& page)
{
    ORV_REQUIRE_HOST(host::Area::PDModel, 2, 0, "gPDModelVersion >=0x00020000");
    const host::ASFixedRect crop = host::pageBox(page, host::PageBox::Crop);
    host::ASFixedRect rect = crop;
    rect.right = crop.left + host::fixedFromInt(pagemark::kWidth);
    rect.bottom = crop.top - host::fixedFromInt(pagemark::kHeight);
    return rect;
}

} // namespace

bool USMPageMarkUtils::MarkThisPageWithThisName(const host::PDPage& page, const host::CosDoc& cosDoc,
                                                const char* fileName, const char* title, const char* subject,
                                                const char* author, const char* keywords, host::PDAnnot* newAnnot)
{
    host::ASFixedRect rect;
    try {
        RemoveNameMarksFromThisPage(page);
        if (fileName[0] == '\0')
            return false;
        rect = MarkRectangle(page);
    } catch (const host::HostError&) {
        return false;
    }

    host::PDAnnot annot;
    try {
        ORV_REQUIRE_HOST(host::Area::PDModel, 2, 0, "gPDModelVersion >=0x00020000");
        const int count = host::annotCount(page);
        annot = host::createAnnot(page, host::atomFromString(pagemark::kSubtype), rect);
        host::addAnnot(page, count - 1, annot);
    } catch (const host::HostError&) {
        return false;
    }

    try {
        const host::CosObj dict = annot.cosObj();
        if (host::cosType(dict) == host::CosType::Dictionary) {
            ORV_REQUIRE_HOST(host::Area::Cos, 6, 0, "gCosVersion >=0x00060000");
            const char* values[pagemark::kValueCount] = {fileName, title, subject, author, keywords};
            for (int i = 0; i < pagemark::kValueCount; ++i) {
                const std::string value = host::utf8Prefix(values[i], pagemark::kValueLimit);
                host::cosDictPut(dict, pagemark::kKeys[i], host::cosNewString(cosDoc, false, value));
            }
        }
    } catch (const host::HostError&) {
        // A mark without all of its values would be read as incomplete or
        // with wrong information: it is taken off again.
        try {
            const int index = host::annotIndex(page, annot);
            if (index >= 0)
                host::removeAnnot(page, index);
        } catch (const host::HostError&) {
        }
        return false;
    }
    if (newAnnot)
        *newAnnot = annot;
    return true;
}

void USMPageMarkUtils::RemoveNameMarksFromThisPage(const host::PDPage& page)
{
    ORV_REQUIRE_HOST(host::Area::PDModel, 2, 0, "gPDModelVersion >=0x00020000");
    // From the last to the first, so that the positions still to visit stay
    // valid after each removal.
    for (int i = host::annotCount(page) - 1; i >= 0; --i)
        if (pagemark::IsPageMark(host::annotAt(page, i).cosObj()))
            host::removeAnnot(page, i);
}
