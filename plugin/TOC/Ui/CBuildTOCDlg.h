// The Build Table of Contents dialog: every setting of one contents job,
// kept in the contents settings cabinet, saved to and loaded from settings
// files, and the start of the build. Modeless from the menu, on a cabinet
// of its own; modal from the batch command, on the command's parameters,
// where its accept button only saves.
#pragma once

#include <QDialog>
#include <memory>
#include <QStandardItem>

#include "TOC/Engine/CTextFormatEntry.h"
#include "host/cabinet.h"
#include "host/view_documents.h"

class Ui_BuildTOCDlg;

class CBuildTOCDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr double kInchFactor = 70.0;
    static constexpr double kCentimetreFactor = 27.56;
    static constexpr double kMillimetreFactor = 2.756;
    static constexpr const char* kMarginsOutOfBounds = "Margins are out of bounds";
    static constexpr const char* kSettingsNotRead = "The settings file could not be read.";
    static constexpr const char* kSettingsNotWritten = "The settings file could not be written.";

    CBuildTOCDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {}, host::ASCab* cabinet = nullptr);
    ~CBuildTOCDlg() override;

    void TextFormatCaptions();
    void Save();
    void Load();
    void setTextSourceItems(bool master);
    static void removeTocData(QStandardItem* item);
    static void FrontDocDidChangeProc(host::AVDoc* doc, void* clientData);

    // Writes the whole cabinet (after Save) to a settings file; false when
    // it could not be written.
    bool SaveSettingsTo(const QString& path);
    // Merges a settings file into the cabinet and reloads the widgets;
    // false (nothing changed) for a file that is missing or malformed.
    bool LoadSettingsFrom(const QString& path);

    host::ASCab* Cabinet() const { return mCabinet; }
    // The unit factor of the unit list's current index.
    double UnitFactor() const;
    // A shown margin as 16.16 fixed-point points, saturating.
    static int32_t MarginToFixed(double shown, double factor);
    // True when the four shown margins fit the first page of `doc`.
    bool MarginsFit(const host::PDDoc& doc) const;

    std::unique_ptr<Ui_BuildTOCDlg> mForm;

    static CBuildTOCDlg* smDialog;

public slots:
    void onBuild();
    void onPreview();
    void doPreviewOrBuild();
    void doChangeDescription();
    void onFiles();
    void onTypeChange();
    void doNewFile();
    void OnSaveSettings();
    void OnLoadSettings();
    void OnTextFormat(int inLevel);
    void onTitle() { OnTextFormat(0); }
    void onLevel1() { OnTextFormat(1); }
    void onLevel2() { OnTextFormat(2); }
    void onLevel3() { OnTextFormat(3); }
    void onLevel4() { OnTextFormat(4); }
    void onLevel5() { OnTextFormat(5); }
    void onDefine();
    void doUpdate();
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Builds and writes the contents; false, after telling the user why,
    // when nothing could be written.
    bool BuildContents();

    host::ASCab* mCabinet = nullptr;
    bool mOwnsCabinet = false;
    CTextFormatEntry mFormats[CTextFormatEntry::kFormatCount];
};
