// The named destinations of one document in a list, one of which the user
// picks. The document is only read; the chooser never closes it.
#pragma once

#include <QDialog>
#include <memory>

#include "Platform/CString.h"
#include "host/pd.h"

class Ui_ChooseDestDlg;

class CChooseDestDlg : public QDialog {
    Q_OBJECT
public:
    // `name` is what GetNamedDest answers until OK picks another one.
    CChooseDestDlg(QWidget* parent, const host::PDDoc& doc, CString name, Qt::WindowFlags flags = {});
    ~CChooseDestDlg() override;

    // Lists the document's names in the order of its name tree and makes
    // the first one current.
    void LoadNamedDestToList();
    // Keeps the name of the current row.
    void Save();
    CString GetNamedDest() const { return mNamedDest; }

    std::unique_ptr<Ui_ChooseDestDlg> mForm;

public slots:
    void doUpdate();
    void accept() override;
    void reject() override;

private:
    host::PDDoc mPDDoc;
    CString mNamedDest;
};
