// The keys of the imposition settings cabinet: what the imposition dialog
// writes, keeps as its last-used settings and saves as a settings file, and
// what UImpositionData::LoadFromCab reads.
//
// Each key has two defaults, which differ on purpose: the value the engine
// takes when the key is absent (an empty cabinet is 0 columns and "fit to
// the sheet"), and the value the dialog shows for it (2 x 2 at 100 %, crop
// marks on). The key table holds the engine's; a table beside it the
// dialog's where they differ.
#pragma once

#include <cstdint>

#include "Libraries/Corvale/Run/KeyTable.h"
#include "host/cabinet.h"

inline constexpr const char* kImpStr_ImposType = "kImposType";
inline constexpr const char* kImpStr_HorCopies = "kHorCopies";
inline constexpr const char* kImpStr_VertCopies = "kVertCopies";
inline constexpr const char* kImpStr_HorSheetSize = "kHorSheetSize";
inline constexpr const char* kImpStr_VertSheetSize = "kVertSheetSize";
inline constexpr const char* kImpStr_Orientation = "kOrientation";
inline constexpr const char* kImpStr_DoubleSided = "kDoubleSided";
inline constexpr const char* kImpStr_MarginLeft = "kMarginLeft";
inline constexpr const char* kImpStr_MarginRight = "kMarginRight";
inline constexpr const char* kImpStr_MarginTop = "kMarginTop";
inline constexpr const char* kImpStr_MarginBottom = "kMarginBottom";
inline constexpr const char* kImpStr_HorScaling = "kHorScaling";
inline constexpr const char* kImpStr_VertScaling = "kVertScaling";
inline constexpr const char* kImpStrDlg_ScaleIsActive = "kScaleIsActive";
inline constexpr const char* kImpStr_Bleed = "kBleed";
inline constexpr const char* kImpStrDlg_AddBleed = "kAddBleed";
inline constexpr const char* kImpStr_HorGutter = "kHorGutter";
inline constexpr const char* kImpStr_VertGutter = "kVertGutter";
inline constexpr const char* kImpStr_PageOrder = "kPageOrder";
inline constexpr const char* kImpStr_AddCropMarks = "kAddCropMarks";
inline constexpr const char* kImpStr_AddRegMarks = "kAddRegMarks";
inline constexpr const char* kImpStr_DrawInnerMarks = "kDrawInnerMarks";
inline constexpr const char* kImpStr_AddDescription = "kAddDescription";
inline constexpr const char* kImpStr_SheetsPerFold = "kSheetsPerFold";
inline constexpr const char* kImpStrDlg_SaddleStiched = "kSaddleStiched";
inline constexpr const char* kImpStr_Creep = "kCreep";
inline constexpr const char* kImpStrDlg_AutoSizeMedia = "kAutoSizeMedia";
inline constexpr const char* kImpStr_AddMissingPages = "kAddMissingPages";
inline constexpr const char* kImpStr_CenterContent = "kCenterContent";
inline constexpr const char* kImpStr_DoubleSideOrder = "kDoubleSideOrder";
inline constexpr const char* kImpStrDlg_ScaleLargePages = "kScaleLargePages";
inline constexpr const char* kImpStr_FlipBacks = "kFlipBacks";
inline constexpr const char* kImpStrDlg_CropMarksType = "kCropMarksType";
inline constexpr const char* kImpStrDlg_RegMarksType = "kRegMarksType";
inline constexpr const char* kImpStrDlg_SheetName = "kSheetName";
inline constexpr const char* kImpStrDlg_LockMargins = "kLockMargins";

// Layouts (kImposType), page orders (kPageOrder), orientations and the
// order of the sides of a double-sided run.
enum EImposType : int { kImpNUp = 0, kImpStepAndRepeat = 1, kImp2UpBooklet = 2, kImp4UpBooklet = 3 };
enum EPageOrder : int { kOrderSequential = 0, kOrderCutStacks = 1, kOrderSheetwise = 2, kOrderWorkAndTurn = 3 };
enum EOrientation : int { kOrientAuto = 0, kOrientPortrait = 1, kOrientLandscape = 2, kOrientNone = 3 };
enum EDoubleSideOrder : int { kSidesInterleaved = 0, kSidesFrontsThenBacks = 1, kSidesFrontsThenBacksReversed = 2 };

// The largest sheet side a PDF viewer is expected to show (200 inches), in
// points; columns and rows a sheet may have; sheets nested in one fold.
inline constexpr double kLargestSheetSide = 14400;
inline constexpr int kMostCopies = 1000;
inline constexpr int kMostSheetsPerFold = 100;
// The least creep and the most bleed, in the imposition unit of the
// preferences (the unit the dialog shows): -2 in is -144 pt, 99.99 mm is
// 283.43 pt. The dialog's boxes stop there and a run takes the same.
inline constexpr double kLeastCreepShown = -2;
inline constexpr double kMostBleedShown = 99.99;

// Every key, in the order the dialog reads and writes them, with its kind,
// the value the engine takes when it is absent and, for a number, the range
// a given value must lie in (the dialog's boxes offer that range, and a
// value outside it refuses the run): for the imposition unit `units` (a
// unit code of UUnitConverter), or for the unit of the preferences.
const run::KeyTable& ImpositionKeyTable(uint32_t units);
const run::KeyTable& ImpositionKeyTable();

// The keys whose absent value the dialog shows otherwise (2 x 2 at 100 %,
// crop and inner marks on, …).
struct ImpositionShown {
    const char* key;
    double value;
};
extern const ImpositionShown kDialogShowsOtherwise[10];

// Who reads a key, and so which default it takes when the key is absent.
enum class ImpReader { Engine, Dialog };

// The default of `key` for that reader (0 for a key not in the table).
double ImpDefault(const char* key, ImpReader reader);
// Reads a key with that reader's default.
int ImpInteger(const host::ASCab& cabinet, const char* key, ImpReader reader);
bool ImpBoolean(const host::ASCab& cabinet, const char* key, ImpReader reader);
double ImpReal(const host::ASCab& cabinet, const char* key, ImpReader reader);
