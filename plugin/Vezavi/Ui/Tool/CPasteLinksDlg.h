// "Paste Links Across Multiple Pages": pastes the link clipboard on every
// page of a chosen page set of the front document. The engine
// (PasteOnPages) runs without the dialog.
#pragma once

#include <QDialog>
#include <memory>

#include "host/cabinet.h"
#include "host/pd.h"

class Ui_PasteLinksDlg;

class CPasteLinksDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPasteLinksDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CPasteLinksDlg() override;

    // Checks the page choice and keeps it in smASCab.
    bool Validate();
    // Pastes on every page of the kept choice in the front document.
    void doPaste();

    // Pastes the clipboard on the pages that "kPILPagesRange" (when present)
    // or "kPILPagesDefined" (default all pages) name, interval by interval,
    // with progress and cancel. Answers the number of pages pasted on.
    static long PasteOnPages(const host::PDDoc& doc, const host::ASCab& choice);

    // The page choice between Validate and doPaste.
    static host::ASCab* smASCab;

    std::unique_ptr<Ui_PasteLinksDlg> ui;

public slots:
    void accept() override;
    void reject() override;

private:
    void Close();
};
