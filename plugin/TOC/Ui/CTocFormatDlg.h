// What the title and level format dialogs share: the format they edit in
// place, the colour list's custom colour, and how they close. OK writes the
// controls into the format (Save) and says so (accepted(), which the build
// dialog hears to refresh its captions); Cancel leaves the format as it was. Either way the dialog
// deletes itself and shows its parent again.
#pragma once

#include <QDialog>

#include "TOC/Engine/CTextFormatEntry.h"

class QComboBox;

class CTocFormatDlg : public QDialog {
    Q_OBJECT
public:
    CTocFormatDlg(QWidget* parent, Qt::WindowFlags flags, CTextFormatEntry* format);

    virtual void Save() = 0;

public slots:
    void doCheckColorCombo(int index);
    void accept() override;
    void reject() override;

protected:
    // Fills the colour list from the format and has its "Custom..." entry
    // ask for a colour; called once the form is set up.
    void SetupColors(QComboBox* colors);

    CTextFormatEntry* mpFormatEntry;

private:
    QComboBox* mColors = nullptr;
};
