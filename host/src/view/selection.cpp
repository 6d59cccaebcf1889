/*
 * Tracks at most one selection per document, together with the selection servers, keyed by type
 * atom, that handle each kind of selection. It also builds the host's Edit menu commands on top of
 * them. Setting a selection first clears the old one and tells its server it is losing it, then
 * tells the new server it is getting it. Plugin procedures are called through callPlugin. Edit
 * commands go to the server of the active document's selection; when nothing is selected, Paste
 * and Select All fall back to the active tool's type.
 */
#include "host/view_selection.h"

#include <map>

#include "host/menus.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"
#include "host/view_tools.h"
#include "host_commands.h"
#include "registries.h"
#include "core/typed_registry.h"

namespace host {
namespace {

struct Selection {
    ASAtom type = NullAtom;
    AVSelectionData data = nullptr;
};

// The type is asked once, at registration.
struct SelectionState {
    TypedRegistry<AVDocSelectionServerRec> servers;
    std::map<AVDoc*, Selection> selections;
};

SelectionState& state()
{
    static SelectionState* instance = new SelectionState;
    return *instance;
}

ASAtom serverType(const AVDocSelectionServerRec& server)
{
    ASAtom type = NullAtom;
    // type stays NullAtom unless the call completes, and registerSelectionServer refuses a
    // NullAtom type.
    callPlugin([&] { type = server.getType(); });
    return type;
}

const Selection* selectionOf(AVDoc* doc)
{
    auto found = state().selections.find(doc);
    // Points into the map node, which stays valid until that document's entry is erased.
    return found == state().selections.end() ? nullptr : &found->second;
}

// ---- The host's Edit commands ---------------------------------------------

// The server an Edit command goes to, with the selection it works on.
struct Target {
    AVDoc* doc = nullptr;
    ASAtom type = NullAtom;
    const AVDocSelectionServerRec* server = nullptr;
    AVSelectionData data = nullptr;
};

Target editTarget(bool fallBackToActiveTool)
{
    Target target;
    target.doc = activeDoc();
    if (!target.doc)
        return target;
    // An existing selection always decides the type, even when its server has since been
    // unregistered; in that case the server is null and the command is disabled.
    if (const Selection* selection = selectionOf(target.doc)) {
        target.type = selection->type;
        target.data = selection->data;
    } else if (fallBackToActiveTool) {
        target.type = toolType(activeTool());
    }
    target.server = selectionServerByType(target.type);
    return target;
}

template <typename Ask>
bool ask(const Target& target, Ask&& question)
{
    if (!target.server)
        return false;
    bool answer = false;
    callPlugin([&] { answer = question(*target.server); });
    return answer;
}

bool canCut(void*)
{
    const Target t = editTarget(false);
    // A command is enabled only when the server supplies both the query and the action, and the
    // execute procedures below call the action without checking it.
    return ask(t, [&](const auto& s) { return s.canCut && s.cut && s.canCut(t.doc, t.data); });
}
bool canCopy(void*)
{
    const Target t = editTarget(false);
    return ask(t, [&](const auto& s) { return s.canCopy && s.copy && s.canCopy(t.doc, t.data); });
}
bool canPaste(void*)
{
    const Target t = editTarget(true);
    // Paste asks and acts on the document alone, with no selection data.
    return ask(t, [&](const auto& s) { return s.canPaste && s.paste && s.canPaste(t.doc); });
}
bool canDelete(void*)
{
    const Target t = editTarget(false);
    return ask(t, [&](const auto& s) { return s.canDelete && s.deleteSelection && s.canDelete(t.doc, t.data); });
}
bool canSelectAll(void*)
{
    const Target t = editTarget(true);
    return ask(t, [&](const auto& s) { return s.canSelectAll && s.selectAll && s.canSelectAll(t.doc, t.data); });
}

void cut(void*)
{
    if (const Target t = editTarget(false); t.server)
        t.server->cut(t.doc, t.data);
}
void copy(void*)
{
    if (const Target t = editTarget(false); t.server)
        t.server->copy(t.doc, t.data);
}
void paste(void*)
{
    if (const Target t = editTarget(true); t.server)
        t.server->paste(t.doc);
}
void deleteSelection(void*)
{
    if (const Target t = editTarget(false); t.server)
        t.server->deleteSelection(t.doc, t.data);
}
void selectAll(void*)
{
    const Target t = editTarget(true);
    if (!t.server)
        return;
    // The server returns new selection data, which replaces the old selection, with highlighting.
    AVSelectionData all = t.server->selectAll(t.doc, t.data);
    docSetSelection(t.doc, t.type, all, true);
}

struct EditCommand {
    const char* title;
    const char* name;
    AVExecuteProc execute;
    AVComputeEnabledProc enabled;
};

// The "-" entry is a separator with no procedures.
constexpr EditCommand kEditCommands[] = {
    {"Cut", "Cut", cut, canCut},
    {"Copy", "Copy", copy, canCopy},
    {"Paste", "Paste", paste, canPaste},
    {"Delete", "Delete", deleteSelection, canDelete},
    {"-", "EditSeparatorSelectAll", nullptr, nullptr},
    {"Select All", "SelectAll", selectAll, canSelectAll},
};

} // namespace

void addSelectionCommands(AVMenu* editMenu)
{
    for (const auto& command : kEditCommands) {
        AVMenuItem* item = menuItemNew(command.title, command.name);
        // Client data is null because each procedure finds its target through editTarget.
        item->setExecuteProc(command.execute, nullptr);
        item->setComputeEnabledProc(command.enabled, nullptr);
        editMenu->addItem(item);
    }
}

bool registerSelectionServer(const AVDocSelectionServerRec* server)
{
    // A server needs a getType procedure and a non-null type to be accepted.
    if (!server || !server->getType)
        return false;
    const ASAtom type = serverType(*server);
    if (type == NullAtom)
        return false;
    state().servers.put(type, *server);
    return true;
}

const AVDocSelectionServerRec* selectionServerByType(ASAtom type) { return state().servers.find(type); }

void unregisterSelectionServer(ASAtom type)
{
    // Selections of that type are kept; without a server they receive no losing or show callbacks,
    // and Edit commands on them are disabled.
    state().servers.removeIf([&](ASAtom known, const AVDocSelectionServerRec&) { return known == type; });
}

bool docSetSelection(AVDoc* doc, ASAtom type, AVSelectionData data, bool highlight)
{
    const AVDocSelectionServerRec* incoming = selectionServerByType(type);
    // A null document or an unknown type is refused, and the current selection is left as it is.
    if (!doc || !incoming)
        return false;
    // The old selection is cleared first, so its losing callback comes before the getting
    // callback, even when both have the same type.
    docClearSelection(doc, highlight);
    // Stored before gettingSelection runs, so queries made from that callback already see the new
    // selection.
    state().selections[doc] = {type, data};
    if (incoming->gettingSelection)
        callPlugin([&] { incoming->gettingSelection(doc, data, highlight); });
    return true;
}

bool docClearSelection(AVDoc* doc, bool highlight)
{
    auto& selections = state().selections;
    auto found = selections.find(doc);
    if (found == selections.end())
        return false;
    // The entry is copied and erased before the server is told, so during losingSelection the
    // document reads as having no selection.
    const Selection old = found->second;
    selections.erase(found);
    if (const AVDocSelectionServerRec* server = selectionServerByType(old.type); server && server->losingSelection)
        callPlugin([&] { server->losingSelection(doc, old.data, highlight); });
    return true;
}

ASAtom docSelectionType(AVDoc* doc)
{
    const Selection* selection = selectionOf(doc);
    return selection ? selection->type : NullAtom;
}

AVSelectionData docSelection(AVDoc* doc)
{
    const Selection* selection = selectionOf(doc);
    return selection ? selection->data : nullptr;
}

void docShowSelection(AVDoc* doc)
{
    const Selection* selection = selectionOf(doc);
    if (!selection)
        return;
    const AVDocSelectionServerRec* server = selectionServerByType(selection->type);
    // The data is copied out first because the callback may change the selection and free the map
    // entry.
    const AVSelectionData data = selection->data;
    if (server && server->showSelection)
        callPlugin([&] { server->showSelection(doc, data); });
}

void forgetSelections()
{
    // Clearing sends no losing callbacks to the servers.
    state().selections.clear();
    state().servers.clear();
}

} // namespace host
