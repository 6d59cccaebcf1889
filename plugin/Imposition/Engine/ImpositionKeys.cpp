#include "ImpositionKeys.h"

#include <cstring>

namespace {

using K = ImpKeyKind;

} // namespace

// key, kind, engine's default, dialog's default
const ImpositionKey kImpositionKeys[36] = {
    {kImpStr_ImposType, K::Integer, kImpNUp, kImpNUp},
    {kImpStr_HorCopies, K::Integer, 0, 2},
    {kImpStr_VertCopies, K::Integer, 0, 2},
    {kImpStrDlg_SaddleStiched, K::Boolean, 1, 1},
    {kImpStr_SheetsPerFold, K::Integer, 0, 0},
    {kImpStr_HorGutter, K::Real, 0, 0},
    {kImpStr_VertGutter, K::Real, 0, 0},
    {kImpStr_Creep, K::Real, 0, 0},
    {kImpStr_DoubleSided, K::Boolean, 0, 0},
    {kImpStr_PageOrder, K::Integer, kOrderSequential, kOrderSequential},
    {kImpStr_HorSheetSize, K::Real, 0, 0},
    {kImpStr_VertSheetSize, K::Real, 0, 0},
    // Only the dialog reads the sheet's name and the locked margins.
    {kImpStrDlg_SheetName, K::String, 0, 0},
    {kImpStrDlg_AutoSizeMedia, K::Boolean, 0, 0},
    // Absent, the engine applies no orientation rule; the dialog shows
    // "Auto Rotate".
    {kImpStr_Orientation, K::Integer, kOrientNone, kOrientAuto},
    {kImpStrDlg_LockMargins, K::Boolean, 0, 0},
    {kImpStrDlg_ScaleIsActive, K::Boolean, 1, 1},
    // Percent: absent, the engine fits the pages to the sheet.
    {kImpStr_HorScaling, K::Real, 0, 100},
    {kImpStr_VertScaling, K::Real, 0, 100},
    {kImpStr_MarginLeft, K::Real, 0, 0},
    {kImpStr_MarginRight, K::Real, 0, 0},
    {kImpStr_MarginTop, K::Real, 0, 0},
    {kImpStr_MarginBottom, K::Real, 0, 0},
    {kImpStrDlg_CropMarksType, K::Integer, 0, 0},
    {kImpStrDlg_RegMarksType, K::Integer, 0, 0},
    {kImpStr_Bleed, K::Real, 0, 0},
    {kImpStr_AddCropMarks, K::Boolean, 0, 1},
    {kImpStr_AddRegMarks, K::Boolean, 0, 0},
    {kImpStr_DrawInnerMarks, K::Boolean, 0, 1},
    {kImpStr_AddDescription, K::Boolean, 0, 0},
    {kImpStrDlg_ScaleLargePages, K::Boolean, 0, 1},
    {kImpStrDlg_AddBleed, K::Boolean, 0, 0},
    {kImpStr_AddMissingPages, K::Boolean, 0, 1},
    {kImpStr_CenterContent, K::Boolean, 0, 1},
    {kImpStr_FlipBacks, K::Boolean, 0, 0},
    {kImpStr_DoubleSideOrder, K::Integer, kSidesInterleaved, kSidesInterleaved},
};

double ImpDefault(const char* key, ImpReader reader)
{
    for (const ImpositionKey& entry : kImpositionKeys)
        if (std::strcmp(entry.key, key) == 0)
            return reader == ImpReader::Engine ? entry.absent : entry.shown;
    return 0;
}

int ImpInteger(const host::ASCab& cabinet, const char* key, ImpReader reader)
{
    return cabinet.getInteger(key, static_cast<int>(ImpDefault(key, reader)));
}

bool ImpBoolean(const host::ASCab& cabinet, const char* key, ImpReader reader)
{
    return cabinet.getBoolean(key, ImpDefault(key, reader) != 0);
}

double ImpReal(const host::ASCab& cabinet, const char* key, ImpReader reader)
{
    return cabinet.getDouble(key, ImpDefault(key, reader));
}
