// The view a stamp's go-to action shows: page (counted from 1 here, from 0
// in the destination), fit type and zoom. OK replaces the action's "D"
// entry; Cancel leaves the action alone. The coordinates of an existing
// destination, which no control shows, are kept.
#pragma once

#include <QDialog>
#include <memory>

#include "host/cos.h"
#include "host/fixed.h"
#include "host/pd.h"

class Ui_ActionGoToDialog;

class CActionGoToDlg : public QDialog {
    Q_OBJECT
public:
    CActionGoToDlg(host::PDDoc doc, host::CosObj action, QWidget* parent, Qt::WindowFlags flags = {});
    ~CActionGoToDlg() override;

    // The view an action's destination shows, as the dialogs' controls
    // show it: page from 1, fit index, zoom percentage (100 without one).
    // A remote destination's page is taken as it stands.
    struct View {
        int page = 1;
        int fitIndex = 0;
        double zoom = 100.0;
        host::ASFixedRect rect{};
    };
    static View ReadView(const host::PDDoc& doc, const host::CosObj& action, bool remote);

public slots:
    void doCheckMagnificationCombo(int inIndex);
    void accept() override;
    void reject() override;

private:
    std::unique_ptr<Ui_ActionGoToDialog> ui;
    host::PDDoc mDoc;
    host::CosObj mAction;
    host::ASFixedRect mRect{};
};
