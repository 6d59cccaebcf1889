// Helpers shared by the navigation and interaction objects.
#include "nav/nav_util.h"

#include <array>
#include <cmath>

namespace host::detail {

PDDoc docOfHandle(const QPDFObjectHandle& handle)
{
    auto state = stateOf(handle);
    if (!state || !state->qpdf)
        raise(errors::PDBadObject, "the object belongs to no open document");
    return PDDoc(state);
}

void freeDictionary(QPDFObjectHandle dict, QPDF& qpdf)
{
    for (const auto& key : dict.getKeys())
        dict.removeKey(key);
    if (dict.isIndirect())
        qpdf.replaceObject(dict.getObjGen(), QPDFObjectHandle::newNull());
}

ASAtom atomOfName(QPDFObjectHandle name)
{
    if (!name.isName())
        return NullAtom;
    return atomFromString(std::string_view(name.getName()).substr(1));
}

std::string nameTreeKeyText(QPDFObjectHandle key)
{
    if (key.isString())
        return key.getStringValue();
    if (key.isName())
        return key.getName().substr(1);
    return std::string();
}

bool hasName(QPDFObjectHandle dict, const char* key, const char* value)
{
    if (!dict.isDictionary())
        return false;
    QPDFObjectHandle entry = dict.getKey(key);
    return entry.isName() && entry.getName() == value;
}

QPDFObjectHandle owned(QPDFObjectHandle handle, QPDF& qpdf)
{
    if (!handle.isIndirect())
        handle.setObjectDescription(&qpdf, "object made by the host");
    return handle;
}

ASFixed fixedOr(QPDFObjectHandle value, ASFixed fallback)
{
    if (!value.isNumber())
        return fallback;
    const double number = value.getNumericValue();
    return std::isfinite(number) ? fixedFromDouble(number) : fallback;
}

bool readRectArray(QPDFObjectHandle value, ASFixedRect& rect)
{
    if (!value.isArray() || value.getArrayNItems() != 4)
        return false;
    std::array<ASFixed, 4> numbers{};
    for (int index = 0; index < 4; ++index) {
        QPDFObjectHandle item = value.getArrayItem(index);
        if (!item.isNumber() || !std::isfinite(item.getNumericValue()))
            return false;
        numbers[index] = fixedFromDouble(item.getNumericValue());
    }
    rect = fixedRectNormalize(ASFixedRect{numbers[0], numbers[3], numbers[2], numbers[1]});
    return true;
}

} // namespace host::detail

namespace host::detail {

QPDFObjectHandle colorArray(const PDColorValue& color)
{
    QPDFObjectHandle array = QPDFObjectHandle::newArray();
    for (int index = 0; index < colorComponents(color.space); ++index)
        array.appendItem(fixedNumber(color.value[index]));
    return array;
}

bool readColorArray(QPDFObjectHandle array, PDColorValue& color)
{
    if (!array.isArray())
        return false;
    const int count = array.getArrayNItems();
    PDColorValue result;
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
        if (!item.isNumber())
            return false;
        result.value[index] = fixedOr(item, 0);
    }
    color = result;
    return true;
}

QPDFObjectHandle actionOrDest(QPDFObjectHandle item)
{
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
    if (QPDF* owner = item.getOwningQPDF())
        owned(goTo, *owner);
    return goTo;
}

void putAction(QPDFObjectHandle item, QPDFObjectHandle action)
{
    if (!action.isNull() && !action.isDictionary() && !action.isString() && !action.isName())
        raise(errors::BadParameter, "an action set on an item is a dictionary or a named destination");
    translateErrors(errors::PDBadObject, [&] {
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
