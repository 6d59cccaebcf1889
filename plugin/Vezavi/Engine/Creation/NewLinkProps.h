// The look of a link just made from page text and the view of its action,
// from the link settings cabinet (the action itself is
// CLinkProps::SetLinkAction's). Each key that is absent leaves that property as
// it is; -1 means "no change" for the integer keys.
#pragma once

#include "Libraries/Pdf/Pdf/CPDFAction.h"
#include "Libraries/Pdf/Pdf/CPDFLinkAnnot.h"
#include "host/cabinet.h"
#include "host/pd.h"

class NewLinkProps {
public:
    // Size, highlight, border width and style, colour and lock. Always true.
    static bool SetLinkProps(CPDFLinkAnnot& link, const host::ASCab& settings);
    // Sets the destination view of an action being built from
    // "kPILLinkZoomType" and "kPILPLinkZoom": 0 inherit, 1 zoom in percent,
    // 2 fit width, 3 fit height, 4 fit page, 5 fit visible.
    static void SetActionView(CPDFAction& action, const host::ASCab& settings);
};
