// The format of one contents level, edited in place: font, embedding, size,
// colour, and the indent of its entries shown in a unit. OK writes the
// controls into the format and refreshes the build dialog's captions;
// Cancel leaves the format as it was.
#pragma once

#include <QDialog>
#include <memory>

#include "TOC/CTextFormatEntry.h"

class Ui_SetFontStyleDlg;

class CSetFontStyleDlg : public QDialog {
    Q_OBJECT
public:
    CSetFontStyleDlg(QWidget* parent, Qt::WindowFlags flags, CTextFormatEntry* format);
    ~CSetFontStyleDlg() override;

    void Save();

    std::unique_ptr<Ui_SetFontStyleDlg> mForm;

public slots:
    void doUpdate();
    void doCheckColorCombo(int index);
    void accept() override;
    void reject() override;

private:
    CTextFormatEntry* mpFormatEntry;
    // The unit the indent box shows its value in.
    UUnitConverter::EUnitType mShownUnits;
};
