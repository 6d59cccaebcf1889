// The word-pick tool "VEDA_RectangleSelection": while a level dialog of the
// bookmark builder or of the contents is open, the user drags a rectangle
// (or clicks) on the page, and the first word it touches is handed to the
// open dialogs, which take their text criteria from it.
#pragma once

#include <cstdint>

#include "host/fixed.h"
#include "host/view_tools.h"

namespace host {
class Word;
class WordFinder;
} // namespace host

// What a level dialog offers to receive a picked word.
class CWordPickListener {
public:
    virtual void OnSelectWord(const host::WordFinder& wordFinder, const host::Word& word) = 0;

protected:
    ~CWordPickListener() = default;
};

// The picked rectangle: the dragged rectangle in page space, transformed by
// the page's display matrix once a word is handed on.
extern host::ASFixedRect selectedBox;
// The open level dialog of the bookmark builder, and that of the contents;
// each dialog sets its own while it is open and clears it when it closes.
extern CWordPickListener* lBookmarkAttributesDlg;
extern CWordPickListener* lSelLevelAtribDlg;

// Registers the tool with the viewer.
void InitializeRectangleSelectionTool();
// The tool's record, as registered.
host::AVTool RectangleSelectionTool();

host::ASAtom SelectionToolGetType(host::AVTool tool);
bool SelectionToolAdjustCursor(host::AVTool tool, host::AVPageView* pageView, host::AVDevCoord x, host::AVDevCoord y);
// The pick. Answers false when no document is active.
bool SelectionToolDoClick(host::AVTool tool, host::AVPageView* pageView, host::AVDevCoord x, host::AVDevCoord y,
                          int16_t flags, int16_t clickCount);
