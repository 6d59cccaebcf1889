// "Go To Page" and "Go To Remote": the destination dialogs. Each is given
// the action being edited (it may be null) and the document the new action
// goes into, shows the edited destination, and on OK makes a new GoTo (a
// page of that document) or GoToR (a page of another PDF file) action in
// `mAction`; null there after OK means no action could be made.
#pragma once

#include <QString>
#include <memory>

#include "Services/Widgets/CHostModalDlg.h"
#include "host/actions.h"
#include "host/fixed.h"
#include "host/pd.h"

class Ui_GotoPageDlg;
class Ui_GotoRemoteDlg;

class CGotoPageDlg : public CHostModalDlg {
    Q_OBJECT
public:
    CGotoPageDlg(QWidget* parent, const host::PDAction& action, const host::PDDoc& doc);
    ~CGotoPageDlg() override;

    host::ASFixedRect mDestRect{};
    host::PDAction mAction;
    host::PDDoc mDoc;
    float mZoom = 100;

public slots:
    void accept() override;
    void doUpdate();

private:
    const std::unique_ptr<Ui_GotoPageDlg> ui;
};

class CGotoRemoteDlg : public CHostModalDlg {
    Q_OBJECT
public:
    CGotoRemoteDlg(QWidget* parent, const host::PDAction& action, const host::PDDoc& doc);
    ~CGotoRemoteDlg() override;

    host::ASFixedRect mDestRect{};
    host::PDAction mAction;
    host::PDDoc mDoc;
    int mZoom = 100;
    QString mFileName;

public slots:
    void accept() override;
    void doUpdate();
    void doOpenFile();

private:
    const std::unique_ptr<Ui_GotoRemoteDlg> ui;
};
