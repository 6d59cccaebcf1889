/*
 * Keeps the action handlers: a fixed set built into the host plus any registered by plug-ins. In
 * lookup, a plug-in handler of the same type hides the built-in one, and when listed it lends the
 * built-in its name. Built-in handlers of editable kinds get procedures that fill a new action
 * dictionary with defaults and pass editing to one shared editor presenter; the kind comes from
 * the dictionary's /S. Calls into plug-in or presenter code go through callPlugin. The names a
 * Named action can take are gathered from the viewer's menus.
 */
#include "host/action_handlers.h"

#include <algorithm>
#include <list>
#include <vector>

#include "host/menus.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"
#include "registries.h"

// A handler's type, the name shown for it and its procedure table. For built-ins the table lives
// in the registry; for plug-ins it is the pointer the caller registered.
struct host::AVActionHandlerRec {
    ASAtom type = NullAtom;
    std::string uiName;
    AVActionHandlerProcs procs = nullptr;
};

namespace host {
namespace {

// ---- Defaults of a new action, by kind ----------------------------------------------

void putIfMissing(const CosObj& dict, std::string_view key, const CosObj& value)
{
    // Never overwrites: keys the dictionary already holds stay as they are.
    if (!cosDictKnown(dict, key))
        cosDictPut(dict, key, value);
}

CosObj emptyString(const CosDoc& doc) { return cosNewString(doc, false, ""); }

CosObj fitDestination(const CosDoc& doc)
{
    // A destination array of page 0 and /Fit.
    CosObj dest = cosNewArray(doc, false, 2);
    cosArrayPut(dest, 0, cosNewInteger(doc, false, 0));
    cosArrayPut(dest, 1, cosNewName(doc, false, atomFromString("Fit")));
    return dest;
}

void fillDefaults(ASAtom type, const CosObj& dict)
{
    // Anything but a dictionary is left alone, and kinds not listed here get no defaults.
    if (cosType(dict) != CosType::Dictionary)
        return;
    const CosDoc doc = cosDocOf(dict);
    const std::string kind = atomToString(type);
    if (kind == "URI") {
        putIfMissing(dict, "URI", emptyString(doc));
    } else if (kind == "Launch" || kind == "ImportData") {
        putIfMissing(dict, "F", emptyString(doc));
    } else if (kind == "Named") {
        putIfMissing(dict, "N", cosNewName(doc, false, atomFromString("NextPage")));
    } else if (kind == "JavaScript") {
        putIfMissing(dict, "JS", emptyString(doc));
    } else if (kind == "SubmitForm") {
        // The whole /F entry is checked: an existing /F of any type is kept, otherwise a URL file
        // specification with an empty path is added.
        if (!cosDictKnown(dict, "F")) {
            CosObj spec = cosNewDict(doc, false, 2);
            cosDictPut(spec, "FS", cosNewName(doc, false, atomFromString("URL")));
            cosDictPut(spec, "F", emptyString(doc));
            cosDictPut(dict, "F", spec);
        }
        putIfMissing(dict, "Flags", cosNewInteger(doc, false, 0));
    } else if (kind == "ResetForm") {
        putIfMissing(dict, "Flags", cosNewInteger(doc, false, 0));
    } else if (kind == "GoToE") {
        putIfMissing(dict, "D", fitDestination(doc));
    } else if (kind == "Thread") {
        putIfMissing(dict, "D", cosNewInteger(doc, false, 0));
    } else if (kind == "SetOCGState") {
        putIfMissing(dict, "State", cosNewArray(doc, false));
    }
}

// ---- The host's handlers ------------------------------------------------------------

ActionEditorPresenter& presenter()
{
    // Created once and never destroyed, so setActionEditorPresenter replaces the function in
    // place.
    static auto* shown = new ActionEditorPresenter;
    return *shown;
}

struct BuiltIn {
    const char* type;
    const char* uiName;
    bool editable;
};

// The host's kinds in the order the viewer lists them.
constexpr BuiltIn kBuiltIns[] = {
    {"GoTo", "Go to a page view", false},
    {"GoToR", "Go to a page in another PDF file", false},
    {"GoToE", "Go to a page in another document", true},
    {"Launch", "Open a file", true},
    {"Thread", "Read an article", true},
    {"Named", "Execute a menu item", true},
    {"SetOCGState", "Set layer visibility", true},
    {"ImportData", "Import form data", true},
    {"ResetForm", "Reset a form", true},
    {"SubmitForm", "Submit a form", true},
    {"JavaScript", "Run a JavaScript", true},
    {"URI", "Open a web link", true},
};

bool present(ASAtom type, const PDAction& action, AVDoc* doc)
{
    const ActionEditorPresenter& show = presenter();
    // Refuses when there is no presenter, no kind or no dictionary, so the presenter only sees a
    // dictionary with a known /S.
    if (!show || type == NullAtom || cosType(action.cosObj()) != CosType::Dictionary)
        return false;
    bool accepted = false;
    callPlugin([&] { accepted = show({type, action.cosObj(), doc}); });
    return accepted;
}

// Callers hand the host's procedures no user data: the kind is the
// dictionary's own /S.
ASAtom subtypeOf(const CosObj& dict)
{
    const CosObj subtype = cosDictGet(dict, "S");
    return cosType(subtype) == CosType::Name ? cosNameValue(subtype) : NullAtom;
}

bool builtInProperties(void*, const PDAction& action, AVDoc* doc)
{
    return present(subtypeOf(action.cosObj()), action, doc);
}

bool builtInPropertiesEx(void*, AVDoc* doc, PDAction* action, bool)
{
    return action && present(subtypeOf(action->cosObj()), *action, doc);
}

void builtInFill(void*, const CosObj& dict, AVDoc*) { fillDefaults(subtypeOf(dict), dict); }

bool hasLayers(const PDDoc& doc)
{
    const CosObj properties = cosDictGet(documentCatalog(doc), "OCProperties");
    if (cosType(properties) != CosType::Dictionary)
        return false;
    const CosObj groups = cosDictGet(properties, "OCGs");
    return cosType(groups) == CosType::Array && cosArrayLength(groups) > 0;
}

// The user data of a host handler is its record.
bool builtInCanEdit(void* userData, const PDDoc& doc)
{
    // SetOCGState is only editable in a non-null document that declares at least one layer group;
    // every other built-in kind always is.
    if (std::string_view(atomToString(static_cast<AVActionHandlerRec*>(userData)->type)) == "SetOCGState")
        return !doc.isNull() && hasLayers(doc);
    return true;
}

struct Registry {
    // Stable addresses: a handler found stays valid while registered.
    std::list<AVActionHandlerRec> builtIns;
    // One procedure table per built-in record, filled in the same order.
    std::list<AVActionHandlerProcsRec> builtInProcs;
    // Plug-in records in registration order; each type appears here at most once.
    std::list<AVActionHandlerRec> plugins;
};

Registry& registry()
{
    static Registry* made = [] {
        auto* r = new Registry;
        for (const BuiltIn& kind : kBuiltIns) {
            AVActionHandlerRec& handler = r->builtIns.emplace_back();
            handler.type = atomFromString(kind.type);
            handler.uiName = kind.uiName;
            AVActionHandlerProcsRec& procs = r->builtInProcs.emplace_back();
            // The record is the user data, and builtInCanEdit reads its type from it.
            procs.userData = &handler;
            // GoTo and GoToR get no procedures, so actionHandlerCanEdit refuses them.
            if (kind.editable) {
                procs.doProperties = builtInProperties;
                procs.fillActionDict = builtInFill;
                procs.canEdit = builtInCanEdit;
                procs.doPropertiesEx = builtInPropertiesEx;
            }
            handler.procs = &procs;
        }
        return r;
    }();
    return *made;
}

AVActionHandlerRec* find(std::list<AVActionHandlerRec>& list, ASAtom type)
{
    for (AVActionHandlerRec& handler : list)
        if (handler.type == type)
            return &handler;
    return nullptr;
}

} // namespace

AVActionHandler actionHandlerByType(ASAtom type)
{
    if (type == NullAtom)
        return nullptr;
    Registry& r = registry();
    // Plug-ins are searched first, so one registered for a built-in type replaces it for every
    // caller.
    if (AVActionHandlerRec* plugin = find(r.plugins, type))
        return plugin;
    return find(r.builtIns, type);
}

AVActionHandlerProcs actionHandlerProcs(AVActionHandler handler) { return handler ? handler->procs : nullptr; }

ASAtom actionHandlerType(AVActionHandler handler) { return handler ? handler->type : NullAtom; }

const std::string& actionHandlerUIName(AVActionHandler handler)
{
    static const std::string none;
    return handler ? handler->uiName : none;
}

bool actionHandlerCanEdit(AVActionHandler handler, const PDDoc& doc)
{
    const AVActionHandlerProcs procs = actionHandlerProcs(handler);
    if (!procs)
        return false;
    // Fields past a smaller table's size are not read; such a table is editable as soon as it has
    // doProperties.
    const bool extended = procs->size >= ActionHandlerProcsExtendedSize;
    if (!procs->doProperties && !(extended && procs->doPropertiesEx))
        return false;
    // Without canEdit, having a properties procedure is enough.
    if (!extended || !procs->canEdit)
        return true;
    bool can = false;
    callPlugin([&] { can = procs->canEdit(procs->userData, doc); });
    return can;
}

bool enumActionHandlers(AVActionEnumProc proc, void* clientData)
{
    if (!proc)
        return true;
    Registry& r = registry();
    std::vector<std::pair<ASAtom, std::string>> listed;
    for (const AVActionHandlerRec& handler : r.builtIns) {
        // Built-in kinds keep their place in the list even when a plug-in overrides them, taking
        // the plug-in's name.
        const AVActionHandlerRec* plugin = find(r.plugins, handler.type);
        listed.emplace_back(handler.type, plugin ? plugin->uiName : handler.uiName);
    }
    // Then come the plug-in kinds no built-in covers, in registration order.
    for (const AVActionHandlerRec& handler : r.plugins)
        if (!find(r.builtIns, handler.type))
            listed.emplace_back(handler.type, handler.uiName);
    // A copy: the procedure may register or unregister handlers.
    for (const auto& entry : listed) {
        bool goOn = false;
        callPlugin([&] { goOn = proc(entry.first, entry.second.c_str(), clientData); });
        // A false return from the procedure stops the walk and is passed back.
        if (!goOn)
            return false;
    }
    return true;
}

bool registerActionHandler(ASAtom type, const std::string& uiName, AVActionHandlerProcs procs)
{
    // A table with size 0 is refused. Registering a type again updates its record in place,
    // keeping its position in the list.
    if (type == NullAtom || !procs || procs->size == 0)
        return false;
    Registry& r = registry();
    AVActionHandlerRec* handler = find(r.plugins, type);
    if (!handler)
        handler = &r.plugins.emplace_back();
    handler->type = type;
    handler->uiName = uiName;
    handler->procs = procs;
    return true;
}

void unregisterActionHandler(ASAtom type, AVActionHandlerProcs procs)
{
    Registry& r = registry();
    // Both type and table must match, so an old table cannot remove a newer registration of the
    // same type.
    r.plugins.remove_if([&](const AVActionHandlerRec& handler) { return handler.type == type && handler.procs == procs; });
}

// Only plug-in handlers are removed; the built-ins stay.
void forgetActionHandlers() { registry().plugins.clear(); }

void setActionEditorPresenter(ActionEditorPresenter shown) { presenter() = std::move(shown); }

bool hasActionEditorPresenter() { return static_cast<bool>(presenter()); }

std::vector<std::string> namedActionNames()
{
    // The four page moves that the named action handles come first. Then come the distinct menu
    // item names, depth-first. An item with a submenu adds only its children, and separators and
    // empty names are skipped.
    std::vector<std::string> names = {"NextPage", "PrevPage", "FirstPage", "LastPage"};
    std::function<void(const AVMenu*)> walk = [&](const AVMenu* menu) {
        for (const AVMenuItem* item : menu->items()) {
            if (item->isSeparator())
                continue;
            if (item->submenu())
                walk(item->submenu());
            else if (!item->name().empty() && std::find(names.begin(), names.end(), item->name()) == names.end())
                names.push_back(item->name());
        }
    };
    for (const AVMenu* menu : menubar().menus())
        walk(menu);
    return names;
}

} // namespace host
