/*
 * Maps each action type to the factory for its editor, and installs a presenter that shows the
 * matching editor modally and writes the dictionary only after OK. Two types, Launch and
 * ImportData, share the same file editor.
 */
#include "host/action_editors.h"

#include <QApplication>
#include <string_view>

#include "ActionEditorDlg.h"
#include "host/view_modal.h"

namespace host {
namespace {

// One row of the lookup table: the action type as its name string, and the factory that builds its
// editor.
struct EditorOfKind {
    std::string_view type;
    ActionEditorFactory make;
};

constexpr EditorOfKind kEditors[] = {
    {"URI", makeUriEditor},
    {"Launch", makeFileActionEditor},
    {"ImportData", makeFileActionEditor},
    {"Named", makeNamedActionEditor},
    {"JavaScript", makeScriptEditor},
    {"SubmitForm", makeSubmitFormEditor},
    {"ResetForm", makeResetFormEditor},
    {"GoToE", makeGoToEmbeddedEditor},
    {"Thread", makeThreadEditor},
    {"SetOCGState", makeLayerStateEditor},
};

// Returns true only when a factory matches the type and the user accepts; for a type not in the
// table, nothing is shown and false is returned.
bool showEditor(const ActionEditRequest& request)
{
    const std::string_view type = atomToString(request.type);
    for (const EditorOfKind& kind : kEditors) {
        if (kind.type != type)
            continue;
        // The open modal dialog is preferred as parent, so the editor stacks above it; otherwise
        // the active window is used.
        QWidget* parent = QApplication::activeModalWidget();
        if (!parent)
            parent = QApplication::activeWindow();
        std::unique_ptr<ActionEditorDlg> editor = kind.make(parent, request);
        // Held for the whole exec() call and released on either return.
        ModalScope modal;
        if (editor->exec() != QDialog::Accepted)
            return false;
        editor->store();
        return true;
    }
    return false;
}

} // namespace

void installActionEditors() { setActionEditorPresenter(showEditor); }

} // namespace host
