#include "DialogKeeper.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLayout>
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

// The least size a layout reports leaves out the height its word-wrapped
// texts need at that width, so a window manager lets a person squeeze such a
// dialog until its texts and controls are cut. Its least size becomes the
// narrowest width at which everything still fits in the height it opens
// with, and the height everything needs there.
void DialogKeeper::keepWhole(QWidget* dialog)
{
    QLayout* layout = dialog->layout();
    if (!layout || !layout->hasHeightForWidth() || dialog->minimumSize() == dialog->maximumSize())
        return;
    layout->activate();
    const int height = qMax(dialog->height(), dialog->minimumHeight());
    int narrow = dialog->minimumWidth(), wide = qMax(dialog->width(), narrow);
    if (layout->totalMinimumHeightForWidth(wide) > height)
        return;
    while (narrow < wide) {
        const int middle = (narrow + wide) / 2;
        if (layout->totalMinimumHeightForWidth(middle) <= height)
            wide = middle;
        else
            narrow = middle + 1;
    }
    dialog->setMinimumSize(wide, qMax(dialog->minimumHeight(), layout->totalMinimumHeightForWidth(wide)));
}

DialogKeeper::DialogKeeper(QWidget* window, std::function<std::vector<QRect>()> shownPlaces)
    : QObject(window), m_window(window), m_shownPlaces(std::move(shownPlaces))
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
            keepWhole(widget);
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
    // Modal dialogs are answered at once; they open where Qt centres them,
    // and so does a window that stands over one (the progress of the job a
    // modal dialog runs).
    const QWindow* over = dialog->windowHandle() ? dialog->windowHandle()->transientParent() : nullptr;
    if (dialog->isModal() || dialog->windowModality() != Qt::NonModal || (over && over->modality() != Qt::NonModal))
        return;
    QScreen* screen = m_window->screen();
    if (!screen)
        return;
    const QRect frame = dialog->frameGeometry();
    dialog->move(placeBeside(frame.size(), m_window->frameGeometry(), screen->availableGeometry(), m_shownPlaces()));
}

QPoint DialogKeeper::placeBeside(const QSize& size, const QRect& window, const QRect& screen,
                                 const std::vector<QRect>& places)
{
    // Beside the window first, then at either edge of the screen (over the
    // window's sides), each at the window's top and at the screen's bottom;
    // the first that hides the least of the places wins.
    const int top = window.top();
    const int bottom = screen.bottom() - size.height() + 1;
    const std::vector<QPoint> candidates = {
        {window.right() + 1, top},
        {window.left() - size.width(), top},
        {screen.right() - size.width() + 1, top},
        {screen.left(), top},
        {screen.right() - size.width() + 1, bottom},
        {screen.left(), bottom},
    };
    QRect best;
    double bestHidden = -1;
    for (const QPoint& at : candidates) {
        const QRect rect = inside(QRect(at, size), screen);
        double hidden = 0;
        for (const QRect& place : places)
            if (area(place) > 0)
                hidden += double(area(rect.intersected(place))) / double(area(place));
        if (bestHidden < 0 || hidden < bestHidden) {
            best = rect;
            bestHidden = hidden;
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
