/*
 * Turns an imposition settings cabinet into the fields of UImpositionData, which the constructor
 * first fills with fixed defaults through Init. LoadFromCab clears the last error and points mKeys
 * at the key table before any read, because ReadInteger and ReadReal pass each value through
 * Admitted, which looks the key up there. A refused value falls back to the key's engine default,
 * and only the first refusal is kept as the error. Several dialog flags then override what was
 * read, and the mark options are finally handed to the owned print-marks list. Small helpers map
 * the units preference to a unit code and its abbreviation.
 */
#include "UImpositionData.h"

#include <cmath>
#include <utility>

#include <QtCore/QString>

#include "Libraries/Corvale/Utilities/LengthUnits.h"
#include "Services/COrvindalePrefs.h"

// The marks list is created before Init runs, and Init leaves it untouched.
UImpositionData::UImpositionData() : mPrintMarks(std::make_unique<CPrintMarks>()) { Init(); }

UImpositionData::~UImpositionData() = default;

UImpositionData& UImpositionData::Init()
{
    // Both sheet sides start at 594 mm converted to points; bleed (3 mm) and creep (2 mm) are
    // converted the same way, so every length field holds points.
    const double a2 = UUnitConverter::ConvertToPoints(UUnitConverter::kMillimetre, 594);
    mImposType = kImpNUp;
    mHorCopies = 3;
    mVertCopies = 3;
    mHorSheetSize = a2;
    mVertSheetSize = a2;
    mOrientation = kOrientAuto;
    mDoubleSided = true;
    mHorScaling = 1.0;
    mVertScaling = 1.0;
    mMarginLeft = mMarginTop = mMarginRight = mMarginBottom = 0;
    mHorGutter = mVertGutter = 0;
    mBleed = UUnitConverter::ConvertToPoints(UUnitConverter::kMillimetre, 3);
    mPageOrder = kOrderSequential;
    mSheetsPerFold = 4;
    mCreep = UUnitConverter::ConvertToPoints(UUnitConverter::kMillimetre, 2);
    mAutoSizeMedia = mAddMissingPages = mCenterContent = false;
    mDoubleSideOrder = kSidesInterleaved;
    mAddCropMarks = mAddRegMarks = mDrawInnerMarks = mAddDescription = false;
    mScaleLargePages = mFlipBacks = false;
    return *this;
}

bool UImpositionData::Admitted(const host::ASCab& cab, const char* key, double value)
{
    const run::Key& entry = *mKeys->Find(key);
    // An absent key takes its default, which may stand for "not set".
    if (!cab.isKnown(key) || entry.Admits(value))
        return true;
    // Integers reach here as doubles, so they take the same range check. The text is written only
    // while the error is empty, so after two bad keys it still names the first one.
    if (mSettingsError.empty())
        mSettingsError = entry.Refusal(value);
    return false;
}

int UImpositionData::ReadInteger(const host::ASCab& cab, const char* key)
{
    const int value = ImpInteger(cab, key, ImpReader::Engine);
    // A refused integer takes the engine default cast to int, which drops any fraction the default
    // has.
    return Admitted(cab, key, value) ? value : static_cast<int>(ImpDefault(key, ImpReader::Engine));
}

double UImpositionData::ReadReal(const host::ASCab& cab, const char* key)
{
    const double value = ImpReal(cab, key, ImpReader::Engine);
    return Admitted(cab, key, value) ? value : ImpDefault(key, ImpReader::Engine);
}

int UImpositionData::LoadFromCab(const host::ASCab& cab)
{
    mSettingsError.clear();
    // The ranges of the unit the dialog shows, read once for the run.
    mKeys = &ImpositionKeyTable();
    auto flag = [&cab](const char* key) { return ImpBoolean(cab, key, ImpReader::Engine); };
    mImposType = ReadInteger(cab, kImpStr_ImposType);
    mHorCopies = ReadInteger(cab, kImpStr_HorCopies);
    mVertCopies = ReadInteger(cab, kImpStr_VertCopies);
    mHorSheetSize = ReadReal(cab, kImpStr_HorSheetSize);
    mVertSheetSize = ReadReal(cab, kImpStr_VertSheetSize);
    mOrientation = ReadInteger(cab, kImpStr_Orientation);
    // The swap needs both sides positive. For example, portrait with 842 by 595 points becomes 595
    // by 842, and landscape does the reverse; any other orientation keeps the order read.
    if (mHorSheetSize > 0 && mVertSheetSize > 0) {
        if (mOrientation == kOrientPortrait && mHorSheetSize > mVertSheetSize)
            std::swap(mHorSheetSize, mVertSheetSize);
        if (mOrientation == kOrientLandscape && mHorSheetSize < mVertSheetSize)
            std::swap(mHorSheetSize, mVertSheetSize);
    }
    mDoubleSided = flag(kImpStr_DoubleSided);
    mMarginLeft = ReadReal(cab, kImpStr_MarginLeft);
    mMarginRight = ReadReal(cab, kImpStr_MarginRight);
    mMarginTop = ReadReal(cab, kImpStr_MarginTop);
    mMarginBottom = ReadReal(cab, kImpStr_MarginBottom);
    // The cabinet holds percent, so 150 becomes 1.5.
    mHorScaling = ReadReal(cab, kImpStr_HorScaling) / 100;
    mVertScaling = ReadReal(cab, kImpStr_VertScaling) / 100;
    // Autosized media is made to the pages at their scaling: there is no
    // media size to fit them to (the dialog turns "fit" off with autosize).
    if (!flag(kImpStrDlg_ScaleIsActive) && !flag(kImpStrDlg_AutoSizeMedia))
        mHorScaling = mVertScaling = 0.0;
    mBleed = ReadReal(cab, kImpStr_Bleed);
    if (!flag(kImpStrDlg_AddBleed))
        mBleed = 0;
    mHorGutter = ReadReal(cab, kImpStr_HorGutter);
    mVertGutter = ReadReal(cab, kImpStr_VertGutter);
    mPageOrder = ReadInteger(cab, kImpStr_PageOrder);
    mAddCropMarks = flag(kImpStr_AddCropMarks);
    mAddRegMarks = flag(kImpStr_AddRegMarks);
    mDrawInnerMarks = flag(kImpStr_DrawInnerMarks);
    mAddDescription = flag(kImpStr_AddDescription);
    mSheetsPerFold = ReadInteger(cab, kImpStr_SheetsPerFold);
    // Saddle-stitched sets the sheets per fold to 0, whatever value was read.
    if (flag(kImpStrDlg_SaddleStiched))
        mSheetsPerFold = 0;
    mCreep = ReadReal(cab, kImpStr_Creep);
    mAutoSizeMedia = flag(kImpStrDlg_AutoSizeMedia);
    // This runs after the orientation swap, so with autosize both sides end at 0 whatever the
    // cabinet held.
    if (mAutoSizeMedia)
        mHorSheetSize = mVertSheetSize = 0;
    mAddMissingPages = flag(kImpStr_AddMissingPages);
    mCenterContent = flag(kImpStr_CenterContent);
    mDoubleSideOrder = ReadInteger(cab, kImpStr_DoubleSideOrder);
    mScaleLargePages = flag(kImpStrDlg_ScaleLargePages);
    mFlipBacks = flag(kImpStr_FlipBacks);

    // The mark types are read only here, into the options. The four flags are copied from the
    // fields set above, so this block must come after them.
    PrintMarkOptions marks;
    marks.cropMarksType = ReadInteger(cab, kImpStrDlg_CropMarksType);
    marks.regMarksType = ReadInteger(cab, kImpStrDlg_RegMarksType);
    marks.drawInnerMarks = mDrawInnerMarks;
    marks.addCropMarks = mAddCropMarks;
    marks.addRegMarks = mAddRegMarks;
    marks.addDescription = mAddDescription;
    mPrintMarks->SetOptions(marks);
    // The result is always 0; a refused value shows only through SettingsError.
    return 0;
}

namespace UUnitsUtils {

// Codes 1 to 3 choose cm, mm and pt; 0, negatives and anything above 3 give inches.
uint32_t UnitsForPreference(int preference)
{
    switch (preference) {
    case 1:
        return UUnitConverter::kCentimetre;
    case 2:
        return UUnitConverter::kMillimetre;
    case 3:
        return UUnitConverter::kPoint;
    default:
        return UUnitConverter::kInch;
    }
}

// Reads the preference afresh on each call through a new prefs object.
uint32_t GetUnits() { return UnitsForPreference(COrvindalePrefs().IMPGetUnits()); }

// Any code other than cm, mm and pt gives "In.". For example, mm with parenthesised set gives
// "(mm)".
std::string AbbreviationOf(uint32_t units, bool parenthesised)
{
    std::string text = "In.";
    if (units == UUnitConverter::kCentimetre)
        text = "cm";
    else if (units == UUnitConverter::kMillimetre)
        text = "mm";
    else if (units == UUnitConverter::kPoint)
        text = "pt.";
    return parenthesised ? "(" + text + ")" : text;
}

std::string GetUnitsAbbreviation(bool parenthesised) { return AbbreviationOf(GetUnits(), parenthesised); }

} // namespace UUnitsUtils
