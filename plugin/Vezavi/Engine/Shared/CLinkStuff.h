// Work on links: copying the link selection to the link clipboard and
// pasting it on a page, aligning the selected links, and the text and
// web-address helpers of destinations.
#pragma once

#include "Libraries/Pdf/Pdf/CPDFAction.h"
#include "Platform/CString.h"
#include "host/cabinet.h"
#include "host/cos.h"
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
    // Rewrites the view of an action's explicit destination: where it shows
    // its page as "kPILMagnifFrom" says (0 any view, 1 Fit Page, 2 Actual
    // Size, 3 Fit Width, 4 Fit Visible, 5 Inherit Zoom), it is made to show
    // it as "kPILMagnifTo" says (1 to 5; 0 changes nothing). `rect` and
    // `zoom` (16.16, 1.0 = 100%) give the position and zoom a view needs
    // when the old destination has none. True when the destination was
    // rewritten; false, nothing changed, otherwise (also on a host error).
    static bool ChangeZoomInThisActionCos(CPDFAction* action, host::ASFixedRect rect, long zoom,
                                          const host::ASCab* settings);
    // A number object as 16.16 fixed (an integer n as n << 16).
    static bool GetFixedOrIntegerValueIntoFixed(const host::CosObj& value, long* out);

    // Prefixes the relative address of a web or submit action with `base`.
    static bool AppendURLToURLAction(const host::PDDoc& doc, CPDFAction* action, const char* base);
};
