// Helpers the bookmark dialogs share: writing a page destination into a
// GoTo or GoToR action, a detached copy of a bookmark's destination and
// action for editing, per-level cabinet keys and the one-line summary of a
// level of the bookmark builder's criteria, and the custom entry of a colour
// picker.
#pragma once

#include "Platform/CString.h"
#include "Radidezive/Engine/APIBookmark.h"
#include "host/cabinet.h"
#include "host/cos.h"
#include "host/fixed.h"
#include "host/outlines.h"
#include "host/pd.h"

class QColor;
class QComboBox;
class QWidget;

class UDialogUtils {
public:
    // Replaces the action's /D with [page fit ...] as the fit type (0 to 8,
    // FitTypeName) takes its operands; a rectangle of four zeros gives null
    // coordinates. The page is the page object of `doc` (the action is a
    // GoTo of that document), or its number when `doc` has no such page. A
    // fit type outside 0 to 8 changes nothing.
    static void GoToPageOK(const host::PDDoc& doc, const host::CosObj& action, long page, long fitType, double zoom,
                           const host::ASFixedRect& rect);
    // The same for a GoToR: the page is written as an integer, and /F
    // becomes `fileSpec`.
    static void GoToPageOK(const host::PDDoc& doc, const host::CosObj& action, long page, long fitType, double zoom,
                           const host::ASFixedRect& rect, const host::CosObj& fileSpec);
    // A loose bookmark in the front document (or in a new scratch document,
    // `createdDoc` then set) holding copies of the item's /Dest and /A.
    // False, with `copy` null, when no document can be had or the copy
    // fails.
    static bool CopyBookmark(CItemObject* item, host::PDBookmark& copy, host::PDDoc& doc, bool& createdDoc,
                             bool& wasDirty);
    // `key` followed by the decimal level, in a buffer shared by all calls.
    static const char* GetKeyStr(const char* key, long level);
    // The summary of level `level` (1 to 5) of the builder settings.
    static void GetBuildBookmarkCaption(CString& caption, host::ASCabinet cabinet, long level);
    // For a colour picker combo box whose entry `index` was just chosen:
    // on "Custom..." asks for the colour (starting from the one kept) and
    // keeps it with its swatch on that entry; any other entry does nothing.
    static void AskCustomColour(QComboBox* box, int index, QWidget* parent);
    // The colour chosen in a colour picker combo box with "(none)", laid
    // out 0x00BBGGRR (the custom one included); -1 for "(none)".
    static int PickedColour(const QComboBox* box);
    // Fills `box` with the levels 1 to the depth of the document's outline
    // and answers that depth (0 for no document or an unreadable outline).
    static int FillLevelComboBox(QComboBox* box, const host::PDDoc& doc);
};
