// The imposition dialog: layout type, copies, gutters, binding, page order,
// printing sides, output media, scaling, margins, printer's marks and
// double-sided options. It shows and writes the imposition settings
// cabinet (ImpositionKeys.h), saves and loads it as "*.fws" files, and
// opens on the settings of the last run the engine accepted,
// "ImpLastUsed.osetf" in the settings folder (RememberSettings). Its media
// table (ImpositionMediaTable.h) lists the predefined sheet sizes and the
// user's own.
#pragma once

#include <QModelIndex>
#include <map>
#include <memory>
#include <string>

#include "Services/Widgets/CHostModalDlg.h"
#include "host/cabinet.h"

class QDoubleSpinBox;
class ImpositionMediaTable;
class Ui_ImpositionMainDlg;

class CImpositionMainDlg : public CHostModalDlg {
    Q_OBJECT
public:
    // Works on `cabinet` (null: a new empty one of its own).
    explicit CImpositionMainDlg(std::unique_ptr<host::ASCab> cabinet = nullptr, QWidget* parent = nullptr,
                                Qt::WindowFlags flags = {});
    ~CImpositionMainDlg() override;

    // Sets the controls from the cabinet; null changes nothing.
    void InitFromCab(const host::ASCab* cabinet);
    // Writes every key from the controls; null writes nothing.
    void SaveToCab(host::ASCab* cabinet) const;
    // True when "Autosize Media" is checked or a media row is current.
    bool Validate() const;
    void LoadLastUsed();

    static QString LastUsedFile();
    // Keeps `settings` as the last-used ones; the command calls it once the
    // engine has accepted them, so that refused values are not what the
    // next run starts from (unattended, once the run has imposed and kept
    // its sheet). A sheet the user's sizes do not hold (one that could not
    // be kept) is not remembered: the media remembered before stays. A sheet
    // they hold is remembered with the size they hold for it, which a size
    // the run used but could not keep does not change. The sizes are looked
    // at and the settings written as one state (CustomMediaHold).
    static void RememberSettings(const host::ASCab& settings);
    // Writes the table's changes into the custom media file. Unattended, OK
    // leaves that to the command, which keeps a size given to the run only
    // once the run has used it.
    void SaveCustomMedia() const;
    // What the command says once an unattended run is done: that Autosize
    // Media, given too, set the sheet instead of the sheet given. Empty
    // otherwise.
    const std::string& UnattendedNote() const { return mUnattendedNote; }

public slots:
    void doUpdate();
    void doAddMedia();
    void doEditMedia();
    void doRemoveMedia();
    void doSaveSettings();
    void doLoadSettings();
    void doUpdateButtons(QModelIndex inModelIndex);
    void doAutoSizeMedia(bool inChecked);
    void doCheckLockMargins(double inValue);
    void accept() override;
    void reject() override;

protected:
    const run::KeyTable* UnattendedKeys() const override;
    bool TakeUnattendedValues(const host::ASCab& values) override;
    bool AcceptUnattended() override;

private:
    // The count and scaling boxes offer the ranges of their keys
    // (ImpositionKeyTable).
    void OfferKeyRanges();
    double FromPoints(double points) const;
    double ToPoints(double value) const;
    // A value set from a cabinet is written back exactly as it came for as
    // long as its box shows it: the box rounds it to its decimals (10 pt
    // shows as 0.14 in, which is 10.08 pt).
    void SetExact(QDoubleSpinBox* box, double exact, double shown);
    void SetExact(QDoubleSpinBox* box, double exact);
    void SetLength(QDoubleSpinBox* box, double points);
    double ExactOr(const QDoubleSpinBox* box, double fromBox) const;
    double LengthOf(const QDoubleSpinBox* box) const;
    void SelectPageOrder(int pageOrder);
    void WriteSettingsFile(const QString& path);

    std::unique_ptr<Ui_ImpositionMainDlg> ui;
    std::unique_ptr<ImpositionMediaTable> mMedia;
    uint32_t mUnits = 0;
    std::unique_ptr<host::ASCab> mCab;
    struct ExactValue {
        double exact = 0;
        double shown = 0;
    };
    std::map<const QDoubleSpinBox*, ExactValue> mExact;
    std::string mUnattendedNote;
};
