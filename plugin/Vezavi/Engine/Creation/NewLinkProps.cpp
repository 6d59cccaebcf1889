/*
 * Applies the link settings cabinet to a new link annotation and its action: size, highlight,
 * border, colour and lock on the link, fit type and zoom on the action. Each property is touched
 * only when its key is known and, for most integer keys, not negative.
 */
#include "Vezavi/Engine/Creation/NewLinkProps.h"

#include "Vezavi/Engine/Creation/LinkCreationKeys.h"
#include "host/annotations.h"
#include "host/files.h"

namespace {

host::ASFixed FixedPoints(int32_t points)
{
    // Point counts beyond plus or minus 32767 give host::FixedMin or host::FixedMax instead of
    // being converted.
    if (points < -32767)
        return host::FixedMin;
    if (points > 32767)
        return host::FixedMax;
    return host::fixedFromInt(points);
}

host::PDColorValue RGB(int32_t red, int32_t green, int32_t blue)
{
    host::PDColorValue color;
    color.space = host::PDColorSpace::RGB;
    // Each component is multiplied by 256, so 255 becomes 65280; the fourth is 0.
    color.value = {red * 256, green * 256, blue * 256, 0};
    return color;
}

} // namespace

bool NewLinkProps::SetLinkProps(CPDFLinkAnnot& link, const host::ASCab& settings)
{
    auto known = [&](const char* key) { return settings.isKnown(key); };
    auto integer = [&](const char* key) { return settings.getInteger(key, -1); };

    // With kPILVisibleOnly, a link without a border is left entirely as it is.
    if (settings.getBoolean(kPILVisibleOnly, false) && link.GetBorderWidth() == 0)
        return true;

    if (known(kPILSizeHeight) && integer(kPILSizeHeight) >= 0) {
        host::ASFixedRect rect = link.GetBBox();
        // Height grows up from the bottom edge and width right from the left edge, so the
        // bottom-left corner stays put.
        rect.top = rect.bottom + FixedPoints(integer(kPILSizeHeight));
        link.SetBBox(rect);
    }
    if (known(kPILSizeWidth) && integer(kPILSizeWidth) >= 0) {
        host::ASFixedRect rect = link.GetBBox();
        rect.right = rect.left + FixedPoints(integer(kPILSizeWidth));
        link.SetBBox(rect);
    }
    if (known(kPILStyleHigh) && integer(kPILStyleHigh) >= 0)
        link.SetHiliteStyle(integer(kPILStyleHigh));
    if (known(kPILStyleType) && integer(kPILStyleType) >= 0) {
        // Type 0 removes the border; any other type takes kPILStyleWidth plus one, so width 0
        // gives border width 1, and without a width nothing changes.
        if (integer(kPILStyleType) == 0)
            link.SetBorderWidth(0);
        else if (known(kPILStyleWidth) && integer(kPILStyleWidth) >= 0)
            link.SetBorderWidth(integer(kPILStyleWidth) + 1);
    }
    if (known(kPILStyleStyle) && integer(kPILStyleStyle) >= 0)
        link.SetBorderStyle(integer(kPILStyleStyle));
    if (known(kPILStyleColorSpace)) {
        host::PDColorValue color = RGB(settings.getInteger(kPILStyleColorValue[0], 0),
                                       settings.getInteger(kPILStyleColorValue[1], 0),
                                       settings.getInteger(kPILStyleColorValue[2], 0));
        color.value[3] = settings.getInteger(kPILStyleColorValue[3], 0) * 256;
        link.SetColor(color);
    }
    // Set after the component colour, so it wins when both keys are present; 0x00FF8000 gives red
    // 0, green 128, blue 255.
    if (known(kLineColorC)) {
        const int32_t packed = settings.getInteger(kLineColorC, 0);
        link.SetColor(RGB(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF));
    }
    if (known(kPILLock)) {
        try {
            const bool lock = settings.getBoolean(kPILLock, false);
            // Written only when it differs; host errors while reading or writing the lock are
            // ignored.
            if (link.GetLocked() != lock)
                link.SetLocked(lock);
        } catch (const host::HostError&) {
        }
    }
    return true;
}

void NewLinkProps::SetActionView(CPDFAction& action, const host::ASCab& settings)
{
    switch (settings.getInteger(kPILLinkZoomType, 0)) {
    case 0: action.SetFitType(CPDFAction::kFitXYZ); break;
    case 1:
        // A percentage: 150 becomes 1.5.
        action.SetZoom(static_cast<float>(settings.getInteger(kPILPLinkZoom, 0)) / 100.0f);
        action.SetFitType(CPDFAction::kFitXYZZoom);
        break;
    case 2: action.SetFitType(CPDFAction::kFitH); break;
    case 3: action.SetFitType(CPDFAction::kFitV); break;
    case 4: action.SetFitType(CPDFAction::kFit); break;
    case 5: action.SetFitType(CPDFAction::kFitBH); break;
    // Other values leave the action's fit type as it is.
    default: break;
    }
}
