// The "Set Heading Levels" dialog: the five heading levels of a contents
// built from headings, each with a one-line summary of its criteria, a
// button that opens the level's criteria dialog and one that clears it,
// and the option "Extract exact text only". It edits a copy of the heading
// settings and writes them into the build dialog's cabinet on OK only.
#pragma once

#include <QDialog>
#include <memory>

#include "TOC/Engine/CHeadingsBuilder.h"
#include "host/cabinet.h"

class Ui_SetHeadingLevelsDlg;

class CSetHeadingLevelsDlg : public QDialog {
    Q_OBJECT
public:
    CSetHeadingLevelsDlg(QWidget* parent, host::ASCab* cabinet, Qt::WindowFlags flags = {});
    ~CSetHeadingLevelsDlg() override;

    void LevelCaptions();
    void Save();

    // The working copy; written into the cabinet by OK.
    CHeadingsBuilder mBuilder;

public slots:
    void onLevel1() { OpenLevel(0); }
    void onLevel2() { OpenLevel(1); }
    void onLevel3() { OpenLevel(2); }
    void onLevel4() { OpenLevel(3); }
    void onLevel5() { OpenLevel(4); }
    void onClear1() { ClearLevel(0); }
    void onClear2() { ClearLevel(1); }
    void onClear3() { ClearLevel(2); }
    void onClear4() { ClearLevel(3); }
    void onClear5() { ClearLevel(4); }
    void doUpdate();
    void accept() override;
    void reject() override;

private:
    void OpenLevel(int index);
    void ClearLevel(int index);

    host::ASCab* mpCabinet = nullptr;
    const std::unique_ptr<Ui_SetHeadingLevelsDlg> ui;
};
