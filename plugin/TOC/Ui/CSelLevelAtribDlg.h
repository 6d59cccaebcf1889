// The "Select Level Attributes" dialog: the criteria of one heading level
// (font name, size with a tolerance, colour, left indentation with a
// tolerance, a text mask, a keyword list file and the level's options),
// edited in place in the level's record. While it is open the word-pick
// tool is active, and a word picked on the page fills the font, size,
// colour and indentation. OK keeps the edits; Cancel puts the record back
// as it was when the dialog opened.
#pragma once

#include <QColor>
#include <QDialog>
#include <memory>

#include "Services/RectangleSelectionTool.h"
#include "TOC/Engine/CLevelEntry.h"
#include "TOC/Ui/TocFormatControls.h"
#include "host/view_tools.h"

class Ui_SelLevelAtribDlg;

class CSelLevelAtribDlg : public QDialog, public CWordPickListener {
    Q_OBJECT
public:
    static constexpr int kCustomColor = TocFormatControls::kCustomColorIndex;
    static constexpr const char* kKeywordFolderKey = "TOCLVLATTRIBUTES::GoToRAction::Filename";

    CSelLevelAtribDlg(QWidget* parent, Qt::WindowFlags flags, CLevelEntry* entry);
    ~CSelLevelAtribDlg() override;

    void FillFontCombo();
    void SetColorCombo();
    void Save();
    void OnSelectWord(const host::WordFinder& wordFinder, const host::Word& word) override;

    std::unique_ptr<Ui_SelLevelAtribDlg> ui;

public slots:
    void doCheckFontColorCombo(int index);
    void onRefreshFonts() { FillFontCombo(); }
    void onKeywordList();
    void doUpdate();
    void doUpdateUnits();
    void accept() override;
    void reject() override;

protected:
    // The controls are filled from the record the first time the dialog
    // shows, however it is shown.
    void showEvent(QShowEvent* event) override;

private:
    // Steps of doUpdate after the font list.
    void FillControls();
    void SelectFontName(const QString& name);
    UUnitConverter::EUnitType ShownUnit() const;
    // The indentation and its tolerance in the boxes, in the unit shown.
    void ShowIndentation();
    // The boxes back into points from `unit`, where the user changed them.
    void TakeIndentation(UUnitConverter::EUnitType unit);
    // True while the colour list shows the colour last put into it from
    // the record or a pick.
    bool ColorUnchanged() const;
    // The colour chosen in the list into the record, as RGB.
    void SaveChosenColor();
    void Close();

    CLevelEntry* mpLevelEntry;
    // The record as it was when the dialog opened; Cancel restores it.
    const CLevelEntry mOriginal;
    host::AVTool mSavedTool = nullptr;
    // The indentation and its tolerance in points, and the values the boxes
    // were given for them.
    double mLeft = 0, mLeftTol = 0;
    double mShownLeft = 0, mShownLeftTol = 0;
    int mShownColorIndex = -1;
    QColor mShownColor;
    bool mFilled = false;
    bool mClosed = false;
};
