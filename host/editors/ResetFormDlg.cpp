// "ResetForm": the fields to reset, or every field but those.
#include <QCheckBox>
#include <QListWidget>

#include "ActionEditorDlg.h"
#include "FormFieldList.h"
#include "ui_ResetFormDlg.h"

namespace {

// Bit 1 of /Flags: /Fields lists the fields left alone.
constexpr int32_t kExclude = 1;

class ResetFormDlg : public ActionEditorDlg {
public:
    ResetFormDlg(QWidget* parent, const host::ActionEditRequest& request) : ActionEditorDlg(parent, request)
    {
        ui.setupUi(this);
        fillFieldList(ui.fieldsListWidget, document(), m_dict);
        // The box shows only the exclude bit. With /Flags 5 (bits 1 and 4) it is checked, and bit
        // 4 is ignored here.
        ui.excludeCheckBox->setChecked(integerEntry("Flags") & kExclude);
        setUpButtons(ui.buttonBox);
    }

    void store() override
    {
        // storeFieldList writes back through the same widget and dictionary that fillFieldList
        // filled in the constructor.
        storeFieldList(ui.fieldsListWidget, m_dict);
        int32_t flags = integerEntry("Flags");
        // Only the exclude bit changes and the rest of /Flags is kept: 5 unchecked becomes 4, and
        // 4 checked becomes 5.
        flags = ui.excludeCheckBox->isChecked() ? (flags | kExclude) : (flags & ~kExclude);
        host::cosDictPut(m_dict, "Flags", host::cosNewInteger(cosDoc(), false, flags));
    }

private:
    Ui::ResetFormDlg ui;
};

} // namespace

std::unique_ptr<ActionEditorDlg> makeResetFormEditor(QWidget* parent, const host::ActionEditRequest& request)
{
    return std::make_unique<ResetFormDlg>(parent, request);
}
