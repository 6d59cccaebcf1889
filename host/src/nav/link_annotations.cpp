// Link annotations: border, highlight mode and action.
#include <array>

#include "host/annotations.h"
#include "nav/nav_util.h"

namespace host {
namespace {

using detail::translateErrors;

// The index of a name is its HighlightMode value: highlightMode casts the index found,
// setHighlightMode indexes by the mode.
constexpr std::array<const char*, 4> HighlightNames = {"/N", "/I", "/O", "/P"};

QPDFObjectHandle linkDict(const PDAnnot& annot)
{
    return detail::requireDict(annot.cosObj(), "an annotation");
}

int32_t intOr(QPDFObjectHandle value, int32_t fallback)
{
    // A non-number gives the fallback; a number goes through fixed point and is rounded to an
    // integer.
    return value.isNumber() ? fixedRoundToInt(detail::fixedOr(value, fixedFromInt(fallback))) : fallback;
}

void readDashes(QPDFObjectHandle array, PDLinkBorder& border)
{
    // Reset first, so a missing or non-array dash entry means a solid line; items past the
    // capacity of `dashes` are dropped.
    border.dashCount = 0;
    if (!array.isArray())
        return;
    const int count = std::min(array.getArrayNItems(), static_cast<int>(border.dashes.size()));
    for (int index = 0; index < count; ++index)
        border.dashes[index] = detail::fixedOr(array.getArrayItem(index), 0);
    border.dashCount = count;
}

QPDFObjectHandle dashArray(const PDLinkBorder& border)
{
    QPDFObjectHandle array = QPDFObjectHandle::newArray();
    for (int index = 0; index < border.dashCount; ++index)
        array.appendItem(detail::fixedNumber(border.dashes[index]));
    return array;
}

} // namespace

// /Border is read as corner radii, width and dashes, with defaults 0, 0 and 1 for missing items; a
// /BS dictionary then overrides the width, a dashed style (/S /D) reads its /D, and any other /S
// clears the dashes.
PDLinkBorder linkBorder(const PDAnnot& annot)
{
    QPDFObjectHandle dict = linkDict(annot);
    return translateErrors(errors::PDBadObject, [&] {
        PDLinkBorder border;
        QPDFObjectHandle array = dict.getKey("/Border");
        if (array.isArray()) {
            border.hCornerRadius = intOr(detail::arrayItem(array, 0), 0);
            border.vCornerRadius = intOr(detail::arrayItem(array, 1), 0);
            border.width = intOr(detail::arrayItem(array, 2), 1);
            readDashes(detail::arrayItem(array, 3), border);
        }
        // A border style dictionary takes precedence over /Border.
        QPDFObjectHandle style = dict.getKey("/BS");
        if (style.isDictionary()) {
            border.width = intOr(style.getKey("/W"), border.width);
            if (detail::hasName(style, "/S", "/D"))
                readDashes(style.getKey("/D"), border);
            else if (style.hasKey("/S"))
                border.dashCount = 0;
        }
        return border;
    });
}

void setLinkBorder(const PDAnnot& annot, const PDLinkBorder& border)
{
    // Rejected before the document is touched, so a bad count changes nothing.
    if (border.dashCount < 0 || border.dashCount > static_cast<int>(border.dashes.size()))
        raise(errors::BadParameter, "a border has 0 to 10 dashes");
    QPDFObjectHandle dict = linkDict(annot);
    PDDoc doc = detail::docOfHandle(dict);
    translateErrors(errors::PDBadObject, [&] {
        QPDFObjectHandle array = QPDFObjectHandle::newArray();
        array.appendItem(QPDFObjectHandle::newInteger(border.hCornerRadius));
        array.appendItem(QPDFObjectHandle::newInteger(border.vCornerRadius));
        array.appendItem(QPDFObjectHandle::newInteger(border.width));
        if (border.dashCount > 0)
            array.appendItem(dashArray(border));
        dict.replaceKey("/Border", array);
        // An existing /BS is kept in step with /Border but never created; going solid removes /D
        // and turns a dashed style into /S, leaving other styles as they are.
        QPDFObjectHandle style = dict.getKey("/BS");
        if (style.isDictionary()) {
            style.replaceKey("/W", QPDFObjectHandle::newInteger(border.width));
            if (border.dashCount > 0) {
                style.replaceKey("/S", detail::nameObject("D"));
                style.replaceKey("/D", dashArray(border));
            } else {
                style.removeKey("/D");
                if (detail::hasName(style, "/S", "/D"))
                    style.replaceKey("/S", detail::nameObject("S"));
            }
        }
    });
    detail::touch(doc);
}

HighlightMode highlightMode(const PDAnnot& annot)
{
    QPDFObjectHandle value = linkDict(annot).getKey("/H");
    for (size_t index = 0; index < HighlightNames.size(); ++index) {
        if (value.isName() && value.getName() == HighlightNames[index])
            return static_cast<HighlightMode>(index);
    }
    // A missing, non-name or unknown /H reads as Invert.
    return HighlightMode::Invert;
}

void setHighlightMode(const PDAnnot& annot, int mode)
{
    QPDFObjectHandle dict = linkDict(annot);
    PDDoc doc = detail::docOfHandle(dict);
    // Any out-of-range mode removes /H instead of writing it.
    if (mode >= 0 && mode < static_cast<int>(HighlightNames.size()))
        dict.replaceKey("/H", QPDFObjectHandle::newName(HighlightNames[mode]));
    else
        dict.removeKey("/H");
    detail::touch(doc);
}

PDAction linkAction(const PDAnnot& annot)
{
    QPDFObjectHandle dict = linkDict(annot);
    return translateErrors(errors::PDBadObject, [&] { return PDAction(CosObj(detail::actionOrDest(dict))); });
}

void setLinkAction(const PDAnnot& annot, const PDAction& action)
{
    QPDFObjectHandle dict = linkDict(annot);
    PDDoc doc = detail::docOfHandle(dict);
    detail::putAction(dict, action.cosObj().handle());
    detail::touch(doc);
}

} // namespace host
