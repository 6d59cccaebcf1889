/*
 * Base of the format dialogs. It holds the edited format, wires the colour list, and on OK calls
 * the subclass's Save. OK and Cancel both schedule deletion and show the parent.
 */
#include "TOC/Ui/CTocFormatDlg.h"

#include <QComboBox>

#include "TOC/Ui/TocFormatControls.h"

CTocFormatDlg::CTocFormatDlg(QWidget* parent, Qt::WindowFlags flags, CTextFormatEntry* format)
    : QDialog(parent, flags), mpFormatEntry(format)
{
}

void CTocFormatDlg::SetupColors(QComboBox* colors)
{
    mColors = colors;
    TocFormatControls::FillColors(mColors, *mpFormatEntry);
    // activated fires only on a user's choice, including a choice of the item already shown, so
    // picking the custom entry again reopens the picker.
    connect(mColors, qOverload<int>(&QComboBox::activated), this, &CTocFormatDlg::doCheckColorCombo);
}

void CTocFormatDlg::doCheckColorCombo(int index)
{
    if (index == TocFormatControls::kCustomColorIndex)
        TocFormatControls::PickCustomColor(mColors, this);
}

void CTocFormatDlg::accept()
{
    Save();
    deleteLater();
    QDialog::accept();
    if (parentWidget())
        parentWidget()->show();
}

void CTocFormatDlg::reject()
{
    deleteLater();
    QDialog::reject();
    if (parentWidget())
        parentWidget()->show();
}
