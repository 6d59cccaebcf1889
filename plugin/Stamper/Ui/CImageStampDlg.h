// The image stamp dialog: a stamp made of an image, its file and scale,
// over the shared panel of CStampDlg.
#pragma once

#include <memory>

#include "Stamper/Ui/CStampDlg.h"

class Ui_ImageStampDlg;

class CImageStampDlg : public CStampDlg {
    Q_OBJECT
public:
    CImageStampDlg(host::ASCabinet cabinet, QWidget* parent, Qt::WindowFlags flags, bool edit);
    ~CImageStampDlg() override;

public slots:
    void doBrowse();

protected:
    void ReadOwnKeys(const host::ASCab& cabinet) override;
    void WriteOwnKeys(host::ASCab& cabinet) override;

private:
    std::unique_ptr<Ui_ImageStampDlg> ui;
};
