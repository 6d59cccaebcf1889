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
    // Chooses the system font a profile names. The list spells fonts by
    // their PostScript names; a profile may name one otherwise (its full
    // name), or name a font this system lacks: the first is shown in the
    // list's spelling, the second as the profile spells it, so that OK
    // keeps the font the profile names rather than the list's first.
    void ChooseSystemFont(const QString& stored);
    void FitFontLists();

    std::unique_ptr<Ui_TextStampDlg> ui;
};
