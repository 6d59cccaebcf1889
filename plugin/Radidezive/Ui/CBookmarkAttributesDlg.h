// The "Select Bookmark Attributes" dialog: the criteria of one heading level
// of the bookmark builder (font name, size, colour, left position, text
// mask, keyword list and the level's options), read from and written to the
// build settings cabinet. While it is open the word-pick tool is active, and
// a word picked on the page fills the font, size, colour and position.
#pragma once

#include <QColor>
#include <QDialog>
#include <memory>

#include "Platform/CString.h"
#include "Services/RectangleSelectionTool.h"
#include "host/cabinet.h"
#include "host/view_tools.h"

class Ui_BookmarkAttributesDlg;

class CBookmarkAttributesDlg : public QDialog, public CWordPickListener {
    Q_OBJECT
public:
    CBookmarkAttributesDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CBookmarkAttributesDlg() override;

    void show();
    void FillFontCombo();
    void SetColorCombo();
    void OnSelectWord(const host::WordFinder& wordFinder, const host::Word& word) override;

    host::ASCabinet mCab = nullptr;
    CString mLevelSuffix;

public slots:
    void doUpdate();
    void doCheckFontColorCombo(int index);
    void onSelchangePosunit();
    void doOpenFile();
    void onOk();
    void accept() override;
    void reject() override;

private:
    std::string Key(const char* name) const;
    void ShowColor(int space, const double (&components)[4]);
    void Close();

    const std::unique_ptr<Ui_BookmarkAttributesDlg> ui;
    std::unique_ptr<host::ASCab> mOwnCab;
    host::AVTool mSavedTool = nullptr;
    // The colour chosen or picked, written on OK only.
    bool mColorChanged = false;
    int mColorSpace = 0;
    double mColor[4] = {0, 0, 0, 0};
    QString mKeywordFile;
    bool mClosed = false;
};
