// The link tool "VEDA:AnnotTool": while it is active every link and form
// field of the visible pages is framed, the link under the pointer shows
// its handles and a hint of where it leads, and the mouse selects, moves and
// resizes links.
//
// Modifier keys of a press:
// - Shift (host::ModifierShift) extends: the pressed link is added to the
//   selection, and a press inside one of several selected links moves them
//   all together; a rubber band adds the links it touches.
// - Ctrl (host::ModifierControl) toggles: a press on a selected link takes
//   it out of the selection, on another link adds it.
// Without a modifier a press selects the pressed link alone (and drags it),
// and a press beside every link starts a new selection with a rubber band.
#pragma once

#include "Libraries/Corvale/Acrobat/CAcroTool.h"
#include "Libraries/Pdf/Pdf/CPDFAnnot.h"
#include "Vezavi/Ui/Tool/CAnnotSelection.h"
#include "host/fixed.h"

class CAnnotTool : public CAcroTool {
public:
    static constexpr short kModifierExtend = 0x1;
    static constexpr short kModifierToggle = 0x2;

    CAnnotTool();
    ~CAnnotTool() override;
    void Initialize();

    void Activate(unsigned char persistent) override;
    void Deactivate() override;
    bool ComputeEnabled(void* clientData) override;
    bool DoClick(AVPageViewObj* pageView, long x, long y, short flags, short clickCount) override;
    bool DoRightClick(AVPageViewObj* pageView, long x, long y, short flags, short clickCount) override;
    bool DoKeyDown(unsigned short key, short flags) override;
    bool AdjustCursor(AVPageViewObj* pageView, long x, long y) override;
    bool IsPersistent() override { return true; }

    bool IsActive() const { return mActive; }

    // The handle of a device point against a device rectangle: -1 outside,
    // 0 inside away from the handles, 1 to 4 the corners (top-left,
    // top-right, bottom-right, bottom-left), 5 to 8 the middles of the top,
    // right, bottom and left edges.
    static long GetAnnotCornerHit(long x, long y, const host::AVDevRect* rect);
    // Whether the annotation's device rectangle touches `rect`.
    static bool IsAnnotInRect(AVPageViewObj* pageView, const host::PDAnnot& annot, const host::AVDevRect& rect);
    // Adds every selectable annotation of the page touching `rect`.
    static bool SelectAnnotsInRect(const host::PDPage& page, AVBaseDocument* doc, const host::AVDevRect& rect);
    // Moves all selected links with the mouse; false when the press lay in
    // none of them or one is no longer a link.
    static bool DragAnnots(AVPageViewObj* pageView, long x, long y);

    // Feedback.
    static void AVPageViewDrawAnnotProc(host::AVPageView* pageView, const host::AVDevRect* update, void* clientData);
    static void DrawDragBoxes(AVPageViewObj* pageView, host::AVDevRect rect, unsigned short draw);
    static int GetCornerCursor(long code);
    // The text of a link's hint.
    static std::string AnnotHintText(const CPDFAnnot& link);
    static void ShowAnnotHint(AVPageViewObj* pageView, const CPDFAnnot& link);
    static void HideAnnotHint();

    // Notifications while active.
    static void PageViewDidChange(host::AVPageView* pageView, int16_t how, void* clientData);
    static void AVDocDidDeactivate(host::AVDoc* doc, void* clientData);

    // The link under the pointer, owned by the tool; null when none.
    static CPDFAnnot* smHoverAnnot;

private:
    static void EndHover(AVPageViewObj* pageView);
    static void DropHover();

    bool mActive = false;
};
