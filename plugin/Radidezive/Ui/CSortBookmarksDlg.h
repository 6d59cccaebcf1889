// The "Sort Bookmarks" dialog: modeless from the Bookmarks menu (OK sorts
// the front document), modal for the batch command (OK only stores the
// choices in the command's cabinet).
#pragma once

#include <memory>

#include "Services/Widgets/CHostModalDlg.h"
#include "host/cabinet.h"

class Ui_SortBookmarksDlg;
class QComboBox;
class QLineEdit;
class QRadioButton;

class CSortBookmarksDlg : public CHostModalDlg {
    Q_OBJECT
public:
    CSortBookmarksDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CSortBookmarksDlg() override;

    // Fills the widgets from mCabinet, checks "Advanced level sorting" and
    // runs the dialog modally.
    int exec() override;
    void GetUserData(host::ASCabinet cab);
    void SetUserData(host::ASCabinet cab);
    void OnSort();

    // The widgets the batch command sets up before exec.
    QRadioButton* predefinedRadioButton() const;
    QRadioButton* userDefinedRadioButton() const;
    QComboBox* levelComboBox() const;
    QLineEdit* sortThisLineEdit() const;

    std::unique_ptr<host::ASCab> mCabinet;

public slots:
    void accept() override;
    void reject() override;

private:
    // The form's widgets by their object names (generated from
    // "CSortBookmarksDlg.ui").
    const std::unique_ptr<Ui_SortBookmarksDlg> ui;
    bool mModal = false;
};
