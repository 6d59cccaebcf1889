// Counting, tags, colour spaces and the element operations common to all
// kinds of element.
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "cos/doc_state.h"
#include "pde/pde_model.h"

namespace host {

using namespace pde;

namespace {

// Tags live beside the objects: few objects carry any.
std::map<std::tuple<PDEObject, int32_t, uint32_t>, void*>& tags()
{
    // One table for the whole process, keyed by object pointer first, so every tag of one object
    // sits next to the others in the map's ordering, which dropTags relies on.
    static std::map<std::tuple<PDEObject, int32_t, uint32_t>, void*> table;
    return table;
}

// Erases every tag of one object. pdeRelease calls it just before deleting the object, so an
// object later allocated at the same address does not find the old tags under its pointer.
void dropTags(PDEObject object)
{
    auto& table = tags();
    // INT32_MIN and 0 are the smallest owner and tag, so with tuple ordering this lands on the
    // first entry for `object`; the loop stops at the first entry belonging to another pointer.
    auto it = table.lower_bound({object, INT32_MIN, 0});
    while (it != table.end() && std::get<0>(it->first) == object)
        it = table.erase(it);
}

// Raises BadParameter on null or when `matches` is false, otherwise casts without further checks,
// so each caller's `matches` must test the type field that belongs to T.
template <typename T>
T* checked(PDEObject object, bool matches)
{
    if (!object || !matches)
        raise(errors::BadParameter, "wrong kind of content object");
    return static_cast<T*>(object);
}

// The kinds that are ElementData and so have a matrix, clip, graphic state, bbox and copy; Clip,
// Font, ColorSpace and Content are not elements and are refused by element().
bool isElementType(int32_t type)
{
    switch (type) {
    case pdetype::Text:
    case pdetype::Path:
    case pdetype::Image:
    case pdetype::Form:
    case pdetype::Place:
    case pdetype::Unparsed:
    case pdetype::Shading:
    case pdetype::Container:
        return true;
    default:
        return false;
    }
}

// The first point seeds a zero-size box and sets `any`, so the box needs no initial value. For
// example, points (1,2) then (3,-1) give left 1, right 3, bottom -1, top 2.
void growBox(ASFixedRect& box, bool& any, double x, double y)
{
    const ASFixed h = fixedFromDouble(x), v = fixedFromDouble(y);
    if (!any) {
        box = {h, v, h, v};
        any = true;
        return;
    }
    box.left = std::min(box.left, h);
    box.right = std::max(box.right, h);
    box.bottom = std::min(box.bottom, v);
    box.top = std::max(box.top, v);
}

// Maps all four corners of the unit square, not just two, so a rotated or skewed matrix still gets
// a box that covers it. For example, {100,0,0,50,10,20} gives corners (10,20), (110,20), (10,70)
// and (110,70), hence left 10, bottom 20, right 110, top 70.
ASFixedRect unitSquareBox(const DoubleMatrix& m)
{
    ASFixedRect box;
    bool any = false;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}, {1.0, 1.0}}) {
        double px, py;
        doubleMatrixTransform(m, x, y, px, py);
        growBox(box, any, px, py);
    }
    return box;
}

// Gives 0 for anything that is not an array, including a missing entry, so callers test one length
// instead of type and length.
int arrayLength(const CosObj& value) { return cosType(value) == CosType::Array ? cosArrayLength(value) : 0; }

// False when /Subtype is missing or not a name.
bool hasSubtype(const CosObj& stream, const char* subtype)
{
    const CosObj value = cosDictGet(stream, "Subtype");
    return cosType(value) == CosType::Name && std::string(atomToString(cosNameValue(value))) == subtype;
}

// An all-zero rect counts as empty, so a child whose box is exactly zero adds nothing to a union.
// Fields are in the order left, top, right, bottom, matching growBox.
ASFixedRect unionBox(const ASFixedRect& a, const ASFixedRect& b)
{
    if (a == ASFixedRect{})
        return b;
    if (b == ASFixedRect{})
        return a;
    return {std::min(a.left, b.left), std::max(a.top, b.top), std::max(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// 3 for the RGB-like and Lab families, 4 for DeviceCMYK, and 1 for everything else, including
// DeviceGray, CalGray and names it does not know.
int familyComponents(std::string_view family)
{
    if (family == "DeviceRGB" || family == "CalRGB" || family == "Lab")
        return 3;
    if (family == "DeviceCMYK")
        return 4;
    return 1;
}

} // namespace

namespace pde {

// Each accessor raises BadParameter on null or on the wrong kind; xobject() takes the kind the
// caller expects, Image or Form, since both share XObjectData.
ElementData* element(PDEObject object) { return checked<ElementData>(object, object && isElementType(object->type)); }
TextData* text(PDEObject object) { return checked<TextData>(object, object && object->type == pdetype::Text); }
PathData* path(PDEObject object) { return checked<PathData>(object, object && object->type == pdetype::Path); }
XObjectData* xobject(PDEObject object, int32_t type) { return checked<XObjectData>(object, object && object->type == type); }
ContentData* content(PDEObject object) { return checked<ContentData>(object, object && object->type == pdetype::Content); }
ClipData* clip(PDEObject object) { return checked<ClipData>(object, object && object->type == pdetype::Clip); }
FontData* font(PDEObject object) { return checked<FontData>(object, object && object->type == pdetype::Font); }
ColorSpaceData* colorSpace(PDEObject object)
{
    return checked<ColorSpaceData>(object, object && object->type == pdetype::ColorSpace);
}

// Takes one reference on each non-null colour space in the state; drop() gives back exactly these
// two.
void GState::hold()
{
    if (m_state.fillColorSpec.space)
        pdeAcquire(m_state.fillColorSpec.space);
    if (m_state.strokeColorSpec.space)
        pdeAcquire(m_state.strokeColorSpec.space);
}

// No null checks here, since pdeRelease ignores null.
void GState::drop()
{
    pdeRelease(m_state.fillColorSpec.space);
    pdeRelease(m_state.strokeColorSpec.space);
}

// Acquires the new space before releasing the old one, so setting the space already held cannot
// drop its count to zero and delete it before it is stored again.
void GState::setFillSpace(PDEColorSpace space)
{
    if (space)
        pdeAcquire(space);
    pdeRelease(m_state.fillColorSpec.space);
    m_state.fillColorSpec.space = space;
}

// Same order as setFillSpace, for the same reason.
void GState::setStrokeSpace(PDEColorSpace space)
{
    if (space)
        pdeAcquire(space);
    pdeRelease(m_state.strokeColorSpec.space);
    m_state.strokeColorSpec.space = space;
}

// Returns one shared instance per family name, created on first request, without taking a
// reference; callers that hand it out acquire it themselves, as pdeColorSpaceCreateFromName and
// Ref::share do.
ColorSpaceData* deviceSpace(std::string_view family)
{
    // The device spaces live as long as the process: the table is never
    // destroyed, so no exit-time destructor runs while a document still
    // holds one, and a leak checker still finds every space through it.
    static auto* spaces = new std::map<std::string, ColorSpaceData*, std::less<>>;
    // The transparent comparator lets the string_view be looked up without building a string.
    auto it = spaces->find(family);
    if (it != spaces->end())
        return it->second;
    auto* space = new ColorSpaceData;
    space->family = atomFromString(std::string(family).c_str());
    // The Cos value of a device space is just its name object, for example /DeviceRGB.
    space->space = CosObj(QPDFObjectHandle::newName("/" + std::string(family)));
    space->components = familyComponents(family);
    spaces->emplace(std::string(family), space);
    return space;
}

// Copies the path's own fields; withStateOf supplies the state every element carries, as in the
// other copy methods.
Ref<ElementData> PathData::copy() const
{
    auto* copy = new PathData;
    copy->segments = segments;
    copy->paint = paint;
    copy->closeFirst = closeFirst;
    copy->clipRule = clipRule;
    return withStateOf(copy);
}

// Every control point is transformed through the element's matrix and enclosed. Curves lie inside
// the hull of their control points, so the box encloses the curve but may be larger. ClosePath and
// unknown operators add no points.
ASFixedRect PathData::bbox() const
{
    ASFixedRect box;
    bool any = false;
    for (const Segment& segment : segments) {
        // `count` is how many (x,y) pairs of `points` the operator uses: one for MoveTo and
        // LineTo, three for CurveTo, two for the V and Y curve forms.
        int count = 0;
        switch (segment.op) {
        case pdesegment::MoveTo:
        case pdesegment::LineTo:
            count = 1;
            break;
        case pdesegment::CurveTo:
            count = 3;
            break;
        case pdesegment::CurveToV:
        case pdesegment::CurveToY:
            count = 2;
            break;
        case pdesegment::Rect: {
            const double* p = segment.points;
            // A Rect segment holds x, y, width and height. For example, {10,20,30,40} under the
            // identity gives corners (10,20), (40,20), (10,60) and (40,60).
            for (auto [x, y] : {std::pair{p[0], p[1]}, {p[0] + p[2], p[1]}, {p[0], p[1] + p[3]}, {p[0] + p[2], p[1] + p[3]}}) {
                double px, py;
                doubleMatrixTransform(ctm, x, y, px, py);
                growBox(box, any, px, py);
            }
            break;
        }
        default:
            break;
        }
        for (int i = 0; i < count; ++i) {
            double px, py;
            doubleMatrixTransform(ctm, segment.points[2 * i], segment.points[2 * i + 1], px, py);
            growBox(box, any, px, py);
        }
    }
    return box;
}

// The cached colour space and parsed form content are not copied; pdeImageGetColorSpace and
// pdeFormGetContent rebuild them on first use of the copy.
Ref<ElementData> XObjectData::copy() const
{
    auto* copy = new XObjectData(type);
    copy->xobject = xobject;
    copy->name = name;
    copy->inlineImage = inlineImage;
    return withStateOf(copy);
}

// An image fills the unit square under its matrix; a form is bounded by its /BBox mapped through
// its /Matrix and then the placing matrix.
ASFixedRect XObjectData::bbox() const
{
    if (type == pdetype::Image)
        return unitSquareBox(ctm);
    // A form: its /BBox through its /Matrix and the placing matrix.
    const CosObj box = cosDictGet(xobject, "BBox");
    const CosObj matrix = cosDictGet(xobject, "Matrix");
    DoubleMatrix m = ctm;
    // A missing or malformed /Matrix leaves the placing matrix alone, the same as an identity form
    // matrix.
    if (arrayLength(matrix) == 6) {
        const DoubleMatrix formMatrix{cosRealValue(cosArrayGet(matrix, 0)), cosRealValue(cosArrayGet(matrix, 1)),
                                      cosRealValue(cosArrayGet(matrix, 2)), cosRealValue(cosArrayGet(matrix, 3)),
                                      cosRealValue(cosArrayGet(matrix, 4)), cosRealValue(cosArrayGet(matrix, 5))};
        m = doubleMatrixConcat(ctm, formMatrix);
    }
    // A form without a four-number /BBox gets the all-zero box, which unionBox treats as empty.
    if (arrayLength(box) != 4)
        return {};
    const double l = cosRealValue(cosArrayGet(box, 0)), b = cosRealValue(cosArrayGet(box, 1));
    const double r = cosRealValue(cosArrayGet(box, 2)), t = cosRealValue(cosArrayGet(box, 3));
    // {r-l,0,0,t-b,l,b} maps the unit square onto the /BBox, so unitSquareBox can do the corner
    // work. For example, /BBox [0 0 200 100] gives {200,0,0,100,0,0}.
    return unitSquareBox(doubleMatrixConcat(m, DoubleMatrix{r - l, 0, 0, t - b, l, b}));
}

// Children are copied one by one through their own copy methods, so the new container shares no
// child with the original; only the resources object is shared.
Ref<ElementData> ContainerData::copy() const
{
    auto* copy = new ContainerData;
    copy->tag = tag;
    copy->properties = properties;
    auto* inner = new ContentData;
    inner->resources = content->resources;
    for (const auto& child : content->elements)
        inner->elements.push_back(child->copy());
    copy->content = Ref<ContentData>::adopt(inner);
    return withStateOf(copy);
}

// The union of the children's boxes; empty content yields the default box.
ASFixedRect contentBounds(const ContentData& content)
{
    ASFixedRect box;
    for (const auto& child : content.elements)
        box = unionBox(box, child->bbox());
    return box;
}

ASFixedRect ContainerData::bbox() const { return contentBounds(*content); }

Ref<ElementData> RawData::copy() const
{
    auto* copy = new RawData(type);
    copy->bytes = bytes;
    copy->shading = shading;
    copy->name = name;
    return withStateOf(copy);
}

} // namespace pde

// ---- Objects ------------------------------------------------------------------------

int32_t pdeGetType(PDEObject object)
{
    // Also serves other entry points as a plain null check.
    if (!object)
        raise(errors::BadParameter, "no content object");
    return object->type;
}

void pdeAcquire(PDEObject object)
{
    if (!object)
        raise(errors::BadParameter, "no content object");
    ++object->references;
}

// Null is ignored. Only the release that brings the count to zero drops the tags and deletes the
// object, so a count of 2 becomes 1 and the object stays.
void pdeRelease(PDEObject object)
{
    if (!object)
        return;
    if (--object->references > 0)
        return;
    dropTags(object);
    delete object;
}

// Refuses a null object, then stores or overwrites the pointer under (object, owner, tag). The
// table never frees `data`; dropTags only removes the entries.
void pdeAddTag(PDEObject object, int32_t owner, uint32_t tag, void* data)
{
    pdeGetType(object);
    tags()[{object, owner, tag}] = data;
}

// Returns null for an absent tag, so a tag stored as null cannot be told apart from none.
void* pdeGetTag(PDEObject object, int32_t owner, uint32_t tag)
{
    auto it = tags().find({object, owner, tag});
    return it == tags().end() ? nullptr : it->second;
}

// Removing a tag that is not there does nothing.
void pdeRemoveTag(PDEObject object, int32_t owner, uint32_t tag) { tags().erase({object, owner, tag}); }

namespace {

const char* typeName(int32_t type)
{
    switch (type) {
    case pdetype::Text: return "Text";
    case pdetype::Path: return "Path";
    case pdetype::Image: return "Image";
    case pdetype::Form: return "Form";
    case pdetype::Clip: return "Clip";
    case pdetype::Font: return "Font";
    case pdetype::ColorSpace: return "ColorSpace";
    case pdetype::Content: return "Content";
    case pdetype::Place: return "Place";
    case pdetype::Unparsed: return "Unparsed";
    case pdetype::Shading: return "Shading";
    case pdetype::Container: return "Container";
    default: return "Unknown";
    }
}

// Writes one line per object, indented two spaces per depth: the kind, then for elements the box
// as left bottom right top, and for text the run count. While `level` is above zero it recurses
// into the children of Content, Container and Form objects, one level fewer each step, so level 1
// on a form prints the form and its direct children only.
void dumpInto(PDEObject object, int level, int depth, const std::function<void(const std::string&)>& line)
{
    std::string text = std::string(2 * depth, ' ') + typeName(object->type);
    if (isElementType(object->type)) {
        const ASFixedRect box = element(object)->bbox();
        text += " [" + std::to_string(fixedToDouble(box.left)) + " " + std::to_string(fixedToDouble(box.bottom)) + " " +
                std::to_string(fixedToDouble(box.right)) + " " + std::to_string(fixedToDouble(box.top)) + "]";
    }
    if (object->type == pdetype::Text)
        text += " runs " + std::to_string(pde::text(object)->runs.size());
    line(text);
    if (level <= 0)
        return;
    const ContentData* inner = nullptr;
    // The type tests come first, so the casts below match the real kind. Reaching a form's
    // children goes through pdeFormGetContent, which parses the form stream on first use.
    if (object->type == pdetype::Content)
        inner = pde::content(object);
    else if (object->type == pdetype::Container)
        inner = static_cast<ContainerData*>(object)->content.get();
    else if (object->type == pdetype::Form)
        inner = pde::content(pdeFormGetContent(static_cast<PDEForm>(object)));
    if (inner)
        for (const auto& child : inner->elements)
            dumpInto(child.get(), level - 1, depth + 1, line);
}

} // namespace

// Refuses a null object before dumping; `line` receives each formatted line in order, parents
// before children.
void pdeDump(PDEObject object, int level, const std::function<void(const std::string& line)>& line)
{
    pdeGetType(object);
    dumpInto(object, level, 0, line);
}

// ---- Colour spaces ----------------------------------------------------------------------

PDEColorSpace pdeColorSpaceCreateFromName(ASAtom family)
{
    // Only the four families that need no parameters are accepted; CalRGB, for example, raises.
    // The shared device instance gains one reference for the caller.
    const std::string name = atomToString(family);
    if (name != "DeviceGray" && name != "DeviceRGB" && name != "DeviceCMYK" && name != "Pattern")
        raise(errors::BadParameter, "no colour space family " + name);
    ColorSpaceData* space = deviceSpace(name);
    pdeAcquire(space);
    return space;
}

// A name goes through pdeColorSpaceCreateFromName and returns a shared device space. An array
// needs a name as its first element and gets a new, unshared ColorSpaceData whose component counts
// come from that family.
PDEColorSpace pdeColorSpaceCreate(const CosObj& space)
{
    if (cosType(space) == CosType::Name)
        return pdeColorSpaceCreateFromName(cosNameValue(space));
    if (cosType(space) != CosType::Array || cosArrayLength(space) < 1 || cosType(cosArrayGet(space, 0)) != CosType::Name)
        raise(errors::BadParameter, "a colour space is a name or an array");
    auto* data = new ColorSpaceData;
    data->space = space;
    data->family = cosNameValue(cosArrayGet(space, 0));
    const std::string family = atomToString(data->family);
    // Counts a base space's components: a name by its family, an ICCBased array by its /N (at
    // least 1), any other array by its family name, and 1 otherwise. For example, a base of
    // [/ICCBased stream] whose /N is 4 gives 4.
    const auto baseOf = [](const CosObj& base) {
        if (cosType(base) == CosType::Name)
            return familyComponents(atomToString(cosNameValue(base)));
        if (cosType(base) == CosType::Array && cosArrayLength(base) > 1 &&
            atomToString(cosNameValue(cosArrayGet(base, 0))) == std::string("ICCBased"))
            return std::max(1, cosIntegerValue(cosDictGet(cosArrayGet(base, 1), "N")));
        if (cosType(base) == CosType::Array && cosArrayLength(base) > 0)
            return familyComponents(atomToString(cosNameValue(cosArrayGet(base, 0))));
        return 1;
    };
    if (family == "ICCBased") {
        // An /N that is missing or below 1 still gives at least one component.
        data->components = std::max(1, cosIntegerValue(cosDictGet(cosArrayGet(space, 1), "N")));
    } else if (family == "Separation") {
        data->components = 1;
        data->baseComponents = baseOf(cosArrayGet(space, 2));
    } else if (family == "DeviceN") {
        // The count of colorant names. For example, [/DeviceN [/Cyan /Magenta] /DeviceCMYK fn]
        // gives 2 components and a base of 4.
        data->components = std::max(1, cosArrayLength(cosArrayGet(space, 1)));
        data->baseComponents = baseOf(cosArrayGet(space, 2));
    } else if (family == "Indexed") {
        data->components = 1;
        // [/Indexed base hival lookup] has its base at index 1, and each sample is a single index.
        data->baseComponents = baseOf(cosArrayGet(space, 1));
    } else if (family == "Pattern") {
        data->components = 1;
        // [/Pattern /DeviceRGB] gets a base of 3; a bare [/Pattern] keeps the default
        // baseComponents, so pdeColorSpaceBaseComponents refuses it.
        if (cosArrayLength(space) > 1)
            data->baseComponents = baseOf(cosArrayGet(space, 1));
    } else {
        // Arrays of other families, such as CalRGB, Lab or CalGray, are counted by
        // familyComponents.
        data->components = familyComponents(family);
    }
    return data;
}

int pdeColorSpaceComponents(PDEColorSpace space) { return colorSpace(space)->components; }

// A negative baseComponents marks a space with no base, which is refused rather than returned.
int pdeColorSpaceBaseComponents(PDEColorSpace space)
{
    const ColorSpaceData* data = colorSpace(space);
    if (data->baseComponents < 0)
        raise(errors::BadParameter, "the colour space has no base space");
    return data->baseComponents;
}

// For device spaces this is the name object; for array spaces it is the array passed to
// pdeColorSpaceCreate.
CosObj pdeColorSpaceCosObj(PDEColorSpace space) { return colorSpace(space)->space; }

// ---- Elements ---------------------------------------------------------------------------

ASFixedMatrix pdeElementGetMatrix(PDEElement object) { return toFixed(element(object)->ctm); }

// The matrix is kept as doubles and converted between fixed and double at this boundary in both
// directions.
void pdeElementSetMatrix(PDEElement object, const ASFixedMatrix& matrix) { element(object)->ctm = toDouble(matrix); }

ASFixedRect pdeElementGetBBox(PDEElement object) { return element(object)->bbox(); }

// Returns the element's clip without adding a reference for the caller.
PDEClip pdeElementGetClip(PDEElement object) { return element(object)->clip.get(); }

// A null clip detaches the element from its clip; otherwise the element takes a shared reference,
// and anything that is not a clip raises.
void pdeElementSetClip(PDEElement object, PDEClip clipObject)
{
    ElementData* data = element(object);
    data->clip = clipObject ? Ref<ClipData>::share(clip(clipObject)) : Ref<ClipData>();
}

// Text keeps a graphic state per run, so the first run's state is returned; text without runs
// falls back to the element's own state.
PDEGraphicState pdeElementGetGState(PDEElement object)
{
    const ElementData* data = element(object);
    if (data->type == pdetype::Text) {
        const auto& runs = static_cast<const TextData*>(data)->runs;
        if (!runs.empty())
            return runs.front().gstate.get();
    }
    return data->gstate.get();
}

// The state is copied to every run as well, so pdeElementGetGState, which reads the first run for
// text, returns the new state.
void pdeElementSetGState(PDEElement object, const PDEGraphicState& state)
{
    ElementData* data = element(object);
    data->gstate = GState(state);
    if (data->type == pdetype::Text) {
        for (TextRun& run : static_cast<TextData*>(data)->runs)
            run.gstate = data->gstate;
    }
}

// The Ref's reference is handed to the caller, who must pdeRelease the copy.
PDEElement pdeElementCopy(PDEElement object) { return element(object)->copy().release(); }

// Tests the bounding box, edges included, so a point inside the box but off the drawn marks still
// counts.
bool pdeElementIsAtPoint(PDEElement object, const ASFixedPoint& point)
{
    const ASFixedRect box = element(object)->bbox();
    return point.h >= box.left && point.h <= box.right && point.v >= box.bottom && point.v <= box.top;
}

// The rect is normalised first, so swapped corners are accepted, and touching edges count. For
// example, box [0 0 10 10] and rect [10 5 20 6] hit because 10 >= 10.
bool pdeElementIsAtRect(PDEElement object, const ASFixedRect& rect)
{
    const ASFixedRect box = element(object)->bbox();
    const ASFixedRect r = fixedRectNormalize(rect);
    return box.left <= r.right && box.right >= r.left && box.bottom <= r.top && box.top >= r.bottom;
}

// ---- Clips ------------------------------------------------------------------------------

PDEClip pdeClipCreate() { return new ClipData; }

// A deep copy: each clipping element is copied, so the two clips share no elements.
PDEClip pdeClipCopy(PDEClip object)
{
    auto* copy = new ClipData;
    for (const auto& item : clip(object)->elements)
        copy->elements.push_back(item->copy());
    return copy;
}

int pdeClipGetNumElems(PDEClip object) { return static_cast<int>(clip(object)->elements.size()); }

// Out-of-range indices raise. The element stays owned by the clip; the caller gets no reference.
PDEElement pdeClipGetElem(PDEClip object, int index)
{
    const auto& items = clip(object)->elements;
    if (index < 0 || index >= static_cast<int>(items.size()))
        raise(errors::BadParameter, "no clip element " + std::to_string(index));
    return items[index].get();
}

// Only paths and text are accepted. The element is shared, not copied, so setting a path's clip
// rule from 0 to 1 changes the caller's path too. An index that is negative or past the end
// appends; for example, -1 adds the element last.
void pdeClipAddElem(PDEClip object, int index, PDEElement item)
{
    ElementData* data = element(item);
    if (data->type != pdetype::Path && data->type != pdetype::Text)
        raise(errors::BadParameter, "only paths and text clip");
    auto& items = clip(object)->elements;
    if (data->type == pdetype::Path && static_cast<PathData*>(data)->clipRule == 0)
        static_cast<PathData*>(data)->clipRule = 1;
    const auto at = (index < 0 || index >= static_cast<int>(items.size())) ? items.end() : items.begin() + index;
    items.insert(at, Ref<ElementData>::share(data));
}

// `first` may equal the size, which removes nothing, and a negative `count` removes to the end.
// For example, with 5 elements, first 3 and count 10 remove elements 3 and 4.
void pdeClipRemoveElems(PDEClip object, int first, int count)
{
    auto& items = clip(object)->elements;
    const int size = static_cast<int>(items.size());
    if (first < 0 || first > size)
        raise(errors::BadParameter, "no clip element " + std::to_string(first));
    const int last = count < 0 ? size : std::min(size, first + count);
    items.erase(items.begin() + first, items.begin() + last);
}

// ---- Paths ------------------------------------------------------------------------------

PDEPath pdePathCreate() { return new PathData; }

// Operators above ClosePath are refused. All six coordinates are stored as doubles whatever the
// operator, and bbox reads only as many as the operator uses.
void pdePathAddSegment(PDEPath object, uint32_t op, ASFixed x1, ASFixed y1, ASFixed x2, ASFixed y2, ASFixed x3,
                       ASFixed y3)
{
    if (op > pdesegment::ClosePath)
        raise(errors::BadParameter, "no path segment " + std::to_string(op));
    Segment segment{op,
                    {fixedToDouble(x1), fixedToDouble(y1), fixedToDouble(x2), fixedToDouble(y2), fixedToDouble(x3),
                     fixedToDouble(y3)}};
    path(object)->segments.push_back(segment);
}

// The paint operator is stored without any check.
void pdePathSetPaintOp(PDEPath object, uint32_t op) { path(object)->paint = op; }

uint32_t pdePathGetPaintOp(PDEPath object) { return path(object)->paint; }

// ---- Images, forms, containers --------------------------------------------------------------

namespace {

// An image or form element drawing the XObject `stream` of `subtype`.
PDEElement newXObjectElement(const CosObj& stream, const char* subtype, int32_t type, const ASFixedMatrix& matrix,
                             const char* refusal)
{
    // `refusal` becomes the error message when the value is not a stream or its /Subtype differs.
    if (cosType(stream) != CosType::Stream || !hasSubtype(stream, subtype))
        raise(errors::BadParameter, refusal);
    auto* data = new XObjectData(type);
    data->xobject = stream;
    data->ctm = toDouble(matrix);
    return data;
}

} // namespace

PDEImage pdeImageCreateFromCosObj(const CosObj& image, const ASFixedMatrix& matrix)
{
    return static_cast<PDEImage>(newXObjectElement(image, "Image", pdetype::Image, matrix, "not an image XObject"));
}

CosObj pdeImageGetCosObj(PDEImage image) { return xobject(image, pdetype::Image)->xobject; }

// False for an inline image, whose dictionary and data are held as bytes in inlineImage.
bool pdeImageIsCosObj(PDEImage image) { return !xobject(image, pdetype::Image)->xobject.isNull(); }

namespace {

// The value of an inline image's key, under its full or its short name.
std::string inlineEntry(const std::string& inlineImage, std::string_view full, std::string_view shortName)
{
    // Tries the full key first and then the short one. A match followed by a letter or digit is
    // part of a longer key and is skipped, so "/W" does not stop inside "/Width". The value runs
    // from the first non-space byte to the next space or slash. For example, "/W 8 /CS /RGB" gives
    // "8" for W and "/RGB" for CS; a missing key gives an empty string.
    for (std::string_view key : {full, shortName}) {
        const std::string needle = "/" + std::string(key);
        size_t at = 0;
        while ((at = inlineImage.find(needle, at)) != std::string::npos) {
            const size_t after = at + needle.size();
            if (after < inlineImage.size() && (std::isalnum(static_cast<unsigned char>(inlineImage[after])))) {
                at = after;
                continue;
            }
            size_t start = inlineImage.find_first_not_of(" \t\r\n", after);
            if (start == std::string::npos)
                return {};
            size_t end = start + 1;
            // Starting one past `start` keeps the leading slash of a name value such as /RGB,
            // which the abbreviation table in pdeImageGetColorSpace expects.
            while (end < inlineImage.size() && !std::isspace(static_cast<unsigned char>(inlineImage[end])) &&
                   inlineImage[end] != '/')
                ++end;
            return inlineImage.substr(start, end - start);
        }
    }
    return {};
}

} // namespace

// A missing /BitsPerComponent gives 1 for both streams and inline images. Inline numbers go
// through atoi, so a missing width or height reads as 0.
PDEImageAttrs pdeImageGetAttrs(PDEImage image)
{
    const XObjectData* data = xobject(image, pdetype::Image);
    PDEImageAttrs attrs;
    if (!data->xobject.isNull()) {
        attrs.width = cosIntegerValue(cosDictGet(data->xobject, "Width"));
        attrs.height = cosIntegerValue(cosDictGet(data->xobject, "Height"));
        const CosObj bits = cosDictGet(data->xobject, "BitsPerComponent");
        attrs.bitsPerComponent = bits.isNull() ? 1 : cosIntegerValue(bits);
        const CosObj mask = cosDictGet(data->xobject, "ImageMask");
        attrs.imageMask = !mask.isNull() && cosBooleanValue(mask);
        return attrs;
    }
    attrs.width = std::atoi(inlineEntry(data->inlineImage, "Width", "W").c_str());
    attrs.height = std::atoi(inlineEntry(data->inlineImage, "Height", "H").c_str());
    const std::string bits = inlineEntry(data->inlineImage, "BitsPerComponent", "BPC");
    attrs.bitsPerComponent = bits.empty() ? 1 : std::atoi(bits.c_str());
    attrs.imageMask = inlineEntry(data->inlineImage, "ImageMask", "IM") == "true";
    return attrs;
}

// Resolves the colour space once and caches it in the image. A stream's /ColorSpace becomes a new
// space whose reference the cache adopts. An inline image only resolves device names and their
// abbreviations; other names and arrays give null, and so does a missing entry, which is looked up
// again on the next call.
PDEColorSpace pdeImageGetColorSpace(PDEImage image)
{
    const XObjectData* data = xobject(image, pdetype::Image);
    if (!data->colorSpace) {
        if (!data->xobject.isNull()) {
            const CosObj space = cosDictGet(data->xobject, "ColorSpace");
            if (!space.isNull())
                data->colorSpace = Ref<ColorSpaceData>::adopt(colorSpace(pdeColorSpaceCreate(space)));
        } else {
            std::string name = inlineEntry(data->inlineImage, "ColorSpace", "CS");
            static const std::map<std::string, std::string> abbreviations = {
                {"/G", "DeviceGray"}, {"/RGB", "DeviceRGB"}, {"/CMYK", "DeviceCMYK"},
                {"/DeviceGray", "DeviceGray"}, {"/DeviceRGB", "DeviceRGB"}, {"/DeviceCMYK", "DeviceCMYK"}};
            auto it = abbreviations.find(name);
            if (it != abbreviations.end())
                data->colorSpace = Ref<ColorSpaceData>::share(deviceSpace(it->second));
        }
    }
    return data->colorSpace.get();
}

// Stream data comes back decoded. Inline data lies between the first "ID" and the last "EI", less
// one white-space byte at each end. For example, "ID abc EI" gives "abc", and "ID EI" fails the
// length test and gives an empty string.
std::string pdeImageGetData(PDEImage image)
{
    const XObjectData* data = xobject(image, pdetype::Image);
    if (!data->xobject.isNull())
        return cosStreamData(data->xobject, CosStreamMode::Decoded);
    const size_t id = data->inlineImage.find("ID");
    const size_t ei = data->inlineImage.rfind("EI");
    // One white-space byte after ID and one before EI frame the data.
    if (id == std::string::npos || ei == std::string::npos || ei < id + 4)
        return {};
    return data->inlineImage.substr(id + 3, ei - 1 - (id + 3));
}

namespace {

// True only for exactly one filter, FlateDecode; that is the only chain this code encodes itself.
bool onlyFlate(const PDEFilterArray& filters)
{
    return filters.filters.size() == 1 && std::string(atomToString(filters.filters[0])) == "FlateDecode";
}

} // namespace

// Width, height and bits must all be positive. Without a colour space the image is written as an
// image mask. Only a lone FlateDecode compresses the samples here; with any other chain they are
// stored as given under the listed filter names. The finished stream goes through
// pdeImageCreateFromCosObj, whose subtype check it passes.
PDEImage pdeImageCreate(const CosDoc& doc, const PDEImageAttrs& attrs, const ASFixedMatrix& matrix, PDEColorSpace space,
                        std::string_view samples, const PDEFilterArray* filters)
{
    if (attrs.width <= 0 || attrs.height <= 0 || attrs.bitsPerComponent <= 0)
        raise(errors::BadParameter, "an image needs a size and bits per component");
    const CosObj attributes = cosNewDict(doc, false);
    cosDictPut(attributes, "Type", cosNewName(doc, false, atomFromString("XObject")));
    cosDictPut(attributes, "Subtype", cosNewName(doc, false, atomFromString("Image")));
    cosDictPut(attributes, "Width", cosNewInteger(doc, false, attrs.width));
    cosDictPut(attributes, "Height", cosNewInteger(doc, false, attrs.height));
    cosDictPut(attributes, "BitsPerComponent", cosNewInteger(doc, false, attrs.bitsPerComponent));
    if (space)
        cosDictPut(attributes, "ColorSpace", sharedCopy(colorSpace(space)->space, doc));
    else
        cosDictPut(attributes, "ImageMask", cosNewBoolean(doc, false, true));
    std::string stored(samples);
    if (filters && !filters->filters.empty()) {
        const CosObj names = cosNewArray(doc, false);
        for (ASAtom filter : filters->filters)
            cosArrayPut(names, cosArrayLength(names), cosNewName(doc, false, filter));
        cosDictPut(attributes, "Filter", names);
        if (onlyFlate(*filters))
            stored = deflated(samples);
    }
    return pdeImageCreateFromCosObj(cosNewStream(doc, stored, attributes), matrix);
}

// For an inline image everything up to and including the space after "ID" is kept, and the new
// samples are followed by "\nEI". For example, "BI /W 1 ID old EI" becomes "BI /W 1 ID " + samples
// + "\nEI".
void pdeImageSetData(PDEImage image, std::string_view samples)
{
    XObjectData* data = xobject(image, pdetype::Image);
    if (data->xobject.isNull()) {
        // An inline image keeps its dictionary; its data is written unfiltered.
        const size_t id = data->inlineImage.find("ID");
        if (id == std::string::npos)
            raise(errors::BadParameter, "an inline image without data");
        data->inlineImage = data->inlineImage.substr(0, id + 3) + std::string(samples) + "\nEI";
        return;
    }
    const PDEFilterArray filters = pdeImageGetFilters(image);
    const bool flate = onlyFlate(filters);
    QPDFObjectHandle stream = data->xobject.handle();
    // A lone Flate filter is kept and the samples deflated; any other chain is dropped with its
    // parameters, so the new samples are stored unfiltered.
    stream.replaceStreamData(flate ? deflated(samples) : std::string(samples),
                             flate ? QPDFObjectHandle::newName("/FlateDecode") : QPDFObjectHandle::newNull(),
                             QPDFObjectHandle::newNull());
    const CosDoc doc = cosDocOf(data->xobject);
    if (!doc.isNull())
        doc.state()->touch();
}

// /Filter may be a single name or an array of names; non-name entries are skipped, and inline
// images give an empty list. arrayLength is 0 for a name, so the two branches never both add.
PDEFilterArray pdeImageGetFilters(PDEImage image)
{
    const XObjectData* data = xobject(image, pdetype::Image);
    PDEFilterArray result;
    const CosObj filter = data->xobject.isNull() ? CosObj() : cosDictGet(data->xobject, "Filter");
    if (cosType(filter) == CosType::Name)
        result.filters.push_back(cosNameValue(filter));
    for (int i = 0; i < arrayLength(filter); ++i)
        if (cosType(cosArrayGet(filter, i)) == CosType::Name)
            result.filters.push_back(cosNameValue(cosArrayGet(filter, i)));
    return result;
}

PDEForm pdeFormCreateFromCosObj(const CosObj& form, const ASFixedMatrix& matrix)
{
    return static_cast<PDEForm>(newXObjectElement(form, "Form", pdetype::Form, matrix, "not a form XObject"));
}

// The contents are decoded into the new stream's bytes. A /BBox on the contents stream is reused;
// otherwise one is computed from what the content draws. For example, content that fills rectangle
// 0 0 100 50 under the identity gets /BBox [0 0 100 50]. Resources, when given, are copied into
// the document.
PDEForm pdeFormCreate(const CosDoc& doc, const CosObj& contents, const CosObj& resources, const ASFixedMatrix& matrix)
{
    std::string bytes = decodedContents(contents);
    const CosObj attributes = cosNewDict(doc, false);
    cosDictPut(attributes, "Type", cosNewName(doc, false, atomFromString("XObject")));
    cosDictPut(attributes, "Subtype", cosNewName(doc, false, atomFromString("Form")));
    CosObj box = cosType(contents) == CosType::Stream ? cosDictGet(contents, "BBox") : CosObj();
    if (box.isNull()) {
        // Without a box of its own, the form shows everything its content draws.
        ContentData scratch;
        // The scratch content exists only to measure the bounds and is discarded afterwards.
        parseContent(bytes, resources, scratch);
        const ASFixedRect bounds = contentBounds(scratch);
        box = cosNewArray(doc, false);
        for (ASFixed value : {bounds.left, bounds.bottom, bounds.right, bounds.top})
            cosArrayPut(box, cosArrayLength(box), cosNewFixed(doc, false, value));
    }
    cosDictPut(attributes, "BBox", sharedCopy(box, doc));
    if (!resources.isNull())
        cosDictPut(attributes, "Resources", sharedCopy(resources, doc));
    const CosObj form = cosNewStream(doc, bytes, attributes);
    return pdeFormCreateFromCosObj(form, matrix);
}

CosObj pdeFormGetCosObj(PDEForm form) { return xobject(form, pdetype::Form)->xobject; }

// Parses the form's stream once and caches the result in the form, which keeps ownership of the
// returned content. PDF writes /BBox as left, bottom, right, top, while the rect takes left, top,
// right, bottom, hence indices 0, 3, 2, 1; normalising handles a box written with swapped corners.
PDEContent pdeFormGetContent(PDEForm form)
{
    const XObjectData* data = xobject(form, pdetype::Form);
    if (!data->content) {
        auto* inner = new ContentData;
        data->content = Ref<ContentData>::adopt(inner);
        inner->resources = cosDictGet(data->xobject, "Resources");
        inner->attrs.isForm = true;
        const CosObj box = cosDictGet(data->xobject, "BBox");
        if (arrayLength(box) == 4)
            inner->attrs.bbox = fixedRectNormalize({cosFixedValue(cosArrayGet(box, 0)), cosFixedValue(cosArrayGet(box, 3)),
                                                    cosFixedValue(cosArrayGet(box, 2)), cosFixedValue(cosArrayGet(box, 1))});
        const CosObj matrix = cosDictGet(data->xobject, "Matrix");
        if (arrayLength(matrix) == 6)
            inner->attrs.matrix = {cosFixedValue(cosArrayGet(matrix, 0)), cosFixedValue(cosArrayGet(matrix, 1)),
                                   cosFixedValue(cosArrayGet(matrix, 2)), cosFixedValue(cosArrayGet(matrix, 3)),
                                   cosFixedValue(cosArrayGet(matrix, 4)), cosFixedValue(cosArrayGet(matrix, 5))};
        parseContent(cosStreamData(data->xobject, CosStreamMode::Decoded), inner->resources, *inner);
    }
    return data->content.get();
}

// A new container starts with empty content of its own.
PDEContainer pdeContainerCreate(ASAtom tag, std::string_view properties)
{
    auto* container = new ContainerData;
    container->tag = tag;
    container->properties = std::string(properties);
    container->content = Ref<ContentData>::adopt(new ContentData);
    return container;
}

ASAtom pdeContainerGetTag(PDEContainer container)
{
    return checked<ContainerData>(container, container && container->type == pdetype::Container)->tag;
}

PDEContent pdeContainerGetContent(PDEContainer container)
{
    return checked<ContainerData>(container, container && container->type == pdetype::Container)->content.get();
}

// Only placed, unparsed and shading elements are RawData, so only they have raw bytes to return.
std::string pdeElementGetRawBytes(PDEElement object)
{
    ElementData* data = element(object);
    if (data->type != pdetype::Place && data->type != pdetype::Unparsed && data->type != pdetype::Shading)
        raise(errors::BadParameter, "the element has no raw bytes");
    return static_cast<RawData*>(data)->bytes;
}

} // namespace host
