// "Mail Merge": the data file and how its lines are split, the output
// folder and file naming, the records and pages merged and how fields are
// treated; settings files, the field mapping and highlight dialogs, and
// the start of the merge.
#pragma once

#include <memory>

#include "Services/Widgets/CHostModalDlg.h"
#include "host/cabinet.h"
#include "host/pd.h"

class CFieldDoubleList;
class CFieldsArray;
class Ui_OptionsDlg;

class COptionsDlg : public CHostModalDlg {
    Q_OBJECT
public:
    // Opens on the settings kept from the last merge ("DataleafOptions")
    // and the front document's form.
    explicit COptionsDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~COptionsDlg() override;

    Ui_OptionsDlg& Form() const { return *ui; }
    host::ASCab& Cabinet() const { return *mpCabinet; }
    CFieldsArray& Fields() const { return *mpFormFields; }
    // The column names and record count of the last read, or null.
    const CFieldDoubleList* Records() const { return mpFieldPairs.get(); }
    int RecordCount() const { return mRecordCount; }
    // Why the last run failed when its settings were taken and it failed
    // for what it met (memory ran out): unattended, the dialog is accepted
    // and the menu item fails with this; empty otherwise.
    const std::string& RunFailure() const { return mRunFailure; }

    // Controls from and to the cabinet.
    void load();
    void save();
    // Reads the data file's column names and counts its records with the
    // delimiter and qualifier chosen; answers why reading stopped (empty
    // when it read the whole file).
    QString loadFieldData(const QString& path);

public slots:
    void autoMapFields();
    void onStart();
    void onDefault();
    void onSaveSettings();
    void onLoadSettings();
    void onAdvanced();
    void onSourceBrowse();
    void onOutputBrowse();
    void onMapFields();
    void onHighlihtFields();
    void doUpdate();
    void accept() override;
    void reject() override;

protected:
    const run::KeyTable* UnattendedKeys() const override;
    bool TakeUnattendedValues(const host::ASCab& values) override;
    bool AcceptUnattended() override;

private:
    // The settings of `cabinet` into the controls, an absent key as the
    // key table's default; the controls into `cabinet`.
    void ShowSettings(const host::ASCab& cabinet);
    void PutControls(host::ASCab& cabinet) const;
    void Refuse(const QString& message);
    void ReadSource(bool tellErrors);

    const std::unique_ptr<Ui_OptionsDlg> ui;
    bool mAdvancedShown = false;
    std::unique_ptr<host::ASCab> mpCabinet;
    host::PDDoc mpPDDoc;
    std::unique_ptr<CFieldDoubleList> mpFieldPairs;
    std::unique_ptr<CFieldsArray> mpFormFields;
    int mRecordCount = -1;
    std::string mRunFailure;
};
