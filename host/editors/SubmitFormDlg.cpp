// "SubmitForm": where the form goes, which fields, in which format.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "ActionEditorDlg.h"
#include "FormFieldList.h"
#include "WebAddressRule.h"
#include "ui_SubmitFormDlg.h"

namespace {

// Bits of /Flags this editor sets; the others stay as they were.
constexpr int32_t kExclude = 1;
constexpr int32_t kIncludeEmpty = 2;
constexpr int32_t kGetMethod = 8;

// A combo box title paired with the /Flags bits that select that format.
struct Format {
    const char* title;
    int32_t bits;
};
// The combo box follows this table's order, so an index maps straight to its bits. FDF is the
// absence of all three format bits.
constexpr Format kFormats[] = {{"FDF", 0}, {"HTML", 4}, {"XFDF", 32}, {"PDF", 256}};
// Mask of every format bit. It is used to match the stored format and to clear it before storing.
constexpr int32_t kFormatBits = 4 | 32 | 256;

class SubmitFormDlg : public ActionEditorDlg {
public:
    SubmitFormDlg(QWidget* parent, const host::ActionEditRequest& request) : ActionEditorDlg(parent, request)
    {
        ui.setupUi(this);
        for (const Format& format : kFormats)
            ui.formatComboBox->addItem(QString::fromLatin1(format.title));
        // /F may be a file specification dictionary whose own /F holds the address, or the address
        // string itself. Other types leave the line empty.
        const host::CosObj spec = host::cosDictGet(m_dict, "F");
        const host::CosObj address =
            host::cosType(spec) == host::CosType::Dictionary ? host::cosDictGet(spec, "F") : spec;
        if (host::cosType(address) == host::CosType::String)
            ui.urlLineEdit->setText(QString::fromLatin1(host::cosStringValue(address)));
        fillFieldList(ui.fieldsListWidget, document(), m_dict);
        const int32_t flags = integerEntry("Flags");
        ui.excludeCheckBox->setChecked(flags & kExclude);
        ui.emptyFieldsCheckBox->setChecked(flags & kIncludeEmpty);
        ui.getMethodCheckBox->setChecked(flags & kGetMethod);
        // Only the masked bits are compared. A combination not in the table, such as 4|32, matches
        // nothing and leaves the combo box on its first item, FDF.
        for (int i = 0; i < static_cast<int>(std::size(kFormats)); ++i)
            if ((flags & kFormatBits) == kFormats[i].bits)
                ui.formatComboBox->setCurrentIndex(i);
        // GET sends an HTML form only.
        auto htmlOnly = [this] {
            // Only the enabled state follows the format; the check mark stays. store ignores the
            // mark while the box is disabled.
            ui.getMethodCheckBox->setEnabled(ui.formatComboBox->currentText() == QLatin1String("HTML"));
        };
        // Run once so the box fits the loaded format before any change signal arrives.
        htmlOnly();
        connect(ui.formatComboBox, &QComboBox::currentIndexChanged, this, htmlOnly);
        setUpWebAddressButtons(ui.buttonBox, ui.urlLineEdit, ui.problemLabel);
    }

    void store() override
    {
        const host::CosDoc doc = cosDoc();
        // A new URL file specification replaces /F, even when the old /F was a dictionary with
        // other entries.
        host::CosObj spec = host::cosNewDict(doc, false, 2);
        host::cosDictPut(spec, "FS", host::cosNewName(doc, false, host::atomFromString("URL")));
        host::cosDictPut(spec, "F",
                         host::cosNewString(doc, false, storedWebAddress(ui.urlLineEdit->text().trimmed()).toStdString()));
        host::cosDictPut(m_dict, "F", spec);
        storeFieldList(ui.fieldsListWidget, m_dict);
        // Clears only the bits this editor owns. Example: stored 4361 (4096|256|8|1) masked by 303
        // leaves 4096; with HTML chosen and exclude checked, 4096|4|1 gives 4101.
        int32_t flags = integerEntry("Flags") & ~(kExclude | kIncludeEmpty | kGetMethod | kFormatBits);
        if (ui.excludeCheckBox->isChecked())
            flags |= kExclude;
        if (ui.emptyFieldsCheckBox->isChecked())
            flags |= kIncludeEmpty;
        // The index is in range because the combo box is filled from kFormats and is never empty.
        flags |= kFormats[ui.formatComboBox->currentIndex()].bits;
        if (ui.getMethodCheckBox->isEnabled() && ui.getMethodCheckBox->isChecked())
            flags |= kGetMethod;
        host::cosDictPut(m_dict, "Flags", host::cosNewInteger(doc, false, flags));
    }

private:
    Ui::SubmitFormDlg ui;
};

} // namespace

std::unique_ptr<ActionEditorDlg> makeSubmitFormEditor(QWidget* parent, const host::ActionEditRequest& request)
{
    return std::make_unique<SubmitFormDlg>(parent, request);
}
