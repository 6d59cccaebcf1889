// Work on links: copying the link selection to the link clipboard and
// pasting it on a page, aligning the selected links, and the text and
// web-address helpers of destinations.
#pragma once

#include "Libraries/Pdf/Pdf/CPDFAction.h"
#include "MAC/CString.h"
#include "host/pd.h"

class CLinkStuff {
public:
    // Alignment modes, as directions on screen.
    enum AlignMode : long {
        kAlignLeft = 0,
        kAlignRight = 1,
        kAlignCenterHorizontal = 2,
        kAlignTop = 3,
        kAlignBottom = 4,
        kAlignCenterVertical = 5,
    };

    // Replaces the clipboard with copies of the links of a link selection
    // (a CAnnotSelection); a null or empty selection empties it.
    static void CopyAnnots(void* selection);
    // Pastes every clipboard item on page `page` (0-based) of `doc`, each
    // centred where its original was, and makes the pasted links the link
    // selection of the document's window. False when the page does not
    // exist (nothing changes) or a host error ended the paste.
    static bool PasteAnnots(const host::PDDoc& doc, long page);

    // Lines up the front document's selected links (at least two) in the
    // on-screen direction `mode`; they are moved, never resized.
    static void AlignSelectedAnnots(long mode);
    // The page-space mode that acts as `mode` on screen on a page turned by
    // `rotation` degrees.
    static long ChangeAlignTypeToMatchPageRotation(long mode, short rotation);

    // Replaces `find` in `source` (every occurrence, or the whole text with
    // `complete`), ignoring case unless `matchCase`; true when something was
    // replaced, `result` then holding the new text.
    static bool ReplaceStringInString(CString source, CString find, CString replace, unsigned short matchCase,
                                      unsigned short complete, CString& result);
    // A web address that names no scheme of its own (see LinkUtilities.h).
    static bool WebLinkIsRelative(CString url);
    // Prefixes the relative address of a web or submit action with `base`.
    static bool AppendURLToURLAction(const host::PDDoc& doc, CPDFAction* action, const char* base);
};
