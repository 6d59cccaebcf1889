/*
 * Builds the custom media dialog and checks its name on OK. The unit text goes on both size
 * labels, and the duplicate check uses the name list given at construction.
 */
#include "Imposition/Ui/CCustomMediaDlg.h"

#include "Imposition/Ui/ImpositionResources.h"
#include "host/view_alerts.h"
#include "ui_CCustomMediaDlg.h"

CCustomMediaDlg::CCustomMediaDlg(const QString& unit, const QStringList& names, int editRow, QWidget* parent,
                                 Qt::WindowFlags flags)
    : CHostModalDlg(parent, flags), ui(std::make_unique<Ui_CustomMediaDlg>()), mMediaNames(names), mEditRow(editRow)
{
    RegisterImpositionResources();
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->widthLabel->setText(unit);
    ui->heightLabel->setText(unit);
}

CCustomMediaDlg::~CCustomMediaDlg() = default;

QLineEdit* CCustomMediaDlg::NameEdit() const { return ui->nameLineEdit; }
QDoubleSpinBox* CCustomMediaDlg::WidthBox() const { return ui->widthDSpinBox; }
QDoubleSpinBox* CCustomMediaDlg::HeightBox() const { return ui->heightDSpinBox; }

void CCustomMediaDlg::accept()
{
    const QString name = ui->nameLineEdit->text();
    // An empty name leaves the dialog open, with no message.
    if (name.isEmpty())
        return;
    // The list starts at table row 8, so row 10 is entry 2; a new size (-1) or a row outside the
    // list has no own name. An edited size may keep the name it already has, but any other name in
    // the list is refused.
    const int own = mEditRow - 8;
    const bool keepsOwnName = mEditRow >= 0 && own >= 0 && own < mMediaNames.size() && mMediaNames[own] == name;
    if (mMediaNames.contains(name) && !keepsOwnName) {
        host::alertNote("Custom media name specified already exist, please choose different name.");
        return;
    }
    CHostModalDlg::accept();
}
