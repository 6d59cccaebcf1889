// The text stamp dialog: the stamp's text with its dynamic-text tokens, line
// spacing and wrapping, the font (one of the 14 standard fonts or a system
// font), its size, colour and underline, the fill colour and outline, over
// the shared panel of CStampDlg.
#pragma once

#include <memory>

#include "Stamper/Ui/CStampDlg.h"

class Ui_TextStampDlg;

class CTextStampDlg : public CStampDlg {
    Q_OBJECT
public:
    // The text "Insert" puts in for each entry of the dynamic-text list;
    // entry 0, "(none)", inserts nothing.
    static constexpr const char* kDynamicTexts[] = {
        "",           "$PageNo[1]",  "$TotalPages", "$BatchPageNo[1]", "$BatchTotalPages", "$BatesNo[1]",
        "$BatesTotalPages", "$FileName", "$FilePath", "$Date",       "$Time",          "$Day",
        "$Month",     "$Year",       "$Hour",       "$Min",           "$Sec",           "$PDInfoTitle",
        "$PDInfoSubject", "$PDInfoAuthor", "$PDInfoKeywords", "$BatchDocumentNo", "$BatchTotalsDocs"};

    CTextStampDlg(host::ASCabinet cabinet, QWidget* parent, Qt::WindowFlags flags, bool edit);
    ~CTextStampDlg() override;

public slots:
    void doCheckFillCombo(int inIndex);
    void doCheckFontCombo(int inIndex);
    void doSwitchStandardSystemFonts(int inIndex);
    void doAddDynamicText();

protected:
    void ReadOwnKeys(const host::ASCab& cabinet) override;
    void WriteOwnKeys(host::ASCab& cabinet) override;
    std::vector<QWidget*> OwnBorderControls() const override;

private:
    void ListSystemFonts();
    void FitFontLists();

    std::unique_ptr<Ui_TextStampDlg> ui;
};
