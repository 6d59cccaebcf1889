// The page-mark dialog: one mark's output file name and the Title,
// Subject, Author and Keywords the output starting at the marked page gets.
// The caller fills the fields and the page line, runs it, and reads the
// fields back when it was accepted; the dialog touches no document.
#pragma once

#include <memory>

#include "Services/Widgets/CHostModalDlg.h"

class Ui_AddPageMarkDlg;

class CAddPageMarkDlg : public CHostModalDlg {
    Q_OBJECT
public:
    explicit CAddPageMarkDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CAddPageMarkDlg() override;

    // "<page> of <count>".
    void SetPages(int page, int count);

    // The form; callers fill and read its line edits (include
    // "ui_CAddPageMarkDlg.h").
    const std::unique_ptr<Ui_AddPageMarkDlg> ui;

public slots:
    // OK: a file name is required; it gets ".pdf" unless it ends in it.
    void doValidate();
    void accept() override;
    void reject() override;
};
