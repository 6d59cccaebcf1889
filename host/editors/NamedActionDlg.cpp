// "Named": a page move or one of the viewer's menu items.
#include <QComboBox>

#include "ActionEditorDlg.h"
#include "ui_NamedActionDlg.h"

namespace {

// Edits /N: the combo box offers the viewer's named actions plus the name already stored.
class NamedActionDlg : public ActionEditorDlg {
public:
    NamedActionDlg(QWidget* parent, const host::ActionEditRequest& request) : ActionEditorDlg(parent, request)
    {
        ui.setupUi(this);
        // Known names come first, in the order the viewer gives them.
        for (const std::string& name : host::namedActionNames())
            ui.nameComboBox->addItem(QString::fromStdString(name));
        const host::CosObj current = host::cosDictGet(m_dict, "N");
        if (host::cosType(current) == host::CosType::Name) {
            // Only a /N of name type is loaded; otherwise the box keeps whatever selection it has
            // after filling.
            const QString name = QString::fromUtf8(host::atomToString(host::cosNameValue(current)));
            // A name the viewer does not know stays choosable, as it is.
            if (ui.nameComboBox->findText(name) < 0)
                ui.nameComboBox->addItem(name);
            // Selects the matching item, either a known name or the one just appended.
            ui.nameComboBox->setCurrentText(name);
        }
        // With no known names and no stored /N, the index is -1 and OK stays disabled.
        setUpButtons(ui.buttonBox, [this] { return ui.nameComboBox->currentIndex() >= 0; });
    }

    void store() override
    {
        // Stores the selected text as a name.
        const host::ASAtom name = host::atomFromString(ui.nameComboBox->currentText().toStdString());
        host::cosDictPut(m_dict, "N", host::cosNewName(cosDoc(), false, name));
    }

private:
    Ui::NamedActionDlg ui;
};

} // namespace

std::unique_ptr<ActionEditorDlg> makeNamedActionEditor(QWidget* parent, const host::ActionEditRequest& request)
{
    return std::make_unique<NamedActionDlg>(parent, request);
}
