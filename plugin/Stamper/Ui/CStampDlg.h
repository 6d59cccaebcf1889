// What the text, image and PDF-page stamp dialogs share: the stamp name, the
// "Layout", "Border", "Pages" and "Action" groups, validation, and the
// transfer between the controls and the stamp's parameter cabinet.
//
// A dialog edits one cabinet, which it does not own. It fills its controls
// from the cabinet when it is built and writes them back only when OK passes
// validation; Cancel leaves the cabinet exactly as it was. After OK it
// names the fields the user changed (ChangedKeys), so that its owner can
// carry over just those into the stamp as it stands by then. It is shown
// beside its owner without being modal; the owner learns the outcome from
// QDialog::finished (result Accepted after a passing OK) and deletes it.
#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "host/cabinet.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class StampActionPicker;

class CStampDlg : public QDialog {
    Q_OBJECT
public:
    ~CStampDlg() override;

    // True when the dialog edits an existing stamp, false for a new one.
    bool IsEdit() const { return mEdit; }
    host::ASCabinet Cabinet() const { return mCabinet; }
    StampActionPicker& ActionPicker() { return *mActionPicker; }
    // After a passing OK: the keys of the cabinet whose values the user
    // changed, measured against what an OK with every control untouched
    // writes (so a value a control shows rounded or in its own spelling is
    // no change); the action's keys when an action was chosen or dropped.
    const std::vector<std::string>& ChangedKeys() const { return mChangedKeys; }
    // What an OK with every control untouched writes into the cabinet as
    // it was when the dialog opened (its action left as it was).
    const host::ASCab* Opened() const { return mOpened.get(); }

    // The stamp name and, with "Pages" chosen, the page text; shows the
    // first fault in a message box and answers false.
    bool Validate();
    void SetUserData();
    void GetUserData();

public slots:
    void doUpdateDlg();
    void doCheckBorderCombo(int inIndex);
    void doAddAction(int inIndex);
    void accept() override;
    void reject() override;

protected:
    CStampDlg(host::ASCabinet cabinet, QWidget* parent, Qt::WindowFlags flags, bool edit);

    // Called by the dialog's constructor once its form is set up: finds the
    // shared controls by name, prepares the lists, reads the cabinet and
    // sets the border controls.
    void Prepare();

    // The dialog's own keys, read and written after the shared ones.
    virtual void ReadOwnKeys(const host::ASCab& cabinet) = 0;
    virtual void WriteOwnKeys(host::ASCab& cabinet) = 0;
    // Controls of the dialog enabled only with a border colour.
    virtual std::vector<QWidget*> OwnBorderControls() const { return {}; }

    // The "Custom..." entry of a colour list: opens the colour chooser on its
    // colour and keeps what the user confirms (a cancelled chooser keeps the
    // former colour).
    void ChooseCustomColor(QComboBox* list);
    // Between a colour list and a colour value 0x00BBGGRR, -1 for none.
    static void ShowColor(QComboBox* list, int value);
    static int ShownColor(const QComboBox* list);

private:
    template <typename T>
    T* Find(const char* name) const;
    void SetBorderControlsEnabled(bool enabled);
    // The controls into `cab`; the action too when `withAction`.
    void WriteControls(host::ASCab& cab, bool withAction);

    host::ASCabinet mCabinet;
    bool mEdit;
    std::unique_ptr<StampActionPicker> mActionPicker;
    // What an untouched OK writes, taken when the dialog opened.
    std::unique_ptr<host::ASCab> mOpened;
    std::vector<std::string> mChangedKeys;

    QLineEdit* mName = nullptr;
    QComboBox* mUnits = nullptr;
    QDoubleSpinBox* mHorizontal = nullptr;
    QComboBox* mHorizontalFrom = nullptr;
    QDoubleSpinBox* mVertical = nullptr;
    QComboBox* mVerticalFrom = nullptr;
    QSpinBox* mRotation = nullptr;
    QSpinBox* mOpacity = nullptr;
    QRadioButton* mOverlay = nullptr;
    QRadioButton* mUnderlay = nullptr;
    QRadioButton* mStampOnChoice = nullptr;
    QComboBox* mStampOn = nullptr;
    QRadioButton* mPagesChoice = nullptr;
    QLineEdit* mPagesText = nullptr;
    QRadioButton* mFromEveryChoice = nullptr;
    QSpinBox* mFrom = nullptr;
    QSpinBox* mEvery = nullptr;
    QComboBox* mDashed = nullptr;
    QComboBox* mBorderColor = nullptr;
    QComboBox* mWeight = nullptr;
    QComboBox* mActionList = nullptr;
};
