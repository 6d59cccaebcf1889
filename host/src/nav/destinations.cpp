// View destinations: resolving, attributes and creation by fit type.
#include <array>
#include <vector>

#include "host/actions.h"
#include "host/named_dests.h"
#include "nav/nav_util.h"

namespace host {
namespace {

using detail::translateErrors;

// The operands an explicit destination can carry after its fit name. Zoom appears only in the XYZ
// shape.
enum class Param { Left, Bottom, Right, Top, Zoom };

// The operands that follow the fit name in an explicit destination.
struct FitShape {
    // The fit name without its leading slash, compared with atomToString's text.
    const char* name;
    // Operand kinds in array order, starting at index 2 of the destination array.
    std::vector<Param> params;
};

// Built once on first use. shapeOf and destinationArray accept only these eight names.
const std::array<FitShape, 8>& fitShapes()
{
    static const std::array<FitShape, 8> shapes = {{
        {"XYZ", {Param::Left, Param::Top, Param::Zoom}},
        {"FitH", {Param::Top}},
        {"FitV", {Param::Left}},
        {"Fit", {}},
        {"FitB", {}},
        {"FitR", {Param::Left, Param::Bottom, Param::Right, Param::Top}},
        {"FitBH", {Param::Top}},
        {"FitBV", {Param::Left}},
    }};
    return shapes;
}

// A linear search by text. An unknown fit answers nullptr: destinationArray then raises, while
// destinationAttributes reads no operands.
const FitShape* shapeOf(ASAtom fit)
{
    const std::string_view name = atomToString(fit);
    for (const auto& shape : fitShapes()) {
        if (name == shape.name)
            return &shape;
    }
    return nullptr;
}

// The default branch serves both Top and Zoom. Callers handle Zoom before calling, so only Top
// reaches it.
ASFixed& coordinate(ASFixedRect& rect, Param param)
{
    switch (param) {
    case Param::Left:
        return rect.left;
    case Param::Bottom:
        return rect.bottom;
    case Param::Right:
        return rect.right;
    default:
        return rect.top;
    }
}

// A destination value as the explicit array it stands for: a dictionary
// gives its /D.
QPDFObjectHandle unwrapped(QPDFObjectHandle value)
{
    // A dictionary without /D yields a null handle, which isExplicit rejects.
    return value.isDictionary() ? value.getKey("/D") : value;
}

// Requires a page, as a dictionary or an integer page index, followed by a fit name. Missing
// operands are not checked here.
bool isExplicit(QPDFObjectHandle array)
{
    if (!array.isArray() || array.getArrayNItems() < 2)
        return false;
    QPDFObjectHandle page = array.getArrayItem(0);
    return (page.isDictionary() || page.isInteger()) && array.getArrayItem(1).isName();
}

std::string nameText(QPDFObjectHandle name)
{
    // Strips the slash from a name, so /Chap1 becomes "Chap1". Strings are returned unchanged.
    return name.isName() ? name.getName().substr(1) : name.getStringValue();
}

} // namespace

// A bare string or name is passed through as a named destination. A GoTo or GoToR dictionary
// yields its /D unresolved, and anything else yields a null destination.
PDViewDestination actionDestination(const PDAction& action)
{
    QPDFObjectHandle handle = action.cosObj().handle();
    if (handle.isString() || handle.isName())
        return PDViewDestination(action.cosObj());
    if (!handle.isDictionary())
        return PDViewDestination();
    const ASAtom subtype = detail::atomOfName(handle.getKey("/S"));
    if (subtype != atomFromString("GoTo") && subtype != atomFromString("GoToR"))
        return PDViewDestination();
    return PDViewDestination(CosObj(handle.getKey("/D")));
}

// Named destinations are looked up in doc, and a null doc yields a null destination. The result is
// non-null only when it ends as an explicit array.
PDViewDestination resolveDestination(const PDViewDestination& dest, const PDDoc& doc)
{
    QPDFObjectHandle value = dest.cosObj().handle();
    return translateErrors(errors::PDBadObject, [&] {
        value = unwrapped(value);
        if (value.isString() || value.isName()) {
            if (doc.isNull())
                return PDViewDestination();
            value = lookupNamedDestination(doc, nameText(value)).handle();
        }
        return isExplicit(value) ? PDViewDestination(CosObj(value)) : PDViewDestination();
    });
}

PDViewDestination resolveActionDestination(const PDAction& action, const PDDoc& doc)
{
    PDViewDestination dest = actionDestination(action);
    QPDFObjectHandle handle = action.cosObj().handle();
    // A GoToR destination refers to another document, so its names are never looked up in doc.
    // Only an explicit array is answered.
    if (handle.isDictionary() && detail::atomOfName(handle.getKey("/S")) == atomFromString("GoToR")) {
        QPDFObjectHandle array = unwrapped(dest.cosObj().handle());
        return isExplicit(array) ? PDViewDestination(CosObj(array)) : PDViewDestination();
    }
    return resolveDestination(dest, doc);
}

// Answers a page number, GoToNotJudged when the target cannot be decided here, or GoToNoPage when
// a page dictionary is not one of doc's pages.
int goToPage(const PDAction& action, const PDDoc& doc)
{
    QPDFObjectHandle handle = action.cosObj().handle();
    if (!handle.isDictionary() || detail::atomOfName(handle.getKey("/S")) != atomFromString("GoTo"))
        return GoToNotJudged;
    return translateErrors(errors::PDBadObject, [&] {
        QPDFObjectHandle value = unwrapped(handle.getKey("/D"));
        if (value.isString() || value.isName()) {
            if (doc.isNull())
                return GoToNotJudged;
            value = lookupNamedDestination(doc, nameText(value)).handle();
        }
        if (!value.isArray() || value.getArrayNItems() < 1)
            return GoToNotJudged;
        QPDFObjectHandle page = value.getArrayItem(0);
        // An integer here is a page index rather than a page of this document, so the action is
        // not judged.
        if (page.isInteger())
            return GoToNotJudged;
        const int number = page.isDictionary() && !doc.isNull() ? pageNumberOfDict(doc, CosObj(page)) : -1;
        return number >= 0 ? number : GoToNoPage;
    });
}

bool destinationIsValid(const PDViewDestination& dest)
{
    return translateErrors(errors::PDBadObject, [&] { return isExplicit(dest.cosObj().handle()); });
}

// For [page /XYZ 100 null 0], rect.left comes from 100 and rect.top falls back to 0. The zoom of 0
// is not positive, so it becomes NoZoom.
DestinationAttributes destinationAttributes(const PDViewDestination& dest, const PDDoc& doc)
{
    if (!destinationIsValid(dest))
        raise(errors::BadParameter, "not an explicit destination");
    QPDFObjectHandle array = dest.cosObj().handle();
    return translateErrors(errors::PDBadObject, [&] {
        DestinationAttributes attributes;
        QPDFObjectHandle page = array.getArrayItem(0);
        if (page.isInteger())
            attributes.page = page.getIntValueAsInt();
        else
            attributes.page = doc.isNull() ? -1 : pageNumberOfDict(doc, CosObj(page));
        attributes.fit = detail::atomOfName(array.getArrayItem(1));
        // Operands beyond those of the shape are ignored, and an unknown fit leaves rect and zoom
        // at their defaults.
        if (const FitShape* shape = shapeOf(attributes.fit)) {
            for (size_t index = 0; index < shape->params.size(); ++index) {
                QPDFObjectHandle item = detail::arrayItem(array, static_cast<int>(index) + 2);
                if (shape->params[index] == Param::Zoom) {
                    const ASFixed zoom = detail::fixedOr(item, NoZoom);
                    attributes.zoom = zoom > 0 ? zoom : NoZoom;
                } else {
                    coordinate(attributes.rect, shape->params[index]) = detail::fixedOr(item, 0);
                }
            }
        }
        return attributes;
    });
}

PDViewDestination createDestination(const PDDoc& doc, const PDPage& page, ASAtom fit, const ASFixedRect& rect,
                                    ASFixed zoom, int pageNumber)
{
    QPDFObjectHandle array = detail::destinationArray(doc, page, fit, rect, zoom, pageNumber);
    return PDViewDestination(CosObj(detail::owned(array, detail::qpdfOf(doc))));
}

namespace detail {

QPDFObjectHandle destinationArray(const PDDoc& doc, const PDPage& page, ASAtom fit, const ASFixedRect& rect,
                                  ASFixed zoom, int pageNumber)
{
    const FitShape* shape = shapeOf(fit);
    if (!shape)
        raise(errors::BadParameter, std::string("unknown fit type ") + atomToString(fit));
    qpdfOf(doc);
    // A page of another document would put a foreign page dictionary into this document's array,
    // so it is refused.
    if (!page.isNull() && !(page.doc() == doc))
        raise(errors::BadParameter, "the page is not of this document");
    std::vector<QPDFObjectHandle> items;
    items.reserve(2 + shape->params.size());
    // Without a page, the integer pageNumber is stored, the form isExplicit accepts as a page
    // index.
    items.push_back(page.isNull() ? QPDFObjectHandle::newInteger(pageNumber) : page.dict().handle());
    items.push_back(detail::sharedName(shape->name));
    ASFixedRect values = rect;
    for (Param param : shape->params) {
        if (param == Param::Zoom)
            items.push_back(zoom == NoZoom || zoom <= 0 ? QPDFObjectHandle::newNull() : detail::fixedNumber(zoom));
        else
            items.push_back(detail::fixedNumber(coordinate(values, param)));
    }
    return QPDFObjectHandle::newArray(items);
}

} // namespace detail

} // namespace host
