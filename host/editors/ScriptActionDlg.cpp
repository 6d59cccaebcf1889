// "JavaScript": the script, as text. It is stored, never run.
#include <QPlainTextEdit>

#include "ActionEditorDlg.h"
#include "host/text.h"
#include "ui_ScriptActionDlg.h"

namespace {

class ScriptActionDlg : public ActionEditorDlg {
public:
    ScriptActionDlg(QWidget* parent, const host::ActionEditRequest& request) : ActionEditorDlg(parent, request)
    {
        ui.setupUi(this);
        const host::CosObj script = host::cosDictGet(m_dict, "JS");
        if (host::cosType(script) == host::CosType::String)
            ui.scriptTextEdit->setPlainText(textEntry("JS"));
        else if (host::cosType(script) == host::CosType::Stream)
            ui.scriptTextEdit->setPlainText(QString::fromStdString(
                host::pdfTextToUtf8(host::cosStreamData(script, host::CosStreamMode::Decoded))));
        setUpButtons(ui.buttonBox);
    }

    void store() override { putText("JS", ui.scriptTextEdit->toPlainText()); }

private:
    Ui::ScriptActionDlg ui;
};

} // namespace

std::unique_ptr<ActionEditorDlg> makeScriptEditor(QWidget* parent, const host::ActionEditRequest& request)
{
    return std::make_unique<ScriptActionDlg>(parent, request);
}
