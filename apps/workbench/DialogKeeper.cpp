#include "DialogKeeper.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <vector>

namespace workbench {
namespace {

// Marks a dialog placed once: shown again, it stays where the person left it.
constexpr const char* kPlacedProperty = "workbenchDialogPlaced";
// Closing one dialog may show another again (a level dialog shows the
// dialog it came from); a few rounds close such chains.
constexpr int kClosingRounds = 8;

qint64 area(const QRect& rect) { return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height(); }

// Moved into the screen as far as it fits.
QRect inside(QRect rect, const QRect& screen)
{
    if (rect.right() > screen.right())
        rect.moveRight(screen.right());
    if (rect.bottom() > screen.bottom())
        rect.moveBottom(screen.bottom());
    if (rect.left() < screen.left())
        rect.moveLeft(screen.left());
    if (rect.top() < screen.top())
        rect.moveTop(screen.top());
    return rect;
}

bool isDialogWindow(const QWidget* widget)
{
    if (!widget->isWindow())
        return false;
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Dialog || type == Qt::Sheet || type == Qt::Tool || qobject_cast<const QDialog*>(widget);
}

} // namespace

DialogKeeper::DialogKeeper(QWidget* window, std::function<QRect()> pageArea)
    : QObject(window), m_window(window), m_pageArea(std::move(pageArea))
{
    qApp->installEventFilter(this);
}

DialogKeeper::~DialogKeeper() { qApp->removeEventFilter(this); }

bool DialogKeeper::isKept(const QWidget* widget) const
{
    return widget && widget != m_window && isDialogWindow(widget) && widget->windowType() != Qt::Popup &&
           widget->windowType() != Qt::ToolTip;
}

bool DialogKeeper::eventFilter(QObject* watched, QEvent* event)
{
    // The show event comes before the window is mapped: what is set here
    // holds from the first frame on.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (isKept(widget) && m_window->isVisible()) {
            keepAbove(widget);
            place(widget);
        }
    }
    // A dialog that hides itself while one it opened stays (a level dialog
    // over Build Bookmarks) hands that one over to the main window.
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && widget != m_window && widget->windowHandle())
            for (QWidget* other : QApplication::topLevelWidgets())
                if (other->isVisible() && isKept(other) && other->windowHandle() &&
                    other->windowHandle()->transientParent() == widget->windowHandle())
                    keepAbove(other);
    }
    return false;
}

void DialogKeeper::keepAbove(QWidget* dialog)
{
    QWindow* handle = dialog->windowHandle();
    QWindow* main = m_window->windowHandle();
    if (!handle || !main || handle == main)
        return;
    const QWindow* parent = handle->transientParent();
    if (!parent || !parent->isVisible())
        handle->setTransientParent(main);
}

void DialogKeeper::place(QWidget* dialog)
{
    if (dialog->property(kPlacedProperty).toBool())
        return;
    dialog->setProperty(kPlacedProperty, true);
    // Modal dialogs are answered at once; they open where Qt centres them.
    if (dialog->isModal() || dialog->windowModality() != Qt::NonModal)
        return;
    QScreen* screen = m_window->screen();
    if (!screen)
        return;
    const QRect frame = dialog->frameGeometry();
    dialog->move(placeBeside(frame.size(), m_window->frameGeometry(), screen->availableGeometry(), m_pageArea()));
}

QPoint DialogKeeper::placeBeside(const QSize& size, const QRect& window, const QRect& screen, const QRect& page)
{
    // Beside the window first, then at either edge of the screen (over the
    // window's sides); the first that covers the least of the page wins.
    const std::vector<QPoint> candidates = {
        {window.right() + 1, window.top()},
        {window.left() - size.width(), window.top()},
        {screen.right() - size.width() + 1, window.top()},
        {screen.left(), window.top()},
    };
    QRect best;
    qint64 bestCover = -1;
    for (const QPoint& at : candidates) {
        const QRect rect = inside(QRect(at, size), screen);
        const qint64 cover = area(rect.intersected(page));
        if (bestCover < 0 || cover < bestCover) {
            best = rect;
            bestCover = cover;
        }
    }
    return best.topLeft();
}

void DialogKeeper::closeAll()
{
    for (int round = 0; round < kClosingRounds; ++round) {
        std::vector<QPointer<QWidget>> open;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget != m_window && widget->isVisible())
                open.emplace_back(widget);
        if (open.empty())
            return;
        for (const QPointer<QWidget>& widget : open)
            if (widget)
                widget->close();
    }
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != m_window && widget->isVisible())
            widget->hide();
}

} // namespace workbench
