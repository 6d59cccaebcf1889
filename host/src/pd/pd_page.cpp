// Pages: access by number, boxes, rotation and the page matrices.
#include <array>
#include <cmath>

#include "cos/cos_helpers.h"

namespace host {
namespace {

using detail::openState;
using detail::translateErrors;

// PDF's defaults when a page has no usable media box: US Letter.
constexpr double LetterWidth = 612;
constexpr double LetterHeight = 792;

// The key of each box, by PageBox.
constexpr std::array<const char*, 5> BoxKeys = {"/MediaBox", "/CropBox", "/BleedBox", "/TrimBox", "/ArtBox"};

// Accepts only an array of exactly four finite numbers and leaves `rect` untouched otherwise. [llx
// lly urx ury] goes in as left, top, right, bottom, and normalizing puts reversed corners in
// order, so [612 792 0 0] reads like [0 0 612 792].
bool readRect(QPDFObjectHandle value, ASFixedRect& rect)
{
    if (!value.isArray() || value.getArrayNItems() != 4)
        return false;
    std::array<double, 4> numbers{};
    for (int index = 0; index < 4; ++index) {
        QPDFObjectHandle item = value.getArrayItem(index);
        if (!item.isNumber() || !std::isfinite(item.getNumericValue()))
            return false;
        numbers[index] = item.getNumericValue();
    }
    rect = fixedRectNormalize(ASFixedRect{fixedFromDouble(numbers[0]), fixedFromDouble(numbers[3]),
                                          fixedFromDouble(numbers[2]), fixedFromDouble(numbers[1])});
    return true;
}

ASFixedRect mediaBox(QPDFObjectHandle page)
{
    ASFixedRect rect;
    // The media box may come from an ancestor node; an unreadable one gives the Letter default.
    if (readRect(detail::inheritedAttribute(page, "/MediaBox"), rect))
        return rect;
    return ASFixedRect{0, fixedFromDouble(LetterHeight), fixedFromDouble(LetterWidth), 0};
}

ASFixedRect cropBox(QPDFObjectHandle page)
{
    ASFixedRect rect;
    // A missing or unreadable crop box falls back to the media box.
    if (readRect(detail::inheritedAttribute(page, "/CropBox"), rect))
        return rect;
    return mediaBox(page);
}

QPDFObjectHandle pageHandle(const PDPage& page)
{
    if (page.isNull())
        raise(errors::PDBadObject, "no page");
    // openState is called on the page's document before its handle is used.
    openState(page.doc());
    return page.dict().handle();
}

} // namespace

int pageCount(const PDDoc& doc)
{
    return static_cast<int>(openState(doc).pages().size());
}

PDPage acquirePage(const PDDoc& doc, int index)
{
    const auto& pages = openState(doc).pages();
    if (index < 0 || index >= static_cast<int>(pages.size()))
        raise(errors::PDPageRange, "page " + std::to_string(index) + " of " + std::to_string(pages.size()));
    return PDPage(doc, CosObj(pages[index]));
}

void releasePage(PDPage& page) noexcept
{
    page.release();
}

// Only a dictionary that is a page of this document becomes a PDPage; pageNumberOfDict decides.
PDPage pageFromDict(const PDDoc& doc, const CosObj& pageDict)
{
    if (pageNumberOfDict(doc, pageDict) < 0)
        raise(errors::PDPageRange, "not a page of this document");
    return PDPage(doc, pageDict);
}

int pageNumber(const PDPage& page)
{
    if (page.isNull())
        return -1;
    return pageNumberOfDict(page.doc(), page.dict());
}

int pageNumberOfDict(const PDDoc& doc, const CosObj& pageDict)
{
    auto& state = openState(doc);
    const QPDFObjectHandle& handle = pageDict.handle();
    // A direct object, or one of another QPDF, is never a page of this document.
    if (!handle.isIndirect() || handle.getOwningQPDF() != &state.document())
        return -1;
    return state.pageNumberOf(handle.getObjGen());
}

ASFixedRect pageBox(const PDPage& page, PageBox box)
{
    QPDFObjectHandle dict = pageHandle(page);
    return translateErrors(errors::PDBadObject, [&] {
        switch (box) {
        case PageBox::Media:
            return mediaBox(dict);
        case PageBox::Crop:
            return cropBox(dict);
        // Bleed, trim and art boxes are read only from the page itself, not inherited, and fall
        // back to the crop box; BoxKeys is indexed by the PageBox value.
        default: {
            ASFixedRect rect;
            if (readRect(dict.getKey(BoxKeys[static_cast<size_t>(box)]), rect))
                return rect;
            return cropBox(dict);
        }
        }
    });
}

void setPageBox(const PDPage& page, PageBox box, const ASFixedRect& rect)
{
    QPDFObjectHandle dict = pageHandle(page);
    // The box is written on the page itself, even when it was inherited before.
    translateErrors(errors::PDBadObject, [&] { dict.replaceKey(BoxKeys[static_cast<size_t>(box)], detail::rectArray(rect)); });
    openState(page.doc()).touch();
}

int pageRotation(const PDPage& page)
{
    QPDFObjectHandle dict = pageHandle(page);
    return translateErrors(errors::PDBadObject, [&] {
        QPDFObjectHandle value = detail::inheritedAttribute(dict, "/Rotate");
        if (!value.isInteger())
            return 0;
        // Reduced into 0..359 and then down to a multiple of 90: -90 gives 270, 450 gives 90, and
        // 100 gives 90; a non-integer /Rotate reads as 0.
        const long long degrees = ((value.getIntValue() % 360) + 360) % 360;
        return static_cast<int>(degrees - degrees % 90);
    });
}

void setPageRotation(const PDPage& page, int degrees)
{
    // Stored reduced into 0..359, so -90 is written as 270.
    if (degrees % 90 != 0)
        raise(errors::BadParameter, "a rotation is a multiple of 90 degrees");
    QPDFObjectHandle dict = pageHandle(page);
    translateErrors(errors::PDBadObject, [&] {
        dict.replaceKey("/Rotate", QPDFObjectHandle::newInteger(((degrees % 360) + 360) % 360));
    });
    openState(page.doc()).touch();
}

ASFixedMatrix pageDefaultMatrix(const PDPage& page)
{
    const ASFixedRect crop = pageBox(page, PageBox::Crop);
    const ASFixed negLeft = fixedFromDouble(-fixedToDouble(crop.left));
    const ASFixed negBottom = fixedFromDouble(-fixedToDouble(crop.bottom));
    switch (pageRotation(page)) {
    case 90:
        // Turned clockwise: the crop box's top left goes to the top right.
        return ASFixedMatrix{0, -FixedOne, FixedOne, 0, negBottom, crop.right};
    case 180:
        return ASFixedMatrix{-FixedOne, 0, 0, -FixedOne, crop.right, crop.top};
    case 270:
        return ASFixedMatrix{0, FixedOne, -FixedOne, 0, crop.top, negLeft};
    default:
        // Unrotated, the crop box's lower left moves to the origin: a crop box from (10, 20) is
        // shifted by -10, -20.
        return ASFixedMatrix{FixedOne, 0, 0, FixedOne, negLeft, negBottom};
    }
}

ASFixedMatrix pageFlippedMatrix(const PDPage& page)
{
    const ASFixedRect crop = pageBox(page, PageBox::Crop);
    const int rotation = pageRotation(page);
    // Turned 90 or 270 degrees, the crop box's width is the displayed height: a 612 by 792 crop
    // box turned 90 degrees stands 612 high.
    const ASFixed displayedHeight = (rotation == 90 || rotation == 270) ? fixedFromDouble(fixedToDouble(crop.right) - fixedToDouble(crop.left))
                                                                        : fixedFromDouble(fixedToDouble(crop.top) - fixedToDouble(crop.bottom));
    // The flip negates y and adds the displayed height, so y is measured down from the displayed
    // top edge.
    const ASFixedMatrix flip{FixedOne, 0, 0, -FixedOne, 0, displayedHeight};
    return fixedMatrixConcat(flip, pageDefaultMatrix(page));
}

void notifyPageContentsChanged(const PDPage& page)
{
    auto& state = openState(page.doc());
    state.touch();
    // A null page is reported with page number -1.
    DocNotification notification{DocEvent::PageContentsChanged, pageNumber(page), {}};
    state.notify(notification);
}

} // namespace host
