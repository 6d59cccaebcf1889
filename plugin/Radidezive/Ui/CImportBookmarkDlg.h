// The "Import Bookmarks" chooser of the tree editor: where the tree comes
// from (the current PDF, a file, a folder structure, or the contents page
// of the current PDF with how its titles are cleaned). The choice is kept
// in the editor's cabinet ("mtreeIniState", "mtreeIniFile").
#pragma once

#include <memory>

#include "Services/Widgets/CHostModalDlg.h"
#include "host/cabinet.h"

class Ui_ImportBookmarkDlg;
struct TocImportOptions;

class CImportBookmarkDlg : public CHostModalDlg {
    Q_OBJECT
public:
    CImportBookmarkDlg(QWidget* parent, host::ASCab& cabinet);
    ~CImportBookmarkDlg() override;
    TocImportOptions ContentsOptions() const;

public slots:
    void accept() override;
    void doBrowse();
    void doUpdate();

private:
    int Source() const;

    const std::unique_ptr<Ui_ImportBookmarkDlg> ui;
    host::ASCab& mCabinet;
};

// True after OK: the cabinet holds the choice and `toc` the contents-page
// options.
bool RunImportBookmarkDialog(QWidget* parent, host::ASCab& cabinet, TocImportOptions& toc);
