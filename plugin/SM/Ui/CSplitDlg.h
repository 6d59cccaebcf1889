// The split dialog: method, general options, destination folder and the
// naming of the output files. It opens with the settings of its last use
// ("CSplit"), or with the parameters of the command being edited when
// those were set by a batch sequence, and keeps its choices as "CSplit" on
// OK. The destination is not restored from "CSplit": the dialog opens with
// "Same as source folder".
#pragma once

#include <memory>

#include "Services/Widgets/CHostModalDlg.h"
#include "host/cabinet.h"

class Ui_SplitDlg;

class CSplitDlg : public CHostModalDlg {
    Q_OBJECT
public:
    explicit CSplitDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CSplitDlg() override;

    // Cabinet to widgets; an empty cabinet changes nothing. With
    // `withDestination` the folder is restored too ("In" and its folder when
    // the outputs do not go beside the source).
    void InitParams(const host::ASCab& params, bool withDestination = false);
    // A new cabinet made from the widgets.
    std::unique_ptr<host::ASCab> GetParams() const;

public slots:
    bool doValidate();
    void doUpdateDlg();
    void doBrowseDestPath();
    void accept() override;
    void reject() override;

protected:
    // Unattended, the values given go over the settings the dialog opened
    // with, keyed as the split command's parameters.
    const run::KeyTable* UnattendedKeys() const override;
    bool TakeUnattendedValues(const host::ASCab& values) override;
    bool AcceptUnattended() override;

private:
    void Log(const char* text);
    // An information box over the dialog, run modally.
    void Inform(const QString& title, const QString& text);

    std::unique_ptr<host::ASCab> mParams;
    std::unique_ptr<Ui_SplitDlg> mForm;
};

// The settings name and the last-visited key of the dialog.
inline constexpr const char* kSplitSettingsName = "CSplit";
inline constexpr const char* kSplitBrowseLocationKey = "SM::SplitDlg::BrowseLocation";
