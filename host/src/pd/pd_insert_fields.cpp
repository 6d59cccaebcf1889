// Form fields of inserted widgets: each widget keeps its field, and its
// field's ancestors, in the target's form. A field whose full name already
// exists in the target is that field: the widget joins it and the target's
// value stands.
#include <algorithm>

#include "pd/insert_parts.h"

namespace host::detail {
namespace {

// Keys that belong to the field, not to its widget annotation.
constexpr const char* FieldOnlyKeys[] = {"/FT", "/T", "/TU", "/TM", "/Ff", "/V", "/DV", "/Kids", "/Opt",
                                         "/MaxLen", "/TI", "/I", "/RV", "/DS", "/Lock", "/SV", "/AA"};

bool isFieldOnlyKey(const std::string& key)
{
    return std::any_of(std::begin(FieldOnlyKeys), std::end(FieldOnlyKeys), [&](const char* k) { return key == k; });
}

std::string partialName(QPDFObjectHandle field)
{
    QPDFObjectHandle name = field.getKey("/T");
    return name.isString() ? name.getStringValue() : std::string();
}

QPDFObjectHandle targetForm(InsertContext& context)
{
    QPDFObjectHandle catalog = context.target.getRoot();
    QPDFObjectHandle form = catalog.getKey("/AcroForm");
    if (!form.isDictionary()) {
        form = context.target.makeIndirectObject(QPDFObjectHandle::newDictionary());
        catalog.replaceKey("/AcroForm", form);
    }
    if (!form.getKey("/Fields").isArray())
        form.replaceKey("/Fields", QPDFObjectHandle::newArray());
    // The source's defaults for appearances come along where the target has
    // none of its own.
    QPDFObjectHandle sourceForm = context.source.getRoot().getKey("/AcroForm");
    if (sourceForm.isDictionary()) {
        if (!form.hasKey("/DA") && sourceForm.hasKey("/DA"))
            form.replaceKey("/DA", context.copier.copy(sourceForm.getKey("/DA")));
        QPDFObjectHandle sourceFonts = sourceForm.getKey("/DR").getKey("/Font");
        if (sourceFonts.isDictionary()) {
            if (!form.getKey("/DR").isDictionary())
                form.replaceKey("/DR", QPDFObjectHandle::newDictionary());
            QPDFObjectHandle resources = form.getKey("/DR");
            if (!resources.getKey("/Font").isDictionary())
                resources.replaceKey("/Font", QPDFObjectHandle::newDictionary());
            QPDFObjectHandle fonts = resources.getKey("/Font");
            for (auto& [name, font] : sourceFonts.getDictAsMap()) {
                if (!fonts.hasKey(name))
                    fonts.replaceKey(name, context.copier.copy(font));
            }
        }
        QPDFObjectHandle needAppearances = sourceForm.getKey("/NeedAppearances");
        if (needAppearances.isBool() && needAppearances.getBoolValue())
            form.replaceKey("/NeedAppearances", QPDFObjectHandle::newBool(true));
    }
    return form;
}

void addKid(QPDFObjectHandle parent, QPDFObjectHandle kid)
{
    QPDFObjectHandle kids = parent.getKey("/Kids");
    if (!kids.isArray()) {
        kids = QPDFObjectHandle::newArray();
        parent.replaceKey("/Kids", kids);
    }
    for (auto& existing : kids.getArrayAsVector()) {
        if (existing.getObjGen() == kid.getObjGen())
            return;
    }
    kids.appendItem(kid);
}

// The fields under `parent` (uninitialised: the form's top level) by name.
std::unordered_map<std::string, QPDFObjectHandle>& namesUnder(InsertContext& context, QPDFObjectHandle parent,
                                                              QPDFObjectHandle siblings)
{
    const QPDFObjGen key = parent.isInitialized() ? parent.getObjGen() : QPDFObjGen();
    auto [entry, added] = context.fieldNames.try_emplace(key);
    if (added && siblings.isArray()) {
        for (auto& sibling : siblings.getArrayAsVector()) {
            if (sibling.isDictionary() && sibling.hasKey("/T"))
                entry->second.try_emplace(partialName(sibling), sibling);
        }
    }
    return entry->second;
}

// The field under `parent` named like `field`; uninitialised if none.
QPDFObjectHandle findNamed(InsertContext& context, QPDFObjectHandle parent, QPDFObjectHandle siblings,
                           QPDFObjectHandle field)
{
    if (!field.hasKey("/T"))
        return QPDFObjectHandle();
    auto& names = namesUnder(context, parent, siblings);
    const auto found = names.find(partialName(field));
    return found == names.end() ? QPDFObjectHandle() : found->second;
}

// Adds `field` under `parent` (uninitialised: the form's top level).
void addField(InsertContext& context, QPDFObjectHandle form, QPDFObjectHandle parent, QPDFObjectHandle field)
{
    QPDFObjectHandle siblings = parent.isInitialized() ? parent.getKey("/Kids") : form.getKey("/Fields");
    auto& names = namesUnder(context, parent, siblings);
    if (parent.isInitialized()) {
        field.replaceKey("/Parent", parent);
        addKid(parent, field);
    } else {
        form.getKey("/Fields").appendItem(field);
    }
    if (field.hasKey("/T"))
        names.try_emplace(partialName(field), field);
}

// Replaces `from` by `to` in the /Annots of the page holding `from`.
void replaceInAnnots(QPDF& qpdf, QPDFObjectHandle from, QPDFObjectHandle to)
{
    auto replaceIn = [&](QPDFObjectHandle page) {
        QPDFObjectHandle annots = page.getKey("/Annots");
        if (!annots.isArray())
            return false;
        for (int index = 0; index < annots.getArrayNItems(); ++index) {
            if (annots.getArrayItem(index).getObjGen() == from.getObjGen()) {
                annots.setArrayItem(index, to);
                return true;
            }
        }
        return false;
    };
    QPDFObjectHandle page = from.getKey("/P");
    if (page.isDictionary() && replaceIn(page))
        return;
    for (const auto& candidate : qpdf.getAllPages()) {
        if (replaceIn(candidate))
            return;
    }
}

// A field that is also its widget gets a separate widget kid, so that more
// widgets can join it.
void separateWidget(InsertContext& context, QPDFObjectHandle field)
{
    if (!isWidget(field) || field.hasKey("/Kids"))
        return;
    QPDFObjectHandle widget = context.target.makeIndirectObject(QPDFObjectHandle::newDictionary());
    for (auto& [key, value] : field.getDictAsMap()) {
        if (isFieldOnlyKey(key) || key == "/Parent")
            continue;
        widget.replaceKey(key, value);
        if (key != "/DA" && key != "/Q")
            field.removeKey(key);
    }
    widget.replaceKey("/Parent", field);
    QPDFObjectHandle kids = QPDFObjectHandle::newArray();
    kids.appendItem(widget);
    field.replaceKey("/Kids", kids);
    replaceInAnnots(context.target, field, widget);
}

} // namespace

void attachWidgetFields(InsertContext& context, QPDFObjectHandle sourceWidget, QPDFObjectHandle widget)
{
    // The chain of fields from the root field down to the widget's own
    // field (the widget itself when it is a field too).
    std::vector<QPDFObjectHandle> chain;
    QPDFObjectHandle node = isField(sourceWidget) ? sourceWidget : sourceWidget.getKey("/Parent");
    ObjGenSet seen;
    while (node.isDictionary() && chain.size() < MaxFieldDepth) {
        if (node.isIndirect() && !seen.insert(node.getObjGen()).second)
            break;
        chain.push_back(node);
        node = node.getKey("/Parent");
    }
    if (chain.empty())
        return;
    std::reverse(chain.begin(), chain.end());

    QPDFObjectHandle form = targetForm(context);
    QPDFObjectHandle parent; // uninitialised: the form's top level
    for (auto& field : chain) {
        const bool widgetIsField = field.getObjGen() == sourceWidget.getObjGen();
        QPDFObjectHandle siblings = parent.isInitialized() ? parent.getKey("/Kids") : form.getKey("/Fields");
        QPDFObjectHandle mapped;
        if (auto known = context.session.fields.find(field.getObjGen()); known != context.session.fields.end())
            mapped = known->second;
        else
            mapped = findNamed(context, parent, siblings, field);

        if (widgetIsField) {
            if (mapped.isInitialized() && mapped.getObjGen() != widget.getObjGen()) {
                // Same full name as an existing field: the widget joins it.
                for (const char* key : FieldOnlyKeys)
                    widget.removeKey(key);
                separateWidget(context, mapped);
                widget.replaceKey("/Parent", mapped);
                addKid(mapped, widget);
            } else {
                context.session.fields[field.getObjGen()] = widget;
                addField(context, form, parent, widget);
            }
            return;
        }

        if (!mapped.isInitialized()) {
            mapped = context.target.makeIndirectObject(QPDFObjectHandle::newDictionary());
            context.copier.bind(field, mapped);
            context.copier.copyEntries(field, mapped, {"/Kids", "/Parent"});
            addField(context, form, parent, mapped);
        } else {
            separateWidget(context, mapped);
        }
        context.session.fields[field.getObjGen()] = mapped;
        parent = mapped;
    }
    // A widget below its field.
    widget.replaceKey("/Parent", parent);
    addKid(parent, widget);
}

} // namespace host::detail
