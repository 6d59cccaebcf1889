#include "UImpositionData.h"

#include <utility>

#include "Libraries/Corvale/Utilities/LengthUnits.h"
#include "Services/COrvindalePrefs.h"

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

int UImpositionData::LoadFromCab(const host::ASCab& cab)
{
    mImposType = cab.getInteger(kImpStr_ImposType, 0);
    mHorCopies = cab.getInteger(kImpStr_HorCopies, 0);
    mVertCopies = cab.getInteger(kImpStr_VertCopies, 0);
    mHorSheetSize = cab.getDouble(kImpStr_HorSheetSize, 0.0);
    mVertSheetSize = cab.getDouble(kImpStr_VertSheetSize, 0.0);
    mOrientation = cab.getInteger(kImpStr_Orientation, kOrientNone);
    if (mHorSheetSize > 0 && mVertSheetSize > 0) {
        if (mOrientation == kOrientPortrait && mHorSheetSize > mVertSheetSize)
            std::swap(mHorSheetSize, mVertSheetSize);
        if (mOrientation == kOrientLandscape && mHorSheetSize < mVertSheetSize)
            std::swap(mHorSheetSize, mVertSheetSize);
    }
    mDoubleSided = cab.getBoolean(kImpStr_DoubleSided, false);
    mMarginLeft = cab.getDouble(kImpStr_MarginLeft, 0.0);
    mMarginRight = cab.getDouble(kImpStr_MarginRight, 0.0);
    mMarginTop = cab.getDouble(kImpStr_MarginTop, 0.0);
    mMarginBottom = cab.getDouble(kImpStr_MarginBottom, 0.0);
    mHorScaling = cab.getDouble(kImpStr_HorScaling, 0.0) / 100;
    mVertScaling = cab.getDouble(kImpStr_VertScaling, 0.0) / 100;
    // Autosized media is made to the pages at their scaling: there is no
    // media size to fit them to (the dialog turns "fit" off with autosize).
    if (!cab.getBoolean(kImpStrDlg_ScaleIsActive, true) && !cab.getBoolean(kImpStrDlg_AutoSizeMedia, false))
        mHorScaling = mVertScaling = 0.0;
    mBleed = cab.getDouble(kImpStr_Bleed, 0.0);
    if (!cab.getBoolean(kImpStrDlg_AddBleed, false))
        mBleed = 0;
    mHorGutter = cab.getDouble(kImpStr_HorGutter, 0.0);
    mVertGutter = cab.getDouble(kImpStr_VertGutter, 0.0);
    mPageOrder = cab.getInteger(kImpStr_PageOrder, 0);
    mAddCropMarks = cab.getBoolean(kImpStr_AddCropMarks, false);
    mAddRegMarks = cab.getBoolean(kImpStr_AddRegMarks, false);
    mDrawInnerMarks = cab.getBoolean(kImpStr_DrawInnerMarks, false);
    mAddDescription = cab.getBoolean(kImpStr_AddDescription, false);
    mSheetsPerFold = cab.getInteger(kImpStr_SheetsPerFold, 0);
    if (cab.getBoolean(kImpStrDlg_SaddleStiched, true))
        mSheetsPerFold = 0;
    mCreep = cab.getDouble(kImpStr_Creep, 0.0);
    mAutoSizeMedia = cab.getBoolean(kImpStrDlg_AutoSizeMedia, false);
    if (mAutoSizeMedia)
        mHorSheetSize = mVertSheetSize = 0;
    mAddMissingPages = cab.getBoolean(kImpStr_AddMissingPages, false);
    mCenterContent = cab.getBoolean(kImpStr_CenterContent, false);
    mDoubleSideOrder = cab.getInteger(kImpStr_DoubleSideOrder, 0);
    mScaleLargePages = cab.getBoolean(kImpStrDlg_ScaleLargePages, false);
    mFlipBacks = cab.getBoolean(kImpStr_FlipBacks, false);

    PrintMarkOptions marks;
    marks.cropMarksType = cab.getInteger(kImpStrDlg_CropMarksType, 0);
    marks.regMarksType = cab.getInteger(kImpStrDlg_RegMarksType, 0);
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
