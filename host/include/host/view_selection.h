// Selection servers and the current selection of each viewer document.
//
// A selection server serves one selection type (an atom; a tool and its
// selection usually share the type name). Setting a document's selection
// tells the server of the old selection it is losing it and the server of
// the new one it is getting it. The host's Edit commands (Cut, Copy, Paste,
// Delete, Select All) are routed to the server of the front document's
// selection; with no selection, Select All and Paste go to the server of
// the active tool's type.
#pragma once

#include <cstdint>

#include "host/core.h"
#include "host/view_types.h"

namespace host {

using AVSelectionData = void*;

// The server's procedures; any may be null (a null "can" procedure answers
// false). The host keeps a copy of the record.
struct AVDocSelectionServerRec {
    uint32_t size = sizeof(AVDocSelectionServerRec);
    ASAtom (*getType)() = nullptr;
    void (*gettingSelection)(AVDoc* doc, AVSelectionData data, bool highlight) = nullptr;
    void (*losingSelection)(AVDoc* doc, AVSelectionData data, bool highlight) = nullptr;
    void (*showSelection)(AVDoc* doc, AVSelectionData data) = nullptr;
    bool (*canSelectAll)(AVDoc* doc, AVSelectionData data) = nullptr;
    AVSelectionData (*selectAll)(AVDoc* doc, AVSelectionData data) = nullptr;
    bool (*canCopy)(AVDoc* doc, AVSelectionData data) = nullptr;
    void (*copy)(AVDoc* doc, AVSelectionData data) = nullptr;
    bool (*canCut)(AVDoc* doc, AVSelectionData data) = nullptr;
    void (*cut)(AVDoc* doc, AVSelectionData data) = nullptr;
    bool (*canDelete)(AVDoc* doc, AVSelectionData data) = nullptr;
    void (*deleteSelection)(AVDoc* doc, AVSelectionData data) = nullptr;
    bool (*canPaste)(AVDoc* doc) = nullptr;
    void (*paste)(AVDoc* doc) = nullptr;
};

// Registers the server under the type its getType answers (a server
// registered again for a type replaces the earlier one). Answers false when
// the record has no getType or the type is the null atom.
bool registerSelectionServer(const AVDocSelectionServerRec* server);
// The server of a type, or null.
const AVDocSelectionServerRec* selectionServerByType(ASAtom type);
void unregisterSelectionServer(ASAtom type);

// Replaces the document's selection (the old server loses it, the new one
// gets it). A type with no server, or a null document, is refused: the
// call answers false and nothing changes.
bool docSetSelection(AVDoc* doc, ASAtom type, AVSelectionData data, bool highlight);
// Answers whether there was a selection to clear.
bool docClearSelection(AVDoc* doc, bool highlight);
// NullAtom and null when the document has no selection.
ASAtom docSelectionType(AVDoc* doc);
AVSelectionData docSelection(AVDoc* doc);
void docShowSelection(AVDoc* doc);

} // namespace host
