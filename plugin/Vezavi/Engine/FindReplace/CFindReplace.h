// Finding and rewriting the destinations of actions: the tests that decide
// whether an action is of the kind searched for and matches the search text,
// the replacement of text in a destination (file, web address, page number,
// named destination) and the conversion of a destination to another kind
// (file to web link, relative web link to file, page to named destination
// and back), over the whole document or over the link selection and the
// last found bookmark.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/actions.h"
#include "host/annotations.h"
#include "host/cabinet.h"
#include "host/outlines.h"
#include "host/pd.h"
#include "host/view_documents.h"

class CPDFAnnot;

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
    // The kind test: the action is of the kind "kPILFindType" asks for.
    static bool IsLookingForThisActionType(const host::PDAction& action, const host::ASCab& settings);
    // The match test: every action, dead actions, or the destination text
    // compared with the search text.
    static bool ActionMatchSearch(const host::PDAction& action, const host::PDDoc& doc, const host::ASCab& settings);
    // The annotation test: a link or field searched for, whose action is of
    // the kind (or, looking for dead links, that has no valid action).
    static bool IsLookingForThisAnnotType(const host::PDAnnot& annot, const host::PDDoc& doc,
                                          const host::ASCab& settings);
    // The next (previous) matching link or field of the front document from
    // `firstPage` to `lastPage`, after `start` when given; no wrap. With
    // `select` the hit becomes the link selection (which keeps it),
    // otherwise the caller owns it. Null when nothing matches.
    static CPDFAnnot* FindNextAnnot(const host::ASCab& settings, long firstPage, long lastPage, bool forward,
                                    const CPDFAnnot* start, bool display, bool select);
    // From the current page after its selected link; true when one was found.
    static bool FindNextAnnotCommand(const host::ASCab& settings, bool forward);
    // Shows every dead link of the current page.
    static void FindPageAnnotsCommand(const host::ASCab& settings);
    // One annotation: scrolled into view; several: the page fitted; then
    // their frames flash.
    static void DisplayAnnots(host::AVDoc* doc, long page, const std::vector<host::PDAnnot>& annots);
    // The next matching bookmark after `start` (none: from the top), or
    // with "kPILSearchDir" the last one before it (none without a start).
    // The null bookmark when there is none.
    static host::PDBookmark FindNextBookmark(const host::PDDoc& doc, const host::PDBookmark& start,
                                             const host::ASCab& settings);
    // The search from the last found bookmark, which the result replaces;
    // true when one was found. Downwards, after the last match the next
    // search starts at the top again.
    static bool FindNextBookmarkCommand(const host::ASCab& settings, const host::PDDoc& doc);
    // The bookmark the last bookmark search found (null when none).
    static host::PDBookmark smLastFoundBmk;
    // Shows a found bookmark: selected in the bookmarks pane of `viewer`,
    // then blinked (bold, its ancestors opened and italic) by an idle
    // procedure over six steps that end with every style as it was.
    static void DisplayBookmark(const host::PDBookmark& bookmark, host::AVDoc* viewer, uint16_t unused = 0);
    // The text an action's destination is searched by (empty: no text).
    static std::string DestinationText(const host::PDAction& action, const host::PDDoc& doc, int32_t kind);

    // One action; true when `action` now holds a new action to store.
    static bool ChangeAction(const host::ASCab& settings, host::PDAction& action, const host::PDDoc& doc);
    // The bookmarks below `parent`, parents before children, each counted
    // in sCount (made the progress value with `showProgress`).
    static void BrowseBmkChildsToChangeAction(const host::PDDoc& doc, const host::PDBookmark& parent,
                                              const host::ASCab& settings, bool showProgress = false);
    // Every bookmark of `doc` (null: the front document), with progress.
    static void ChangeBookmarkActionCommand(const host::ASCab& settings, const host::PDDoc& doc);
    // One run: the whole document with progress (`selection` 0; a cancel
    // stops before the next page, keeping what was changed), or the last
    // found bookmark and the selected links of the front document.
    // The links and form fields of one page, adding to the two counts.
    static void ChangeAnnotActionCommandOnPage(const host::PDDoc& doc, long pageIndex, const host::ASCab& settings,
                                               int& changed, int& failed);
    static void ChangeAnnotActionCommand(const host::PDDoc& doc, const host::ASCab& settings, uint16_t selection);

    // Actions changed and actions whose change failed in the last run.
    static int sCounterOK;
    static int sCounterFail;
    // Bookmarks visited by the bookmark rewriting.
    static int sCount;
};
