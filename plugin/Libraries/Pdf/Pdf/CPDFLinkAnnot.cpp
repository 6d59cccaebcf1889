/*
 * Carries out the link operations on the wrapper's mAnnot, each first requiring the navigation
 * host. Border width and dash read the host's border record, change one part and write the whole
 * record back, so the other fields keep their values. A border style either goes through the dash
 * codes or writes a name into the link's border-style dictionary.
 */
#include "Libraries/Pdf/Pdf/CPDFLinkAnnot.h"

#include "Libraries/Pdf/Pdf/PdfHostChecks.h"

namespace {

// The /S of the border-style dictionary for the styles that have one.
const char* BorderStyleName(int32_t style)
{
    // Solid and dashed have no name here because they are expressed through the dash pattern; any
    // code outside 2 to 4 also answers null.
    switch (style) {
    case CPDFLinkAnnot::kUnderline:
        return "U";
    case CPDFLinkAnnot::kBeveled:
        return "B";
    case CPDFLinkAnnot::kInset:
        return "I";
    default:
        return nullptr;
    }
}

} // namespace

CPDFLinkAnnot::CPDFLinkAnnot(const host::CosObj& annot) : CPDFAnnot(annot) {}

CPDFLinkAnnot::CPDFLinkAnnot(const host::PDAnnot& annot) : CPDFAnnot(annot) {}

CPDFLinkAnnot::CPDFLinkAnnot(const host::PDPage& page) : CPDFAnnot(page, host::atomFromString("Link")) {}

host::PDAction CPDFLinkAnnot::GetAction() const
{
    orvindale::RequireNavigationHost();
    return host::linkAction(mAnnot);
}

bool CPDFLinkAnnot::SetAction(const host::PDAction& action)
{
    return RecordingErrors([&] {
        orvindale::RequireNavigationHost();
        host::setLinkAction(mAnnot, action);
        return true;
    });
}

void CPDFLinkAnnot::SetHiliteStyle(int32_t mode)
{
    orvindale::RequireNavigationHost();
    host::setHighlightMode(mAnnot, mode);
    host::notifyAnnotChanged(mAnnot, host::atomFromString("H"));
}

int32_t CPDFLinkAnnot::GetBorderWidth() const
{
    orvindale::RequireNavigationHost();
    return host::linkBorder(mAnnot).width;
}

bool CPDFLinkAnnot::SetBorderWidth(int32_t width)
{
    return RecordingErrors([&] {
        orvindale::RequireNavigationHost();
        host::PDLinkBorder border = host::linkBorder(mAnnot);
        border.width = width;
        host::setLinkBorder(mAnnot, border);
        return true;
    });
}

bool CPDFLinkAnnot::SetBorderDash(int32_t code)
{
    // Checked before RecordingErrors, so a code such as 6 answers false without the host being
    // touched.
    if (code < 0 || code >= static_cast<int32_t>(kDashPatterns.size()))
        return false;
    return RecordingErrors([&] {
        orvindale::RequireNavigationHost();
        const DashPattern& pattern = kDashPatterns[code];
        host::PDLinkBorder border = host::linkBorder(mAnnot);
        border.dashCount = pattern.count;
        // Only the first count lengths are written: code 3 writes 2 and 1, while code 1 writes
        // just 3 and leaves the second entry as it was.
        for (int32_t index = 0; index < pattern.count; ++index)
            border.dashes[index] = host::fixedFromInt(pattern.lengths[index]);
        host::setLinkBorder(mAnnot, border);
        return true;
    });
}

bool CPDFLinkAnnot::SetBorderStyle(int32_t style)
{
    // Reset to solid first, so changing from dashed to beveled drops the old pattern. Both
    // SetBorderDash results are ignored, so this still answers true if the host failed there.
    SetBorderDash(0);
    if (style == kDashed) {
        SetBorderDash(kDashedBorderCode);
        return true;
    }
    const char* name = BorderStyleName(style);
    // Solid, already reset above, and any unknown style stop here.
    if (!name)
        return true;
    orvindale::RequireNavigationHost();
    const host::CosObj borderStyle = host::cosDictGet(mAnnot.cosObj(), "BS");
    // The name is made in the document that holds the border-style dictionary.
    host::cosDictPut(borderStyle, "S", host::cosNewName(host::cosDocOf(borderStyle), false, host::atomFromString(name)));
    return true;
}
