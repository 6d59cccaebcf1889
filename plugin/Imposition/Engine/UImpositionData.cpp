#include "UImpositionData.h"

#include <cmath>
#include <utility>

#include <QtCore/QString>

#include "Libraries/Corvale/Utilities/LengthUnits.h"
#include "Services/COrvindalePrefs.h"

namespace {

// What the dialog offers, and what the engine's arithmetic is safe with.
constexpr int kMostCopiesRead = 1000;
constexpr int kMostSheetsPerFold = 1000;
// Lengths in points and scalings in percent: beyond any sheet, kept finite.
constexpr double kLargestSetting = 1e9;

} // namespace

UImpositionData::UImpositionData() : mPrintMarks(std::make_unique<CPrintMarks>()) { Init(); }

UImpositionData::~UImpositionData() = default;

UImpositionData& UImpositionData::Init()
{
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

void UImpositionData::Refuse(const char* key, const std::string& value, const std::string& range)
{
    if (mSettingsError.empty())
        mSettingsError = std::string("The setting ") + key + " is " + value + "; it must be " + range + ".";
}

int UImpositionData::ReadInteger(const host::ASCab& cab, const char* key, int low, int high)
{
    const int absent = static_cast<int>(ImpDefault(key, ImpReader::Engine));
    const int value = cab.getInteger(key, absent);
    if (value >= low && value <= high)
        return value;
    Refuse(key, std::to_string(value), "between " + std::to_string(low) + " and " + std::to_string(high));
    return absent;
}

double UImpositionData::ReadReal(const host::ASCab& cab, const char* key, double low, double high)
{
    const double value = ImpReal(cab, key, ImpReader::Engine);
    if (std::isfinite(value) && value >= low && value <= high)
        return value;
    Refuse(key, QString::number(value, 'g', 12).toStdString(),
           "a number between " + QString::number(low, 'g', 12).toStdString() + " and "
               + QString::number(high, 'g', 12).toStdString());
    return 0.0;
}

int UImpositionData::LoadFromCab(const host::ASCab& cab)
{
    mSettingsError.clear();
    const double L = kLargestSetting;
    auto flag = [&cab](const char* key) { return ImpBoolean(cab, key, ImpReader::Engine); };
    mImposType = ReadInteger(cab, kImpStr_ImposType, kImpNUp, kImp4UpBooklet);
    mHorCopies = ReadInteger(cab, kImpStr_HorCopies, 0, kMostCopiesRead);
    mVertCopies = ReadInteger(cab, kImpStr_VertCopies, 0, kMostCopiesRead);
    mHorSheetSize = ReadReal(cab, kImpStr_HorSheetSize, 0, L);
    mVertSheetSize = ReadReal(cab, kImpStr_VertSheetSize, 0, L);
    mOrientation = ReadInteger(cab, kImpStr_Orientation, kOrientAuto, kOrientNone);
    if (mHorSheetSize > 0 && mVertSheetSize > 0) {
        if (mOrientation == kOrientPortrait && mHorSheetSize > mVertSheetSize)
            std::swap(mHorSheetSize, mVertSheetSize);
        if (mOrientation == kOrientLandscape && mHorSheetSize < mVertSheetSize)
            std::swap(mHorSheetSize, mVertSheetSize);
    }
    mDoubleSided = flag(kImpStr_DoubleSided);
    mMarginLeft = ReadReal(cab, kImpStr_MarginLeft, -L, L);
    mMarginRight = ReadReal(cab, kImpStr_MarginRight, -L, L);
    mMarginTop = ReadReal(cab, kImpStr_MarginTop, -L, L);
    mMarginBottom = ReadReal(cab, kImpStr_MarginBottom, -L, L);
    mHorScaling = ReadReal(cab, kImpStr_HorScaling, 0, L) / 100;
    mVertScaling = ReadReal(cab, kImpStr_VertScaling, 0, L) / 100;
    // Autosized media is made to the pages at their scaling: there is no
    // media size to fit them to (the dialog turns "fit" off with autosize).
    if (!flag(kImpStrDlg_ScaleIsActive) && !flag(kImpStrDlg_AutoSizeMedia))
        mHorScaling = mVertScaling = 0.0;
    mBleed = ReadReal(cab, kImpStr_Bleed, 0, L);
    if (!flag(kImpStrDlg_AddBleed))
        mBleed = 0;
    mHorGutter = ReadReal(cab, kImpStr_HorGutter, 0, L);
    mVertGutter = ReadReal(cab, kImpStr_VertGutter, 0, L);
    mPageOrder = ReadInteger(cab, kImpStr_PageOrder, kOrderSequential, kOrderWorkAndTurn);
    mAddCropMarks = flag(kImpStr_AddCropMarks);
    mAddRegMarks = flag(kImpStr_AddRegMarks);
    mDrawInnerMarks = flag(kImpStr_DrawInnerMarks);
    mAddDescription = flag(kImpStr_AddDescription);
    mSheetsPerFold = ReadInteger(cab, kImpStr_SheetsPerFold, 0, kMostSheetsPerFold);
    if (flag(kImpStrDlg_SaddleStiched))
        mSheetsPerFold = 0;
    mCreep = ReadReal(cab, kImpStr_Creep, -L, L);
    mAutoSizeMedia = flag(kImpStrDlg_AutoSizeMedia);
    if (mAutoSizeMedia)
        mHorSheetSize = mVertSheetSize = 0;
    mAddMissingPages = flag(kImpStr_AddMissingPages);
    mCenterContent = flag(kImpStr_CenterContent);
    mDoubleSideOrder = ReadInteger(cab, kImpStr_DoubleSideOrder, kSidesInterleaved, kSidesFrontsThenBacksReversed);
    mScaleLargePages = flag(kImpStrDlg_ScaleLargePages);
    mFlipBacks = flag(kImpStr_FlipBacks);

    PrintMarkOptions marks;
    // 2 draws none of the kind (no dialog choice gives it).
    marks.cropMarksType = ReadInteger(cab, kImpStrDlg_CropMarksType, 0, 2);
    marks.regMarksType = ReadInteger(cab, kImpStrDlg_RegMarksType, 0, 2);
    marks.drawInnerMarks = mDrawInnerMarks;
    marks.addCropMarks = mAddCropMarks;
    marks.addRegMarks = mAddRegMarks;
    marks.addDescription = mAddDescription;
    mPrintMarks->SetOptions(marks);
    return 0;
}

namespace UUnitsUtils {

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

uint32_t GetUnits() { return UnitsForPreference(COrvindalePrefs().IMPGetUnits()); }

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
