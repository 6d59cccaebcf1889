// The header and footer band tools "VEDA_HeaderSelection" and
// "VEDA_FooterSelection": the user drags the height of the header band or
// of the footer band on a page; the band is kept below and the listener
// (the newest Export/Import Links dialog) is told to read it.
#pragma once

#include "host/fixed.h"
#include "host/view_tools.h"

// The media box of the page last clicked with the header tool, and the
// bands last dragged (page space). Header band: bottom is the band's edge.
// Footer band: top is the band's edge.
extern host::ASFixedRect mediaBox;
extern host::ASFixedRect headerBox;
extern host::ASFixedRect footerBox;

// Who is told of a dragged band.
class BandListener {
public:
    // The header (or footer) band was dragged; `keepTool` false when the
    // band is final.
    virtual void BandDragged(bool header, bool keepTool) = 0;

protected:
    ~BandListener() = default;
};
// The band tools tell `listener` from now on (the newest dialog);
// ForgetBandListener, called as a listener goes away, stops them telling it.
void SetBandListener(BandListener* listener);
void ForgetBandListener(const BandListener* listener);
// The listener told now; null when there is none.
BandListener* CurrentBandListener();

void InitializeHeaderSelectionTool();
void InitializeFooterSelectionTool();
host::AVTool HeaderSelectionTool();
host::AVTool FooterSelectionTool();
