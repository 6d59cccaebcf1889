// Operations on one bookmark, or on one bookmark and its subtree, shared by
// the tree-wide bookmark operations, the dialogs and the batch commands.
#pragma once

#include "Libraries/Corvale/Run/Job.h"
#include "host/cabinet.h"
#include "host/cos.h"
#include "host/outlines.h"
#include "host/pd.h"

// Keys read by setAppearance and setActions.
inline constexpr const char* kPropertiesBmkColor = "mPropertiesBmkColor";
inline constexpr const char* kAppearenceBold = "mAppearenceBold";
inline constexpr const char* kAppearenceItalic = "mAppearenceItalic";
inline constexpr const char* kActionIndex = "mActionIndex";
inline constexpr const char* kMagnificationIndex = "kMagnificationIndex";
inline constexpr const char* kMagnificationValue = "kMagnificationValue";

// Fit types by magnification index; 0 and 1 differ only in the zoom.
inline constexpr const char* FitTypeName[9] = {"XYZ", "XYZ", "FitH", "FitV", "Fit", "FitB", "FitR", "FitBH", "FitBV"};

// Colour (0x00BBGGRR; -1 leaves the colour as it is) and bold/italic style.
void setAppearance(const host::PDBookmark& bookmark, host::ASCabinet cabinet);
// Fit type, zoom and open-in window of a GoTo or GoToR action. The
// destination array is rebuilt with the operands its new fit type takes,
// keeping the page and the coordinates that carry over.
void setActions(const host::PDBookmark& bookmark, const host::PDDoc& doc, host::ASCabinet cabinet);
// The deepest level below the bookmark, counted from `depth`.
int NumOfLevels(const host::PDBookmark& bookmark, const host::PDDoc& doc, int depth);
// Closes (collapse non-zero) or opens the bookmark and its whole subtree.
void PDBookmarkTreeSetOpen(const host::PDBookmark& bookmark, unsigned short collapse);
// Deletes every bookmark of the document. The outline is walked first,
// with its progress on `job` (when given); a stop it hears then ends the
// call with the outline untouched and false.
bool DeleteAllBookmarks(const host::PDDoc& doc, run::Job* job = nullptr);
// Rebuilds the GoTo destinations of the bookmark and its subtree on the
// pages of `doc` with the same numbers.
void RepareAction(const host::PDBookmark& bookmark, const host::PDDoc& doc);
// Copies the chosen entries (/Title, /Dest, /A, /C, /F) of `source` onto
// `target`, which lives in `targetDoc`.
bool CopyBookmarkCosObj(const host::PDBookmark& source, const host::PDBookmark& target, const host::PDDoc& targetDoc,
                        bool title, bool dest, bool action, bool colour, bool style);
// Maps each page of `source` to the page of `target` with the same number,
// so that copied destinations keep their page numbers.
host::CosPageMap PagesByNumber(const host::PDDoc& source, const host::PDDoc& target);
// Whether the path names a regular file that can be read (never opens a
// device or a pipe).
bool FileExistsBk(const char* path);
