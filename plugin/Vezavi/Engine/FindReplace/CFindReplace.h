// Finding and rewriting the destinations of actions: the tests that decide
// whether an action is of the kind searched for and matches the search text,
// the replacement of text in a destination (file, web address, page number,
// named destination) and the conversion of a destination to another kind
// (file to web link, relative web link to file, page to named destination
// and back), over the whole document. Finding the next match in the viewer
// and showing it is CFindNext's (Vezavi/Ui/FindReplace/FindNext.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/Corvale/Run/RunResult.h"
#include "host/actions.h"
#include "host/annotations.h"
#include "host/cabinet.h"
#include "host/outlines.h"
#include "host/pd.h"

// Keys of the find settings cabinet.
inline constexpr const char* kPILFindType = "kPILFindType";
inline constexpr const char* kPILConvTo = "kPILConvTo";
inline constexpr const char* kPILFindAll = "kPILFindAll";
inline constexpr const char* kPILFindBmks = "kPILFindBmks";
inline constexpr const char* kPILFindLinks = "kPILFindLinks";
inline constexpr const char* kPILFindFields = "kPILFindFields";
inline constexpr const char* kPILStrFind = "kPILStrFind";
inline constexpr const char* kPILStrRepl = "kPILStrRepl";
inline constexpr const char* kPILMatchCase = "kPILMatchCase";
inline constexpr const char* kPILMatchAll = "kPILMatchAll";
inline constexpr const char* kPILFindBad = "kPILFindBad";
inline constexpr const char* kPILFindStr = "kPILFindStr";
inline constexpr const char* kPILSearchDir = "kPILSearchDir";

// "kPILFindType" 0: the files that actions open.
inline constexpr int32_t kFindExternalFile = 0;

// "kPILFindType" 1: web addresses (and form submission targets).
inline constexpr int32_t kFindWebAddress = 1;

// "kPILFindType" 2: go-to actions to a page.
inline constexpr int32_t kFindPageNumber = 2;

// "kPILFindType" 3: named destinations.
inline constexpr int32_t kFindNamedDestination = 3;

class CFindReplace {
public:
    // The settings as the window saves them: a search text given without
    // "kPILFindStr" (as a batch command's parameters may be) is searched
    // for, as the window's search line always is unless it finds all of a
    // kind; an explicit "kPILFindStr" stays as given.
    static std::unique_ptr<host::ASCab> AsTheWindowSaves(const host::ASCab& settings);
    // The kind test: the action is of the kind "kPILFindType" asks for.
    static bool IsLookingForThisActionType(const host::PDAction& action, const host::ASCab& settings);
    // The match test: every action, dead actions, or the destination text
    // compared with the search text.
    static bool ActionMatchSearch(const host::PDAction& action, const host::PDDoc& doc, const host::ASCab& settings);
    // The annotation test: a link or field searched for, whose action is of
    // the kind (or, looking for dead links, that has no valid action).
    static bool IsLookingForThisAnnotType(const host::PDAnnot& annot, const host::PDDoc& doc,
                                          const host::ASCab& settings);
    // The next matching bookmark after `start` (none: from the top), or
    // with "kPILSearchDir" the last one before it (none without a start).
    // The null bookmark when there is none.
    static host::PDBookmark FindNextBookmark(const host::PDDoc& doc, const host::PDBookmark& start,
                                             const host::ASCab& settings);
    // The text an action's destination is searched by (empty: no text).
    static std::string DestinationText(const host::PDAction& action, const host::PDDoc& doc, int32_t kind);

    // One action; true when `action` now holds a new action to store.
    static bool ChangeAction(const host::ASCab& settings, host::PDAction& action, const host::PDDoc& doc);
    // The bookmarks below `parent`, parents before children, adding to the
    // two counts (with `showProgress`, the number visited is the progress
    // value).
    static void BrowseBmkChildsToChangeAction(const host::PDDoc& doc, const host::PDBookmark& parent,
                                              const host::ASCab& settings, int& changed, int& failed,
                                              bool showProgress = false);
    // Every bookmark of `doc` (null: the front document), with progress,
    // adding to the two counts.
    static void ChangeBookmarkActionCommand(const host::ASCab& settings, const host::PDDoc& doc, int& changed,
                                            int& failed);
    // The links and form fields of one page, adding to the two counts.
    static void ChangeAnnotActionCommandOnPage(const host::PDDoc& doc, long pageIndex, const host::ASCab& settings,
                                               int& changed, int& failed);
    // One run over the whole document with progress: its bookmarks (when
    // asked), then its links and fields page by page; a cancel stops before
    // the next page, keeping what was changed. (The last found bookmark and
    // the selected links are changed by CFindNext::ChangeSelectionCommand.)
    // Answers the actions changed (count kChanged) and those whose change
    // failed (kFailed).
    static run::Result ChangeAnnotActionCommand(const host::PDDoc& doc, const host::ASCab& settings);

    // The names of the counts of a change run.
    static constexpr const char* kChanged = "changed";
    static constexpr const char* kFailed = "failed";
};
