#include "ImpositionKeys.h"

#include <cstring>
#include <map>
#include <mutex>

#include "Libraries/Corvale/Utilities/LengthUnits.h"
#include "UImpositionData.h"

namespace {

// Each key with the value the engine takes when it is absent and, for a
// number, the values the dialog offers, which are all a run takes (lengths
// in points, scalings in percent). The dialog's creep and bleed boxes stop
// at a number in the unit they show, so in points their ends depend on it.
run::KeyTable MakeKeyTable(uint32_t units)
{
    using run::Key;
    constexpr double kSide = kLargestSheetSide;
    const auto points = [units](double shown) {
        return UUnitConverter::ConvertToPoints(UUnitConverter::EUnitType(units), shown);
    };
    return run::KeyTable{
        Key::Integer(kImpStr_ImposType, kImpNUp).Within(kImpNUp, kImp4UpBooklet),
        Key::Integer(kImpStr_HorCopies, 0).Within(1, kMostCopies),
        Key::Integer(kImpStr_VertCopies, 0).Within(1, kMostCopies),
        Key::Boolean(kImpStrDlg_SaddleStiched, true),
        Key::Integer(kImpStr_SheetsPerFold, 0).Within(0, kMostSheetsPerFold),
        Key::Double(kImpStr_HorGutter, 0).Within(0, kSide),
        Key::Double(kImpStr_VertGutter, 0).Within(0, kSide),
        // A little negative creep pulls the pages towards the fold.
        Key::Double(kImpStr_Creep, 0).Within(points(kLeastCreepShown), kSide),
        Key::Boolean(kImpStr_DoubleSided, false),
        Key::Integer(kImpStr_PageOrder, kOrderSequential).Within(kOrderSequential, kOrderWorkAndTurn),
        // 0: no sheet chosen (the sheet is sized to the content).
        Key::Double(kImpStr_HorSheetSize, 0).Within(0, kSide),
        Key::Double(kImpStr_VertSheetSize, 0).Within(0, kSide),
        // Only the dialog reads the sheet's name and the locked margins.
        Key::String(kImpStrDlg_SheetName),
        Key::Boolean(kImpStrDlg_AutoSizeMedia, false),
        // Absent, the engine applies no orientation rule; the dialog shows
        // "Auto Rotate".
        Key::Integer(kImpStr_Orientation, kOrientNone).Within(kOrientAuto, kOrientLandscape),
        Key::Boolean(kImpStrDlg_LockMargins, false),
        Key::Boolean(kImpStrDlg_ScaleIsActive, true),
        // Percent: absent, the engine fits the pages to the sheet.
        Key::Double(kImpStr_HorScaling, 0).Within(0, 10000000),
        Key::Double(kImpStr_VertScaling, 0).Within(0, 1000000),
        // A negative margin places the pages partly beyond the sheet.
        Key::Double(kImpStr_MarginLeft, 0).Within(-kSide, kSide),
        Key::Double(kImpStr_MarginRight, 0).Within(-kSide, kSide),
        Key::Double(kImpStr_MarginTop, 0).Within(-kSide, kSide),
        Key::Double(kImpStr_MarginBottom, 0).Within(-kSide, kSide),
        Key::Integer(kImpStrDlg_CropMarksType, 0).Within(0, 1),
        Key::Integer(kImpStrDlg_RegMarksType, 0).Within(0, 1),
        Key::Double(kImpStr_Bleed, 0).Within(0, points(kMostBleedShown)),
        Key::Boolean(kImpStr_AddCropMarks, false),
        Key::Boolean(kImpStr_AddRegMarks, false),
        Key::Boolean(kImpStr_DrawInnerMarks, false),
        Key::Boolean(kImpStr_AddDescription, false),
        Key::Boolean(kImpStrDlg_ScaleLargePages, false),
        Key::Boolean(kImpStrDlg_AddBleed, false),
        Key::Boolean(kImpStr_AddMissingPages, false),
        Key::Boolean(kImpStr_CenterContent, false),
        Key::Boolean(kImpStr_FlipBacks, false),
        Key::Integer(kImpStr_DoubleSideOrder, kSidesInterleaved).Within(kSidesInterleaved, kSidesFrontsThenBacksReversed),
    };
}

} // namespace

const run::KeyTable& ImpositionKeyTable(uint32_t units)
{
    static std::mutex guard;
    static std::map<uint32_t, run::KeyTable> tables;
    const std::lock_guard<std::mutex> lock(guard);
    auto found = tables.find(units);
    if (found == tables.end())
        found = tables.emplace(units, MakeKeyTable(units)).first;
    return found->second;
}

const run::KeyTable& ImpositionKeyTable() { return ImpositionKeyTable(UUnitsUtils::GetUnits()); }

// What the dialog shows for these keys when they are absent.
const ImpositionShown kDialogShowsOtherwise[10] = {
    {kImpStr_HorCopies, 2},
    {kImpStr_VertCopies, 2},
    {kImpStr_Orientation, kOrientAuto},
    {kImpStr_HorScaling, 100},
    {kImpStr_VertScaling, 100},
    {kImpStr_AddCropMarks, 1},
    {kImpStr_DrawInnerMarks, 1},
    {kImpStrDlg_ScaleLargePages, 1},
    {kImpStr_AddMissingPages, 1},
    {kImpStr_CenterContent, 1},
};

double ImpDefault(const char* key, ImpReader reader)
{
    if (reader == ImpReader::Dialog)
        for (const ImpositionShown& shown : kDialogShowsOtherwise)
            if (std::strcmp(shown.key, key) == 0)
                return shown.value;
    // Defaults are the same in every unit.
    const run::Key* entry = ImpositionKeyTable(UUnitConverter::kPoint).Find(key);
    return entry ? entry->number : 0;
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
