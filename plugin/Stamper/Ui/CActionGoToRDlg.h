// The file, page and view a stamp's go-to-remote action opens. OK puts a
// file specification for the named file under "F" and the destination
// under "D"; an empty file name is refused, so no link points nowhere.
// Cancel leaves the action alone. The target file is never opened.
#pragma once

#include <QDialog>
#include <memory>

#include "host/cos.h"
#include "host/fixed.h"
#include "host/pd.h"

class Ui_ActionGoToRDialog;

class CActionGoToRDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kFolderKey = "STAMP::AnnotAction::OpenFile";

    CActionGoToRDlg(host::PDDoc doc, host::CosObj action, QWidget* parent, Qt::WindowFlags flags = {});
    ~CActionGoToRDlg() override;

public slots:
    void doCheckMagnificationCombo(int inIndex);
    void doBrowse();
    void accept() override;
    void reject() override;

private:
    std::unique_ptr<Ui_ActionGoToRDialog> ui;
    host::PDDoc mDoc;
    host::CosObj mAction;
    host::ASFixedRect mRect{};
};
