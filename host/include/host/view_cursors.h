// Cursors: the host's standard cursors by number, the system's watch, and
// the current cursor. The workbench shows the current cursor on screen;
// headless it is only remembered.
#pragma once

#include <Qt>
#include <functional>

namespace host {

class AVCursorRec {
public:
    int number() const { return m_number; }
    Qt::CursorShape shape() const { return m_shape; }

private:
    friend const AVCursorRec* cursorOf(int, Qt::CursorShape);
    AVCursorRec(int number, Qt::CursorShape shape) : m_number(number), m_shape(shape) {}
    int m_number;
    Qt::CursorShape m_shape;
};

// A cursor handle: valid for the whole process; it may be kept in a
// cabinet pointer entry and set again later.
using AVCursor = const AVCursorRec*;

// Numbers of the standard cursors this host knows.
namespace cursors {
constexpr int Arrow = 1000;
constexpr int OutsideSelection = 1012;
constexpr int ResizeTopLeftBottomRight = 1204;
constexpr int ResizeTopRightBottomLeft = 1205;
constexpr int Move = 1206;
constexpr int ResizeHorizontal = 33;
constexpr int ResizeVertical = 35;
constexpr int Busy = 1112;
// The system cursor resource of the watch.
constexpr int SystemWatch = 4;
} // namespace cursors

// Null for a number this host does not know.
AVCursor standardCursor(int number);
AVCursor systemCursor(int resourceId);
// Cursors are never freed; releasing one does nothing.
inline void releaseCursor(AVCursor) {}

// The arrow until something sets another.
AVCursor currentCursor();
// A null cursor sets the arrow.
void setCursor(AVCursor cursor);
// Shows the current cursor (the workbench sets one; headless there is none).
void setCursorPresenter(std::function<void(AVCursor)> presenter);

} // namespace host
