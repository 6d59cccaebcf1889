// "JavaScript": the script, as text. It is stored, never run.
#include <QPlainTextEdit>

#include "ActionEditorDlg.h"
#include "host/text.h"
#include "host/text_edit_contents.h"
#include "ui_ScriptActionDlg.h"

namespace {

class ScriptActionDlg : public ActionEditorDlg {
public:
    ScriptActionDlg(QWidget* parent, const host::ActionEditRequest& request) : ActionEditorDlg(parent, request)
    {
        ui.setupUi(this);
        // /JS may be a string or a stream. Any other type leaves the editor empty, and store still
        // writes /JS through putText.
        const host::CosObj script = host::cosDictGet(m_dict, "JS");
        if (host::cosType(script) == host::CosType::String)
            host::setTextAsGiven(*ui.scriptTextEdit, textEntry("JS"));
        else if (host::cosType(script) == host::CosType::Stream)
            host::setTextAsGiven(*ui.scriptTextEdit, QString::fromStdString(host::pdfTextToUtf8(
                                                         host::cosStreamData(script, host::CosStreamMode::Decoded))));
        setUpButtons(ui.buttonBox);
    }

    // Overwrites /JS with the edited text, so a script first held in a stream is replaced by
    // whatever putText stores.
    void store() override { putText("JS", host::textAsGiven(*ui.scriptTextEdit)); }

private:
    Ui::ScriptActionDlg ui;
};

} // namespace

std::unique_ptr<ActionEditorDlg> makeScriptEditor(QWidget* parent, const host::ActionEditRequest& request)
{
    return std::make_unique<ScriptActionDlg>(parent, request);
}
