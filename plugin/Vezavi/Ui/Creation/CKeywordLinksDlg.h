// "Create Keyword Links": the keyword to find, how it matches, the action
// and look of the links made over it and an optional new colour for its
// text, kept in a settings cabinet. Modeless (the Links menu) its Find Next,
// Create and Create All search the front document and link what they find,
// for the Find field's keyword or for every keyword of its list; run by exec
// (the batch command's set-up) it only edits the cabinet mASCab.
#pragma once

#include <memory>
#include <vector>

#include "Services/Widgets/CHostModalDlg.h"
#include "Vezavi/Engine/Creation/KeywordSearch.h"
#include "host/cabinet.h"

class QComboBox;
class Ui_KeywordLinksDlg;
class CActionPickerBase;

class CKeywordLinksDlg : public CHostModalDlg {
    Q_OBJECT
public:
    explicit CKeywordLinksDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CKeywordLinksDlg() override;

    bool Validate() { return true; }
    // Whether a Create Keyword Links dialog is open (from its making until
    // it closes): the menu item's check mark.
    static bool IsOpen();
    bool ValidateAndSave();
    // Writes the form into mASCab (made when there is none) and copies it
    // into the remembered settings.
    void Save();

    // The settings of the keyword being edited; null when there are none.
    std::unique_ptr<host::ASCab> mASCab;
    std::unique_ptr<Ui_KeywordLinksDlg> ui;

    // The keyword list: one cabinet and one resume position per entry.
    std::vector<std::unique_ptr<host::ASCab>> mCabList;
    std::vector<long> mOffsetList;

    // The search position: page and first word of the last hit, and in
    // list mode the entry that matched.
    long mLastPage = -1;
    long mLastOffset = -1;
    long mFoundIndex = -1;
    // The hit Find Next showed last, which Create links.
    KeywordHit mHit;

public slots:
    void doSaveToCurrentItem();
    void doLoadItemSettings();
    void doEnableRemoveButton();
    void doCreateAll();
    void doCreate();
    void doFindNext();
    void doUpdate();
    bool doGetLinkAction(int index);
    void doCheckLineColorCombo(int index);
    void doCheckFontColorCombo(int index);
    void doAddToList();
    void doRemoveFromList();
    void doRemoveAll();
    int exec() override;
    void accept() override;
    void reject() override;

protected:
    // Runs an action picker modally; the test drives it instead.
    virtual int RunPicker(CActionPickerBase& picker);

private:
    void doFindNextKeyword();
    void LoadForm(const host::ASCab& cab);
    void SaveColour(host::ASCab& cab, const char* key, QComboBox* box);
    void LoadColour(const host::ASCab& cab, const char* key, QComboBox* box);
    void CheckCustomColour(QComboBox* box, int index);
    void StartNextKeyword();
    std::vector<const host::ASCab*> ListCabinets() const;
    void Finish();

    bool mUpdating = false;
    bool mLoadingItem = false;
};
