// The link action of a stamp while its dialog is open: the "Action" list of
// the host's action kinds, the action being edited, and the small private
// document that keeps it. Every edit happens in that private document,
// never in a document the user has open; the stamp's cabinet receives the
// document whole only when the dialog is accepted.
#pragma once

#include <functional>

#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "host/actions.h"
#include "host/cabinet.h"

class QComboBox;
class QWidget;

class StampActionPicker {
public:
    // Runs the go-to dialog for `remote` (false: a view in the same
    // document) over the action's dictionary in `doc`; true when accepted.
    using GoToEditor = std::function<bool(bool remote, const host::PDDoc& doc, const host::CosObj& action, QWidget* parent)>;

    // The bookmark of the kept document whose action is the stamp's.
    static constexpr const char* kBookmarkTitle = "ActionBookmark";

    StampActionPicker(QComboBox* list, QWidget* dialog);
    ~StampActionPicker();
    StampActionPicker(const StampActionPicker&) = delete;
    StampActionPicker& operator=(const StampActionPicker&) = delete;

    // "(none)", then the host's action kinds with their kind as item data
    // (Qt::UserRole): "Go To View" for GoTo, "Go To Remote View" for GoToR,
    // the host's name for every other kind; "Trans" is left out.
    static void FillActionList(QComboBox* list);

    // Opens the action stored in the cabinet, or starts with none, and shows
    // its kind in the list ("(none)" when the kind is not listed).
    void Read(const host::ASCab& cabinet);
    // The user chose entry `index`: "(none)" drops the action; a kind opens
    // its editor on a copy of the action (a new one when the kind differs).
    // An edit is kept only when its editor was accepted and the action is
    // valid; otherwise the former action stays and the list shows it again.
    void Choose(int index);
    // Stores the kept document under kActionC (and its size), or removes
    // both when the list shows "(none)".
    void Write(host::ASCab& cabinet) const;

    const host::PDAction& Action() const { return mAction; }
    // Whether an action was kept from an editor or dropped since Read: an
    // action stored again unchanged is no change, whatever its bytes.
    bool Changed() const { return mChanged; }
    // The go-to dialogs; unset, choosing a go-to kind keeps nothing.
    void SetGoToEditor(GoToEditor editor) { mGoToEditor = std::move(editor); }

private:
    void Keep(const host::PDAction& action);
    void Drop();
    void ShowKeptKind();

    QComboBox* mList;
    QWidget* mDialog;
    CPDFDoc mActionDoc;
    host::PDAction mAction;
    GoToEditor mGoToEditor;
    bool mChanged = false;
};
