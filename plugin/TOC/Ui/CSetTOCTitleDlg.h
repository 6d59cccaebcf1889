// The contents title's format, edited in place: its text (several lines),
// alignment, font, embedding, size and colour. OK writes the controls into
// the format and refreshes the build dialog's captions; Cancel keeps the
// format as it was.
#pragma once

#include <memory>

#include "TOC/Ui/CTocFormatDlg.h"

class Ui_SetTOCTitleDlg;

class CSetTOCTitleDlg : public CTocFormatDlg {
    Q_OBJECT
public:
    CSetTOCTitleDlg(QWidget* parent, Qt::WindowFlags flags, CTextFormatEntry* format);
    ~CSetTOCTitleDlg() override;

    void Save() override;
    // True for the fourteen standard PDF font names, letter case aside; the
    // Embed box is live for every other font.
    static bool IsStandardFont(const QString& name);

    std::unique_ptr<Ui_SetTOCTitleDlg> mForm;

public slots:
    void doUpdate();
    void doCheckEmbedFont(int inIndex);
};
