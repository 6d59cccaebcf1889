// The format of one contents level, edited in place: font, embedding, size,
// colour, and the indent of its entries shown in a unit. OK writes the
// controls into the format and refreshes the build dialog's captions;
// Cancel leaves the format as it was.
#pragma once

#include <memory>

#include "TOC/Ui/CTocFormatDlg.h"

class Ui_SetFontStyleDlg;

class CSetFontStyleDlg : public CTocFormatDlg {
    Q_OBJECT
public:
    CSetFontStyleDlg(QWidget* parent, Qt::WindowFlags flags, CTextFormatEntry* format);
    ~CSetFontStyleDlg() override;

    void Save() override;

    std::unique_ptr<Ui_SetFontStyleDlg> mForm;

public slots:
    void doUpdate();

private:
    // The unit the indent box shows its value in.
    UUnitConverter::EUnitType mShownUnits;
};
