// The PDF-page stamp dialog: a stamp made of a page of another document,
// its file, scale and page number, over the shared panel of CStampDlg.
#pragma once

#include <memory>

#include "Stamper/Ui/CStampDlg.h"

class Ui_PDFStampDlg;

class CPDFStampDlg : public CStampDlg {
    Q_OBJECT
public:
    CPDFStampDlg(host::ASCabinet cabinet, QWidget* parent, Qt::WindowFlags flags, bool edit);
    ~CPDFStampDlg() override;

public slots:
    void doBrowse();

protected:
    void ReadOwnKeys(const host::ASCab& cabinet) override;
    void WriteOwnKeys(host::ASCab& cabinet) override;

private:
    std::unique_ptr<Ui_PDFStampDlg> ui;
};
