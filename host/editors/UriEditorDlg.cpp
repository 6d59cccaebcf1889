// "URI": the web address a link opens.
#include <QLineEdit>

#include "ActionEditorDlg.h"
#include "WebAddressRule.h"
#include "ui_UriEditorDlg.h"

namespace {

class UriEditorDlg : public ActionEditorDlg {
public:
    UriEditorDlg(QWidget* parent, const host::ActionEditRequest& request) : ActionEditorDlg(parent, request)
    {
        ui.setupUi(this);
        // /URI is 7-bit ASCII; anything else is shown as it is stored.
        const host::CosObj uri = host::cosDictGet(m_dict, "URI");
        // A /URI that is not a string leaves the line empty.
        if (host::cosType(uri) == host::CosType::String)
            ui.uriLineEdit->setText(QString::fromLatin1(host::cosStringValue(uri)));
        setUpWebAddressButtons(ui.buttonBox, ui.uriLineEdit, ui.problemLabel);
    }

    void store() override
    {
        // Trimmed before encoding, so blanks at either end never reach the stored address. The
        // percent-encoded result is all ASCII.
        const QByteArray bytes = storedWebAddress(ui.uriLineEdit->text().trimmed());
        // Overwrites /URI only; the dictionary's other entries stay as they were.
        host::cosDictPut(m_dict, "URI", host::cosNewString(cosDoc(), false, bytes.toStdString()));
    }

private:
    Ui::UriEditorDlg ui;
};

} // namespace

std::unique_ptr<ActionEditorDlg> makeUriEditor(QWidget* parent, const host::ActionEditRequest& request)
{
    return std::make_unique<UriEditorDlg>(parent, request);
}
