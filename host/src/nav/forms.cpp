// Form fields: the field tree, full names, the name index, flags, types
// and values.
#include <unordered_map>
#include <unordered_set>

#include "host/text.h"
#include "host/text_breaks.h"
#include "nav/form_tree.h"

namespace host {

namespace detail {

// A kid with /T is a field, possibly merged with its own widget, and a kid with /Kids has
// descendants; only a dictionary with neither counts as a pure widget, so a merged field and
// widget is listed by childFields and not here.
bool isWidgetKid(QPDFObjectHandle kid)
{
    return kid.isDictionary() && !kid.hasKey("/T") && !kid.hasKey("/Kids");
}

// Every dictionary kid that is not a pure widget; non-dictionary kids are dropped, and a missing
// or non-array /Kids gives an empty list, which fieldIsTerminal and walkFields read as terminal.
std::vector<QPDFObjectHandle> childFields(QPDFObjectHandle field)
{
    std::vector<QPDFObjectHandle> children;
    QPDFObjectHandle kids = field.getKey("/Kids");
    if (!kids.isArray())
        return children;
    for (auto& kid : kids.getArrayAsVector()) {
        if (kid.isDictionary() && !isWidgetKid(kid))
            children.push_back(kid);
    }
    return children;
}

// The field comes first when its /Subtype is /Widget (field and widget merged), then its pure
// widget kids in /Kids order; a widget kid that carries /T is a child field and is left out.
std::vector<QPDFObjectHandle> widgetsOf(QPDFObjectHandle field)
{
    std::vector<QPDFObjectHandle> widgets;
    if (hasName(field, "/Subtype", "/Widget"))
        widgets.push_back(field);
    QPDFObjectHandle kids = field.getKey("/Kids");
    if (kids.isArray()) {
        for (auto& kid : kids.getArrayAsVector()) {
            if (isWidgetKid(kid))
                widgets.push_back(kid);
        }
    }
    return widgets;
}

// Climbs /Parent until some node has a non-null value for `key`, stopping at a non-dictionary,
// after MaxFieldDepth + 1 levels, or when the seen set reports a node met before, so a /Parent
// loop ends; a new null is answered then.
QPDFObjectHandle inheritedEntry(QPDFObjectHandle field, const char* key)
{
    std::unordered_set<QPDFObjGen, ObjGenHash> seen;
    for (int depth = 0; field.isDictionary() && depth <= MaxFieldDepth; ++depth) {
        QPDFObjectHandle value = field.getKey(key);
        if (!value.isNull())
            return value;
        if (!firstMeeting(field, seen))
            break;
        field = field.getKey("/Parent");
    }
    return QPDFObjectHandle::newNull();
}

size_t maxLengthOf(QPDFObjectHandle field)
{
    QPDFObjectHandle entry = inheritedEntry(field, "/MaxLen");
    // A non-integer or non-positive /MaxLen counts as no limit: /MaxLen 10 gives 10, /MaxLen -5 or
    // /MaxLen (ten) gives 0.
    return entry.isInteger() && entry.getIntValue() > 0 ? static_cast<size_t>(entry.getIntValue()) : 0;
}

QPDFObjectHandle acroForm(QPDF& qpdf)
{
    QPDFObjectHandle form = detail::catalogOf(qpdf).getKey("/AcroForm");
    // A non-dictionary /AcroForm is answered as null, so callers need only test isNull or
    // isDictionary.
    return form.isDictionary() ? form : QPDFObjectHandle::newNull();
}

// Depth-first and pre-order with an explicit stack: items and kids are pushed in reverse so they
// pop in array order, and a parent is visited before its kids. A node reached twice is visited
// once. The full name joins the parent's name and the decoded /T with a dot (/T a over /T b gives
// "a.b"); a node without /T keeps its parent's name unchanged.
void walkFields(QPDF& qpdf, const FieldVisitor& visit)
{
    QPDFObjectHandle form = acroForm(qpdf);
    if (form.isNull())
        return;
    QPDFObjectHandle fields = form.getKey("/Fields");
    if (!fields.isArray())
        return;
    struct Frame {
        QPDFObjectHandle field;
        std::string parentName;
        int depth;
    };
    std::unordered_set<QPDFObjGen, ObjGenHash> seen;
    std::vector<Frame> work;
    auto items = fields.getArrayAsVector();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        work.push_back({*it, std::string(), 0});
    size_t budget = MaxWalkLength;
    // The budget counts every pop, skipped ones included, so a huge or looping tree ends after
    // MaxWalkLength frames.
    while (!work.empty() && budget-- > 0) {
        Frame frame = std::move(work.back());
        work.pop_back();
        QPDFObjectHandle field = frame.field;
        if (!field.isDictionary() || frame.depth > MaxFieldDepth)
            continue;
        if (!firstMeeting(field, seen))
            continue;
        std::string name = frame.parentName;
        QPDFObjectHandle partial = field.getKey("/T");
        if (partial.isString()) {
            if (!name.empty())
                name += '.';
            name += pdfTextToUtf8(partial.getStringValue());
        }
        std::vector<QPDFObjectHandle> children = childFields(field);
        // Terminal means no child fields; pure widget kids do not count.
        visit(field, name, children.empty());
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            work.push_back({*it, name, frame.depth + 1});
    }
}

// The fields of a document by full name, as of a change count.
struct FieldIndex {
    // All ones marks an index never built, which no change count is expected to equal, so the
    // first lookup rebuilds.
    uint64_t builtAt = ~uint64_t(0);
    std::unordered_map<std::string, QPDFObjectHandle> byName;
};

} // namespace detail

namespace {

using detail::FieldIndex;
using detail::translateErrors;

QPDFObjectHandle fieldDict(const PDField& field)
{
    return detail::requireDict(field.cosObj(), "a form field");
}

// emplace keeps the first field in walk order when two share a full name; fields whose full name
// is empty are not indexed.
void rebuildIndex(const PDDoc& doc, FieldIndex& index)
{
    index.byName.clear();
    detail::walkFields(detail::qpdfOf(doc), [&](QPDFObjectHandle field, const std::string& name, bool) {
        if (!name.empty())
            index.byName.emplace(name, field);
    });
    index.builtAt = documentChangeCount(doc);
}

// A value as UTF-8: text decoded, a name's text, a list's first item.
std::string valueText(QPDFObjectHandle value)
{
    // A name loses its slash (/Yes gives "Yes"), an array answers for its first item, and anything
    // else, null included, gives an empty string.
    if (value.isString())
        return pdfTextToUtf8(value.getStringValue());
    if (value.isName())
        return value.getName().substr(1);
    if (value.isArray() && value.getArrayNItems() > 0)
        return valueText(value.getArrayItem(0));
    return std::string();
}

// Whether a button widget has a normal appearance for `state`.
bool hasState(QPDFObjectHandle widget, const std::string& state)
{
    // `state` is a name with its slash, such as "/Yes", looked up among the keys of the /AP /N
    // subdictionary.
    QPDFObjectHandle normal = widget.getKey("/AP").isDictionary() ? widget.getKey("/AP").getKey("/N") : QPDFObjectHandle::newNull();
    return normal.isDictionary() && normal.hasKey(state);
}

} // namespace

std::vector<PDField> formFields(const PDDoc& doc, bool includeParents)
{
    QPDF& qpdf = detail::qpdfOf(doc);
    return translateErrors(errors::PDBadObject, [&] {
        std::vector<PDField> fields;
        detail::walkFields(qpdf, [&](QPDFObjectHandle field, const std::string&, bool terminal) {
            // Without includeParents only terminal fields are listed, in walk order.
            if (terminal || includeParents)
                fields.emplace_back(CosObj(field));
        });
        return fields;
    });
}

PDField fieldByName(const PDDoc& doc, std::string_view fullName)
{
    auto& index = detail::filledSlot(detail::openState(doc).fieldIndex);
    const std::string name(fullName);
    return translateErrors(errors::PDBadObject, [&] {
        // At most one rebuild per call: a cached hit is trusted only if the field's current full
        // name still matches, since renames leave stale entries; on a miss with an index already
        // built at the current change count there is nothing newer to find, otherwise the index is
        // rebuilt and searched again.
        for (int attempt = 0; attempt < 2; ++attempt) {
            auto hit = index.byName.find(name);
            // A hit still counts when the field still has that name.
            if (hit != index.byName.end() && fieldFullName(PDField(CosObj(hit->second))) == name)
                return PDField(CosObj(hit->second));
            if (index.builtAt == documentChangeCount(doc))
                break;
            rebuildIndex(doc, index);
        }
        return PDField();
    });
}

// Gathers /T from the field up its /Parent chain, then joins the parts in reverse with dots; nodes
// without /T add nothing, so a field "c" under "b" under "a" gives "a.b.c".
std::string fieldFullName(const PDField& field)
{
    QPDFObjectHandle node = fieldDict(field);
    return translateErrors(errors::PDBadObject, [&] {
        std::vector<std::string> parts;
        std::unordered_set<QPDFObjGen, detail::ObjGenHash> seen;
        for (int depth = 0; node.isDictionary() && depth <= detail::MaxFieldDepth; ++depth) {
            if (!detail::firstMeeting(node, seen))
                break;
            QPDFObjectHandle partial = node.getKey("/T");
            if (partial.isString())
                parts.push_back(pdfTextToUtf8(partial.getStringValue()));
            node = node.getKey("/Parent");
        }
        std::string name;
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
            if (!name.empty())
                name += '.';
            name += *it;
        }
        return name;
    });
}

bool fieldIsTerminal(const PDField& field)
{
    return detail::childFields(fieldDict(field)).empty();
}

ASAtom fieldType(const PDField& field)
{
    return detail::atomOfName(detail::inheritedEntry(fieldDict(field), "/FT"));
}

uint32_t fieldFlags(const PDField& field)
{
    QPDFObjectHandle flags = detail::inheritedEntry(fieldDict(field), "/Ff");
    // Missing or non-integer /Ff, here and on every ancestor, reads as no flags.
    return flags.isInteger() ? static_cast<uint32_t>(flags.getIntValue()) : 0;
}

void setFieldFlags(const PDField& field, uint32_t mask, uint32_t value)
{
    QPDFObjectHandle dict = fieldDict(field);
    PDDoc doc = detail::docOfHandle(dict);
    // Bits outside `mask` keep their inherited value and bits inside come from `value`: inherited
    // 0110, mask 0011, value 0001 gives 0101. The result is written on this field, shadowing any
    // ancestor's /Ff.
    const uint32_t flags = (fieldFlags(field) & ~mask) | (value & mask);
    dict.replaceKey("/Ff", QPDFObjectHandle::newInteger(flags));
    detail::touch(doc);
}

std::vector<PDAnnot> fieldWidgets(const PDField& field)
{
    std::vector<PDAnnot> widgets;
    for (auto& widget : detail::widgetsOf(fieldDict(field)))
        widgets.emplace_back(CosObj(widget));
    return widgets;
}

CosObj fieldValue(const PDField& field)
{
    return CosObj(detail::inheritedEntry(fieldDict(field), "/V"));
}

std::string fieldValueText(const PDField& field)
{
    return valueText(fieldValue(field).handle());
}

size_t fieldMaxLength(const PDField& field) { return detail::maxLengthOf(fieldDict(field)); }

// A non-terminal field raises before anything is written. A button's value is a name: empty text
// gives /Off, "Yes" gives /Yes. Any other type stores a PDF text string and then has its
// appearances redrawn; a button answers a default FieldValueFit.
FieldValueFit setFieldValueText(const PDField& field, std::string_view utf8)
{
    QPDFObjectHandle dict = fieldDict(field);
    if (!fieldIsTerminal(field))
        raise(errors::BadParameter, "only a terminal field holds a value");
    PDDoc doc = detail::docOfHandle(dict);
    const std::string type = atomToString(fieldType(field));
    translateErrors(errors::PDBadObject, [&] {
        if (type == "Btn") {
            const std::string state = utf8.empty() ? std::string("/Off") : "/" + std::string(utf8);
            dict.replaceKey("/V", QPDFObjectHandle::newName(state));
            const uint32_t flags = fieldFlags(field);
            const bool radio = (flags & fieldflags::Radio) != 0;
            std::vector<QPDFObjectHandle> widgets = detail::widgetsOf(dict);
            // A widget with no appearance states of its own gets drawn ones,
            // so that what is set shows in every viewer; a radio group's
            // widgets only when there is one, since their states tell them
            // apart.
            if (state != "/Off" && (flags & fieldflags::Pushbutton) == 0 && (!radio || widgets.size() == 1)) {
                for (auto& widget : widgets) {
                    QPDFObjectHandle ap = widget.getKey("/AP");
                    if (!ap.isDictionary() || !ap.getKey("/N").isDictionary())
                        detail::drawButtonStates(detail::qpdfOf(doc), widget, state, radio);
                }
            }
            // Each widget is switched on only when it has a normal appearance for the state and
            // otherwise set to /Off, so in a radio group only the widget whose state matches turns
            // on.
            for (auto& widget : widgets)
                widget.replaceKey("/AS", QPDFObjectHandle::newName(hasState(widget, state) ? state : "/Off"));
            return;
        }
        dict.replaceKey("/V", QPDFObjectHandle::newString(utf8ToPdfText(utf8)));
    });
    detail::touch(doc);
    return type != "Btn" ? regenerateAppearance(field) : FieldValueFit();
}

bool widgetBackgroundColor(const PDAnnot& widget, PDColorValue& color)
{
    QPDFObjectHandle dict = detail::requireDict(widget.cosObj(), "a widget");
    QPDFObjectHandle characteristics = dict.getKey("/MK");
    // False when /MK is missing or its /BG cannot be read as a color.
    return characteristics.isDictionary() && detail::readColorArray(characteristics.getKey("/BG"), color);
}

// A null pointer removes that color; /MK is created when missing. Text and choice widgets are
// redrawn so the new colors show.
void setWidgetColors(const PDAnnot& widget, const PDColorValue* border, const PDColorValue* background)
{
    QPDFObjectHandle dict = detail::requireDict(widget.cosObj(), "a widget");
    PDDoc doc = detail::docOfHandle(dict);
    translateErrors(errors::PDBadObject, [&] {
        QPDFObjectHandle characteristics = dict.getKey("/MK");
        if (!characteristics.isDictionary()) {
            characteristics = QPDFObjectHandle::newDictionary();
            dict.replaceKey("/MK", characteristics);
        }
        if (border)
            characteristics.replaceKey("/BC", detail::colorArray(*border));
        else
            characteristics.removeKey("/BC");
        if (background)
            characteristics.replaceKey("/BG", detail::colorArray(*background));
        else
            characteristics.removeKey("/BG");
        // A widget merged with its field is its own field.
        QPDFObjectHandle field = dict.hasKey("/T") ? dict : dict.getKey("/Parent");
        const std::string type = atomToString(detail::atomOfName(detail::inheritedEntry(field, "/FT")));
        if (type == "Tx" || type == "Ch")
            detail::drawWidgetAppearance(detail::qpdfOf(doc), field, dict);
    });
    detail::touch(doc);
}

FieldValueFit regenerateAppearance(const PDField& field)
{
    QPDFObjectHandle dict = fieldDict(field);
    PDDoc doc = detail::docOfHandle(dict);
    const std::string type = atomToString(fieldType(field));
    FieldValueFit fit;
    if (type != "Tx" && type != "Ch")
        return fit;
    translateErrors(errors::PDBadObject, [&] {
        for (auto& widget : detail::widgetsOf(dict))
            fit.whole = detail::drawWidgetAppearance(detail::qpdfOf(doc), dict, widget) && fit.whole;
    });
    detail::touch(doc);
    // Counted only where there is a limit to count against: a long value
    // is not walked for nothing on every fill.
    if (type == "Tx")
        fit.maxLength = fieldMaxLength(field);
    // Choice fields never set maxLength here, so their characters stay uncounted.
    if (fit.maxLength > 0)
        fit.characters = shownCharacterEnds(fieldValueText(field)).size();
    return fit;
}

} // namespace host
