// The preferences dialog over the settings store: the Stamps, Bookmarks,
// Links and Imposition pages, chosen from the list at its left. The
// controls load from the store, read again from the file, when it opens;
// OK writes what the dialog changed and writes the file, Cancel writes
// nothing. Another window may change other settings while this dialog is
// open: OK leaves those as that window wrote them. The modules read the
// store each time they run, so a change holds from their next command on.
#pragma once

#include <QVariant>
#include <memory>
#include <vector>

#include "Services/Widgets/CHostModalDlg.h"

class Ui_OrvindalePrefsDlg;

class COrvindalePrefsDlg : public CHostModalDlg {
    Q_OBJECT
public:
    // Needs the settings store of the loaded plug-in.
    explicit COrvindalePrefsDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~COrvindalePrefsDlg() override;

    const std::unique_ptr<Ui_OrvindalePrefsDlg> ui;

public slots:
    void accept() override;

private:
    struct Setting {
        const char* key;
        QVariant value; // bool or int
    };
    // Each key with the value its control shows (the application log's,
    // which has no control, false).
    std::vector<Setting> Shown() const;
    void Load();
    void Store();

    // What the controls showed when the dialog opened, and what the store
    // held then (invalid where it held nothing), in the order of Shown().
    std::vector<Setting> mShownAtOpen;
    std::vector<QVariant> mStoredAtOpen;
};
