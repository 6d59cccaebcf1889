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

    // A new explicit destination under "D" of the action: page (from 0),
    // the fit at `fitIndex` with the coordinates it takes from `rect` (all
    // null when `rect` is all zero) and, for index 1, the zoom percentage.
    static void PutDestination(const host::PDDoc& doc, const host::CosObj& action, int page, int fitIndex,
                               double zoom, const host::ASFixedRect& rect);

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
