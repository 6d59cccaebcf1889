// Finding in the viewer: the next (previous) matching link or field of the
// front document, made the link selection and shown; the dead links of
// the page shown; the next matching bookmark, selected in the bookmarks
// pane and blinked; and the change of what was found (the last found
// bookmark and the selected links). The tests of what matches and the
// changes themselves are CFindReplace's (Engine/FindReplace/CFindReplace.h).
#pragma once

#include <cstdint>
#include <vector>

#include "Libraries/Corvale/Run/RunResult.h"
#include "host/annotations.h"
#include "host/cabinet.h"
#include "host/outlines.h"
#include "host/pd.h"
#include "host/view_documents.h"

class CPDFAnnot;

class CFindNext {
public:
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
    // Changes the last found bookmark (when it is of the front document and
    // still matches) and the selected links that match; answers the counts
    // CFindReplace::ChangeAnnotActionCommand answers.
    static run::Result ChangeSelectionCommand(const host::ASCab& settings);
};
