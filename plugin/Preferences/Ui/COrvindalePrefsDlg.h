// The preferences dialog over the settings store: the Stamps, Bookmarks,
// Links and Imposition pages, chosen from the list at its left. The
// controls load from the store when it opens; OK writes every value back and
// writes the file, Cancel writes nothing. The modules read the store each
// time they run, so a change holds from their next command on.
#pragma once

#include <memory>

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
    void Load();
    void Store();
};
