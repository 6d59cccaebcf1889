#include "ImpositionKeys.h"

#include <cstring>

// Each key with the value the engine takes when it is absent.
const run::KeyTable& ImpositionKeyTable()
{
    static const run::KeyTable table{
        run::Key::Integer(kImpStr_ImposType, kImpNUp),
        run::Key::Integer(kImpStr_HorCopies, 0),
        run::Key::Integer(kImpStr_VertCopies, 0),
        run::Key::Boolean(kImpStrDlg_SaddleStiched, true),
        run::Key::Integer(kImpStr_SheetsPerFold, 0),
        run::Key::Double(kImpStr_HorGutter, 0),
        run::Key::Double(kImpStr_VertGutter, 0),
        run::Key::Double(kImpStr_Creep, 0),
        run::Key::Boolean(kImpStr_DoubleSided, false),
        run::Key::Integer(kImpStr_PageOrder, kOrderSequential),
        run::Key::Double(kImpStr_HorSheetSize, 0),
        run::Key::Double(kImpStr_VertSheetSize, 0),
        // Only the dialog reads the sheet's name and the locked margins.
        run::Key::String(kImpStrDlg_SheetName),
        run::Key::Boolean(kImpStrDlg_AutoSizeMedia, false),
        // Absent, the engine applies no orientation rule; the dialog shows
        // "Auto Rotate".
        run::Key::Integer(kImpStr_Orientation, kOrientNone),
        run::Key::Boolean(kImpStrDlg_LockMargins, false),
        run::Key::Boolean(kImpStrDlg_ScaleIsActive, true),
        // Percent: absent, the engine fits the pages to the sheet.
        run::Key::Double(kImpStr_HorScaling, 0),
        run::Key::Double(kImpStr_VertScaling, 0),
        run::Key::Double(kImpStr_MarginLeft, 0),
        run::Key::Double(kImpStr_MarginRight, 0),
        run::Key::Double(kImpStr_MarginTop, 0),
        run::Key::Double(kImpStr_MarginBottom, 0),
        run::Key::Integer(kImpStrDlg_CropMarksType, 0),
        run::Key::Integer(kImpStrDlg_RegMarksType, 0),
        run::Key::Double(kImpStr_Bleed, 0),
        run::Key::Boolean(kImpStr_AddCropMarks, false),
        run::Key::Boolean(kImpStr_AddRegMarks, false),
        run::Key::Boolean(kImpStr_DrawInnerMarks, false),
        run::Key::Boolean(kImpStr_AddDescription, false),
        run::Key::Boolean(kImpStrDlg_ScaleLargePages, false),
        run::Key::Boolean(kImpStrDlg_AddBleed, false),
        run::Key::Boolean(kImpStr_AddMissingPages, false),
        run::Key::Boolean(kImpStr_CenterContent, false),
        run::Key::Boolean(kImpStr_FlipBacks, false),
        run::Key::Integer(kImpStr_DoubleSideOrder, kSidesInterleaved),
    };
    return table;
}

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
    const run::Key* entry = ImpositionKeyTable().Find(key);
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
