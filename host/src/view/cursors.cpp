/*
 * Hands out cursor handles for standard and system cursor numbers and keeps the current cursor.
 * cursorOf makes one handle per number and returns the same pointer on every later call for that
 * number; standardCursor and systemCursor map numbers to Qt shapes through it. setCursor stores
 * the new current cursor, falling back to the arrow on null, and passes it to the presenter if one
 * is set.
 */
#include "host/view_cursors.h"

#include <deque>

namespace host {
namespace {

struct CursorShapeEntry {
    int number;
    Qt::CursorShape shape;
};

constexpr CursorShapeEntry kStandardCursors[] = {
    {cursors::Arrow, Qt::ArrowCursor},
    {cursors::OutsideSelection, Qt::ArrowCursor},
    {cursors::ResizeTopLeftBottomRight, Qt::SizeFDiagCursor},
    {cursors::ResizeTopRightBottomLeft, Qt::SizeBDiagCursor},
    {cursors::Move, Qt::SizeAllCursor},
    {cursors::ResizeHorizontal, Qt::SizeHorCursor},
    {cursors::ResizeVertical, Qt::SizeVerCursor},
    {cursors::Busy, Qt::WaitCursor},
};

struct CursorState {
    AVCursor current = nullptr;
    std::function<void(AVCursor)> presenter;
};

CursorState& state()
{
    static CursorState* instance = new CursorState;
    return *instance;
}

} // namespace

// One handle per number, made on first use.
const AVCursorRec* cursorOf(int number, Qt::CursorShape shape)
{
    // A deque keeps earlier elements in place on push_back, so returned pointers stay valid; the
    // shape given on a number's first call is the one kept.
    static auto* made = new std::deque<AVCursorRec>;
    for (const AVCursorRec& cursor : *made)
        if (cursor.number() == number)
            return &cursor;
    made->push_back(AVCursorRec(number, shape));
    return &made->back();
}

AVCursor standardCursor(int number)
{
    for (const auto& entry : kStandardCursors)
        if (entry.number == number)
            return cursorOf(entry.number, entry.shape);
    return nullptr;
}

AVCursor systemCursor(int resourceId)
{
    // System cursors live apart from the standard numbers: the watch is
    // resource 4, which is no standard cursor number.
    if (resourceId == cursors::SystemWatch)
        return cursorOf(-cursors::SystemWatch, Qt::WaitCursor);
    return nullptr;
}

AVCursor currentCursor()
{
    if (!state().current)
        state().current = standardCursor(cursors::Arrow);
    return state().current;
}

void setCursor(AVCursor cursor)
{
    // A null cursor means the arrow, so current is never null after this.
    state().current = cursor ? cursor : standardCursor(cursors::Arrow);
    if (state().presenter)
        state().presenter(state().current);
}

void setCursorPresenter(std::function<void(AVCursor)> presenter) { state().presenter = std::move(presenter); }

} // namespace host
