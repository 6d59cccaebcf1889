/*
 * Filters every event of the application and swallows user input aimed at any widget inside the
 * watched top-level window while the host reports a modal depth above zero. Other top-level
 * windows, such as a plug-in dialog's, keep their input. The filter lasts as long as the guard,
 * whose parent is the window.
 */
#include "ModalGuard.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "host/view_modal.h"

namespace workbench {
namespace {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}

} // namespace

ModalGuard::ModalGuard(QWidget* window) : QObject(window), m_window(window)
{
    QApplication::instance()->installEventFilter(this);
}

ModalGuard::~ModalGuard() { QApplication::instance()->removeEventFilter(this); }

bool ModalGuard::blocks(QObject* receiver, const QEvent* event) const
{
    // The cheap tests come first, and isWidgetType is checked before the cast, since objects that
    // are not widgets also pass through an application-wide filter.
    if (host::modalDepth() == 0 || !isUserInput(event->type()) || !receiver->isWidgetType())
        return false;
    return static_cast<QWidget*>(receiver)->window() == m_window;
}

bool ModalGuard::eventFilter(QObject* receiver, QEvent* event)
{
    if (blocks(receiver, event)) {
        event->accept();
        return true;
    }
    return QObject::eventFilter(receiver, event);
}

} // namespace workbench
