// Changing existing links from a link-properties settings cabinet: their
// size, border, highlight, colour, lock and the view their go-to
// destinations open. A key left out of the cabinet, or stored as -1, leaves
// that property of each link as it is.
#pragma once

#include <vector>

#include "Libraries/Corvale/Run/KeyTable.h"
#include "host/annotations.h"
#include "host/cabinet.h"
#include "host/pd.h"
#include "Vezavi/Engine/Shared/LinkPropertyKeys.h"

class CPDFLinkAnnot;
class PageWordSource;

// Keys of the link-properties cabinet besides those of LinkPropertyKeys.h.
inline constexpr const char* kPILMagnifFrom = "kPILMagnifFrom";   // views to change: 0 all, 1..5 as kPILMagnifTo
inline constexpr const char* kPILMagnifTo = "kPILMagnifTo";       // 1 Fit Page, 2 Actual Size, 3 Fit Width, 4 Fit Visible, 5 Inherit Zoom
inline constexpr const char* kPILStyleColorValue0 = "kPILStyleColorValue0"; // 0..255
inline constexpr const char* kPILStyleColorValue1 = "kPILStyleColorValue1";
inline constexpr const char* kPILStyleColorValue2 = "kPILStyleColorValue2";
inline constexpr const char* kPILStyleColorValue3 = "kPILStyleColorValue3";

// The keys SetLinkPropsInDoc reads, with their kinds and defaults.
const run::KeyTable& LinkPropsKeys();

class CLinkProps {
public:
    // The selected links ("kPILPagesSelection": `selectedLinks`, the link
    // tool's selection the caller took from the window) or the links of the
    // chosen pages ("kPILPagesRange", else "kPILPagesDefined"). False for a
    // null document; otherwise the answer of the last page or link handled.
    static bool SetLinkPropsInDoc(const host::PDDoc& doc, const host::ASCab& settings,
                                  const std::vector<host::PDAnnot>& selectedLinks = {});
    // Every link of one page; true when the page has a link.
    static bool SetLinkPropsOnPage(const host::PDDoc& doc, long pageIndex, const host::ASCab& settings);
    // One link; the link keeps its action unless "kPILMagnifTo" asks for
    // another view of its destination.
    static bool SetLinkProps(CPDFLinkAnnot& link, const host::ASCab& settings);
    // Gives the link a new action built from the link-action keys (kinds as
    // LinkPropertyKeys.h says); the link keeps its action when none can be
    // built (a key the kind needs is missing, an empty address, no further
    // occurrence of the keyword). The next occurrence is looked for after
    // the word "kPILFromOffset" of page "kPIL_From_Page", wrapping round the
    // document; `words` (optional) reads pages from a run's word finder.
    // Always true.
    static bool SetLinkAction(const host::PDDoc& doc, const host::PDAnnot& link, const host::ASCab& settings,
                              const PageWordSource* words = nullptr);
};
