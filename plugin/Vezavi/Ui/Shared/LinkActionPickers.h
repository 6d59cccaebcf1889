// The three small dialogs that choose the target of a keyword link's
// action: a web address, a page or named destination of a document, and a
// page or named destination of another PDF file. Each hands its choice back
// as a new cabinet of "kKWAction..." keys in mActionCab (the caller adds
// "kKWActionType"); none checks what the user enters.
#pragma once

#include <QString>
#include <memory>

#include "Services/Widgets/CHostModalDlg.h"
#include "host/cabinet.h"
#include "host/pd.h"

class Ui_GetActionUrlDlg;
class Ui_GetActionGotoDlg;
class Ui_GetActionGotoRDlg;

// The caller's cabinet before exec (not owned, may be null); after OK a new
// cabinet that the caller takes over with TakeActionCab().
class CActionPickerBase : public CHostModalDlg {
    Q_OBJECT
public:
    using CHostModalDlg::CHostModalDlg;
    host::ASCab* mActionCab = nullptr;
    std::unique_ptr<host::ASCab> TakeActionCab() { return std::move(mNewCab); }

public slots:
    void accept() override;

protected:
    virtual void Save() = 0;
    // A new cabinet, held until the caller takes it.
    host::ASCab& NewActionCab();

private:
    std::unique_ptr<host::ASCab> mNewCab;
};

class CGetActionUrlDlg : public CActionPickerBase {
    Q_OBJECT
public:
    explicit CGetActionUrlDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CGetActionUrlDlg() override;
    void Save() override;
    std::unique_ptr<Ui_GetActionUrlDlg> ui;
};

class CGetActionGotoDlg : public CActionPickerBase {
    Q_OBJECT
public:
    CGetActionGotoDlg(QWidget* parent, host::PDDoc doc, Qt::WindowFlags flags = {});
    ~CGetActionGotoDlg() override;
    void Save() override;
    std::unique_ptr<Ui_GetActionGotoDlg> ui;
    host::PDDoc mDoc;

public slots:
    void doUpdate();
};

class CGetActionGotoRDlg : public CActionPickerBase {
    Q_OBJECT
public:
    explicit CGetActionGotoRDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CGetActionGotoRDlg() override;
    void Save() override;
    // Opens `path` as the chosen file (what Browse does after the file dialog).
    void ChooseFile(const QString& path);
    std::unique_ptr<Ui_GetActionGotoRDlg> ui;
    QString mFilePath;
    // The chosen file, open while the picker lives; null when it could not be opened.
    host::PDDoc mRemoteDoc;

public slots:
    void doOpenFile();
    void doUpdate();
};
