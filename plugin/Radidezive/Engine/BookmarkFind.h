// Finds the bookmarks whose titles match a search text and deletes them,
// changes them after a template bookmark, or only reports that some match.
// The template travels in the cabinet inside a scratch PDF ("mfindPDF"),
// its object number under "mItem" + "mcosID".
#pragma once

#include "Libraries/Corvale/Run/Job.h"
#include "host/cabinet.h"
#include "host/outlines.h"
#include "host/pd.h"

inline constexpr const char* kPIFindPDF = "mfindPDF";
inline constexpr const char* kPICaseSensitive = "mcaseSensitive";
inline constexpr const char* kPIComplete = "mcomplete";
inline constexpr const char* kPIState = "mstate";
inline constexpr const char* kPIReplaceName = "mreplaceName";
inline constexpr const char* kPIReplaceWholeName = "mreplaceWholeName";
inline constexpr const char* kPIReplaceStyle = "mreplaceStyle";
inline constexpr const char* kPIReplaceColor = "mreplaceColor";
inline constexpr const char* kPIReplaceAction = "mreplaceAction";

enum FindState { kFindDelete = 0, kFindReplace = 1 };

// Stores `templateDoc` as the template document and the object number that
// `templateBookmark` (a top-level bookmark of it; the first one when null)
// has in the stored copy: a stored document is written anew, so numbers may
// change. False when there is no such bookmark or it cannot be stored.
bool PutFindTemplate(host::ASCabinet cabinet, const host::PDDoc& templateDoc,
                     const host::PDBookmark& templateBookmark = {});

// The keys "FindBookmarkCmd" reads, each with a value of the kind it is
// read as (host::CommandParamKeysProp).
void PutFindKeys(host::ASCab& keys);

// True when at least one bookmark matched; `matched` (when given) tells how
// many were deleted or changed (a deleted bookmark's children are not
// counted). A replacement without a template document or a valid template
// bookmark is false and leaves the outline untouched; deleting and
// reporting need no template. The bookmarks are looked at first, then the
// ones to delete are taken out of the outline, each with its progress on
// `job` (when given); a stop it hears until then ends the call with the
// outline as it was (and the document unmarked when it was) and false.
// Destroying what was taken out, and changing bookmarks after the
// template, cannot be stopped part way: the progress says so.
bool FindReplaceAPIBookmark(host::ASCabinet cabinet, const host::PDDoc& doc, int* matched = nullptr,
                            run::Job* job = nullptr);
