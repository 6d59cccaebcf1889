// Color arrays and the actions of links and bookmarks.
#include "nav/nav_util.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <unordered_map>

namespace host::detail {

QPDFObjectHandle colorArray(const PDColorValue& color)
{
    QPDFObjectHandle array = QPDFObjectHandle::newArray();
    // The count comes from colorComponents of the space, and any value entries beyond it are not
    // written.
    for (int index = 0; index < colorComponents(color.space); ++index)
        array.appendItem(fixedNumber(color.value[index]));
    return array;
}

QPDFObjectHandle rgbColorArray(const PDColorValue& color)
{
    PDColorValue rgb;
    const auto& value = color.value;
    // Each RGB channel is 1 − min(1, c + k). For example, C 0.2 with K 0.5 gives R 0.3, while C
    // 0.7 with K 0.5 clamps to 0.
    auto complement = [](ASFixed a, ASFixed b) { return fixedFromDouble(1.0 - std::min(1.0, fixedToDouble(a) + fixedToDouble(b))); };
    switch (color.space) {
    case PDColorSpace::Gray:
        // The gray level is copied into all three channels.
        rgb.value = {value[0], value[0], value[0], 0};
        break;
    case PDColorSpace::CMYK:
        rgb.value = {complement(value[0], value[3]), complement(value[1], value[3]), complement(value[2], value[3]), 0};
        break;
    default:
        // Any other space is taken as already RGB, using the first three values.
        rgb.value = {value[0], value[1], value[2], 0};
        break;
    }
    return colorArray(rgb);
}

bool readColorArray(QPDFObjectHandle array, PDColorValue& color)
{
    if (!array.isArray())
        return false;
    const int count = array.getArrayNItems();
    PDColorValue result;
    // The space is inferred from the length alone. Other lengths are rejected.
    switch (count) {
    case 1:
        result.space = PDColorSpace::Gray;
        break;
    case 3:
        result.space = PDColorSpace::RGB;
        break;
    case 4:
        result.space = PDColorSpace::CMYK;
        break;
    default:
        return false;
    }
    for (int index = 0; index < count; ++index) {
        QPDFObjectHandle item = array.getArrayItem(index);
        // A non-number fails the whole read. `color` is left untouched because it is assigned only
        // after every item passes.
        if (!item.isNumber())
            return false;
        result.value[index] = fixedOr(item, 0);
    }
    color = result;
    return true;
}

QPDFObjectHandle sharedName(std::string_view text)
{
    // The lock guards the static map against concurrent callers racing on try_emplace.
    static std::mutex lock;
    static std::unordered_map<std::string, QPDFObjectHandle> names;
    const std::lock_guard<std::mutex> guard(lock);
    // try_emplace inserts an empty handle only for new text, and `made` says the name object must
    // still be built. Later calls return that same handle.
    auto [entry, made] = names.try_emplace(std::string(text));
    if (made)
        entry->second = nameObject(text);
    return entry->second;
}

QPDFObjectHandle actionOrDest(QPDFObjectHandle item)
{
    // /A wins only when it is a dictionary. Any other /A falls through to /Dest.
    QPDFObjectHandle action = item.getKey("/A");
    if (action.isDictionary())
        return action;
    QPDFObjectHandle dest = item.getKey("/Dest");
    if (dest.isNull())
        return QPDFObjectHandle::newNull();
    // Without this an item that uses /Dest would read as having no action,
    // and dead-link passes would delete working links.
    QPDFObjectHandle goTo = QPDFObjectHandle::newDictionary();
    goTo.replaceKey("/S", nameObject("GoTo"));
    goTo.replaceKey("/D", dest);
    // Only an item that belongs to a QPDF has its built GoTo passed to owned with that document.
    if (QPDF* owner = item.getOwningQPDF())
        owned(goTo, *owner);
    return goTo;
}

void putAction(QPDFObjectHandle item, QPDFObjectHandle action)
{
    // The check runs before any key is removed, so a rejected action leaves the item as it was.
    if (!action.isNull() && !action.isDictionary() && !action.isString() && !action.isName())
        raise(errors::BadParameter, "an action set on an item is a dictionary or a named destination");
    translateErrors(errors::PDBadObject, [&] {
        // Both keys are cleared first, so the item never ends up holding both /A and /Dest.
        item.removeKey("/Dest");
        item.removeKey("/A");
        // A bare named destination has no dictionary to be an /A.
        if (action.isDictionary())
            item.replaceKey("/A", action);
        else if (!action.isNull())
            item.replaceKey("/Dest", action);
    });
}

} // namespace host::detail
