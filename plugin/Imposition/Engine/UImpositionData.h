// The settings of one imposition run, read from an imposition settings
// cabinet (the keys of ImpositionKeys.h). Lengths are points; scalings are
// factors (1.0 = 100 %), 0.0 meaning "fit to the sheet". The record owns
// the run's printer's-marks list and copies the mark options into it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "CPrintMarks.h"
#include "ImpositionKeys.h"
#include "host/cabinet.h"

class UImpositionData {
public:
    UImpositionData();
    virtual ~UImpositionData();
    UImpositionData(const UImpositionData&) = delete;
    UImpositionData& operator=(const UImpositionData&) = delete;

    // The defaults of a record that reads no cabinet.
    UImpositionData& Init();
    // Reads every key, an absent one taking the engine's default of the key
    // table (ImpositionKeys.h); returns 0.
    // A value outside its key's range (ImpositionKeyTable) is not taken:
    // the key keeps its default and SettingsError() names the first such
    // key and value.
    int LoadFromCab(const host::ASCab& cabinet);
    // Why the settings read last cannot be imposed; empty when they can.
    const std::string& SettingsError() const { return mSettingsError; }

    int mImposType = 0;
    int mHorCopies = 0;
    int mVertCopies = 0;
    double mHorSheetSize = 0;
    double mVertSheetSize = 0;
    int mOrientation = 0;
    bool mDoubleSided = false;
    double mMarginLeft = 0;
    double mMarginTop = 0;
    double mMarginRight = 0;
    double mMarginBottom = 0;
    double mHorScaling = 0;
    double mVertScaling = 0;
    double mBleed = 0;
    double mHorGutter = 0;
    double mVertGutter = 0;
    int mPageOrder = 0;
    bool mAddCropMarks = false;
    bool mAddRegMarks = false;
    bool mDrawInnerMarks = false;
    bool mAddDescription = false;
    int mSheetsPerFold = 0;
    double mCreep = 0;
    bool mAutoSizeMedia = false;
    bool mAddMissingPages = false;
    bool mCenterContent = false;
    int mDoubleSideOrder = 0;
    bool mScaleLargePages = false;
    bool mFlipBacks = false;
    std::unique_ptr<CPrintMarks> mPrintMarks;

private:
    // Whether `value`, read for `key`, may be taken; one given outside
    // the key's range becomes the settings' error (the first one only).
    bool Admitted(const host::ASCab& cabinet, const char* key, double value);
    int ReadInteger(const host::ASCab& cabinet, const char* key);
    double ReadReal(const host::ASCab& cabinet, const char* key);

    std::string mSettingsError;
    const run::KeyTable* mKeys = nullptr;
};

// The imposition unit of the preferences ("Imp::Units") and its
// abbreviation.
namespace UUnitsUtils {
// A unit code of UUnitConverter: 1 'cent', 2 'mill', 3 'poin', anything
// else 'inch'.
uint32_t UnitsForPreference(int preference);
uint32_t GetUnits();
// "In.", "cm", "mm" or "pt.", in parentheses when `parenthesised`.
std::string GetUnitsAbbreviation(bool parenthesised);
std::string AbbreviationOf(uint32_t units, bool parenthesised);
} // namespace UUnitsUtils
