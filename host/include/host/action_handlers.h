// Action handlers: the viewer's knowledge of one kind of PDF action (its
// /S), with the procedures that fill a new action dictionary with defaults
// and that let the user edit an action in place.
//
// The host registers its own handlers on first use, for the kinds it can
// edit: "GoTo", "GoToR" (without editors: a plug-in edits destinations
// itself), "GoToE", "Launch", "Thread", "Named", "SetOCGState",
// "ImportData", "ResetForm", "SubmitForm", "JavaScript" and "URI". It plays
// no media, so the multimedia kinds have none. A plug-in may register a
// handler of its own for a kind; it replaces the host's until it is
// unregistered (or the plug-in unloads), and the record must stay valid
// while registered.
//
// The host's editors are dialogs of the viewer program: they show only once
// a program installs an editor presenter (setActionEditorPresenter). Without
// one (the headless runner) a properties call shows nothing and changes
// nothing. Nothing an action says is ever run by an editor.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/actions.h"
#include "host/core.h"
#include "host/cos.h"
#include "host/pd.h"
#include "host/view_types.h"

namespace host {

struct AVActionHandlerProcsRec;
using AVActionHandlerProcs = AVActionHandlerProcsRec*;
struct AVActionHandlerRec;
using AVActionHandler = AVActionHandlerRec*;

// A record whose size is this carries doPropertiesEx; a smaller size marks
// a record of the older shape, which callers must not read past
// fillActionDict.
constexpr uint32_t ActionHandlerProcsExtendedSize = 48;
constexpr uint32_t ActionHandlerProcsBasicSize = 16;

// The handler's procedures, in the order callers rely on: the size, the
// user data handed to every procedure, the properties editor, the filling
// of defaults, then (extended records only) whether the handler has
// anything to edit in a document and the extended properties editor.
struct AVActionHandlerProcsRec {
    uint32_t size = ActionHandlerProcsExtendedSize;
    void* userData = nullptr;
    // Lets the user edit the action's dictionary in place; true when the
    // user accepted the edit.
    bool (*doProperties)(void* userData, const PDAction& action, AVDoc* doc) = nullptr;
    // Puts the entries a new action of the kind needs into its dictionary;
    // entries already there stay as they are.
    void (*fillActionDict)(void* userData, const CosObj& actionDict, AVDoc* doc) = nullptr;
    // Whether an action of the kind can be edited for this document (for
    // example, layers to switch); absent means always.
    bool (*canEdit)(void* userData, const PDDoc& doc) = nullptr;
    // The extended editor: like doProperties, given the address of the
    // action; `newAction` tells that the action was just made.
    bool (*doPropertiesEx)(void* userData, AVDoc* doc, PDAction* action, bool newAction) = nullptr;
};

// The handler of `type`; null for a kind nobody handles.
AVActionHandler actionHandlerByType(ASAtom type);
// The handler's procedure record (null for a null handler).
AVActionHandlerProcs actionHandlerProcs(AVActionHandler handler);
ASAtom actionHandlerType(AVActionHandler handler);
// The kind's name in the user interface, e.g. "Open a web link".
const std::string& actionHandlerUIName(AVActionHandler handler);
// Whether the handler has an editor (basic or extended) and, given a
// document, something to edit in it (canEdit).
bool actionHandlerCanEdit(AVActionHandler handler, const PDDoc& doc = {});

// Calls `proc` once per handler, the host's kinds in the order listed above,
// then kinds that only plug-ins handle in the order they were registered;
// stops when `proc` answers false. Answers false when it was stopped.
using AVActionEnumProc = bool (*)(ASAtom type, const char* uiName, void* clientData);
bool enumActionHandlers(AVActionEnumProc proc, void* clientData);

// Registers a plug-in's handler for `type`; refused (false) for the null
// atom, a null record or a record without size.
bool registerActionHandler(ASAtom type, const std::string& uiName, AVActionHandlerProcs procs);
// Removes the plug-in's handler of `type` if `procs` is the one registered:
// the host's own handler of the kind, if any, comes back.
void unregisterActionHandler(ASAtom type, AVActionHandlerProcs procs);

// ---- The host's editors ------------------------------------------------------------

struct ActionEditRequest {
    ASAtom type = NullAtom;
    // The action's dictionary, edited in place when the editor is accepted.
    CosObj actionDict;
    AVDoc* doc = nullptr;
};
// Shows the editor for the request's kind modally; true when accepted.
using ActionEditorPresenter = std::function<bool(const ActionEditRequest&)>;
// A null presenter: no editor is shown, every properties call answers false.
void setActionEditorPresenter(ActionEditorPresenter presenter);
bool hasActionEditorPresenter();

// The names a "Named" action may carry: the standard page moves
// ("NextPage", "PrevPage", "FirstPage", "LastPage"), then the names of the
// viewer's menu items.
std::vector<std::string> namedActionNames();

} // namespace host
