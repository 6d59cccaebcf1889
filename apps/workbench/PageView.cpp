/*
 * A scroll area that shows the host's page view of one document and passes input to it. paintEvent
 * draws page images from PageImages and then lets the host paint over them. refresh, called after
 * each change, redraws what the host marked invalid and keeps the scroll bars in step with the
 * host's scroll position. Clicks and keys run through the command runner; while the left button is
 * down, a tool can poll the mouse through mouseSource.
 */
#include "PageView.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <iterator>

#include "PageImages.h"
#include "ViewCommands.h"
#include "host/core.h"
#include "host/view_documents.h"
#include "host/view_drawing.h"
#include "host/view_modal.h"
#include "host/view_page_view.h"
#include "host/view_tools.h"

namespace workbench {
namespace {

// The page view whose button is down while a tool polls.
PageView* gTracking = nullptr;
// How long one poll takes events before answering.
constexpr int kPollMs = 10;
const QColor kBackground(0x80, 0x80, 0x80);

int16_t modifierFlags(Qt::KeyboardModifiers modifiers)
{
    int16_t flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= host::ModifierShift;
    if (modifiers & Qt::ControlModifier)
        flags |= host::ModifierControl;
    if (modifiers & Qt::AltModifier)
        flags |= host::ModifierAlt;
    return flags;
}

// A key as the tools receive it: the character typed, else Qt's key code.
uint16_t hostKey(const QKeyEvent* event)
{
    // Escape goes as character 27 whatever its text; a key without a single printable character
    // passes the low 16 bits of Qt's key code.
    if (event->key() == Qt::Key_Escape)
        return 27;
    const QString text = event->text();
    if (text.size() == 1 && text[0].isPrint())
        return text[0].unicode();
    return static_cast<uint16_t>(event->key() & 0xFFFF);
}

bool handToolActive() { return host::toolType(host::activeTool()) == host::atomFromString(host::HandToolName); }

} // namespace

PageView::PageView(host::AVDoc* doc, CommandRunner run, QWidget* parent)
    : QAbstractScrollArea(parent), m_doc(doc), m_run(std::move(run)),
      m_images(std::make_unique<PageImages>(doc->pdDoc()))
{
    // Starting from the current change count keeps the first refresh from redrawing the whole
    // view.
    m_seenRevision = host::documentChangeCount(doc->pdDoc());
    // Tracking lets moves with no button down arrive, so tools can set the cursor.
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Areas the host's drawing surface reports as changed become viewport repaints; the destructor
    // removes the procedure while the document is still open.
    view()->surface().setChangedProc([this](const host::AVDevRect& area) { viewport()->update(host::qrectOfDeviceRect(area)); });
}

PageView::~PageView()
{
    // A poll under way must not reach a destroyed view through gTracking.
    if (gTracking == this)
        gTracking = nullptr;
    if (host::isDocOpen(m_doc))
        view()->surface().setChangedProc(nullptr);
}

host::AVPageView* PageView::view() const { return m_doc->pageView(); }

void PageView::refresh()
{
    if (!host::isDocOpen(m_doc))
        return;
    // Any change to the document (a split, a stamp, a new link) shows.
    const uint64_t revision = host::documentChangeCount(m_doc->pdDoc());
    if (revision != m_seenRevision) {
        m_seenRevision = revision;
        view()->invalidateRect(nullptr);
    }
    if (view()->hasInvalidArea()) {
        const host::AVDevRect area = view()->invalidArea();
        view()->drawNow();
        viewport()->update(host::qrectOfDeviceRect(area));
    }
    syncScrollBars();
}

void PageView::syncScrollBars()
{
    const host::AVDevPoint canvas = view()->canvasSize();
    const host::AVDevRect aperture = view()->aperture();
    const host::AVDevPoint at = view()->scrollPosition();
    // m_syncing makes scrollContentsBy ignore the bars' own changes; without it, setting the
    // horizontal value would scroll the host to the old vertical value before the new one is set.
    m_syncing = true;
    // Example: a canvas 2000 wide with the aperture's right edge at 800 gives a range of 0 to 1200
    // and a page step of 800.
    horizontalScrollBar()->setRange(0, std::max(0, canvas.x - aperture.right));
    horizontalScrollBar()->setPageStep(aperture.right);
    horizontalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setValue(at.x);
    verticalScrollBar()->setRange(0, std::max(0, canvas.y - aperture.bottom));
    verticalScrollBar()->setPageStep(aperture.bottom);
    verticalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setValue(at.y);
    m_syncing = false;
}

void PageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect area = event->rect();
    painter.fillRect(area, kBackground);
    if (!host::isDocOpen(m_doc))
        return;
    host::AVPageView* model = view();
    const int first = model->firstVisiblePage(), last = model->lastVisiblePage();
    // The check page >= 0 ends the loop at once when the first visible page is negative.
    for (int page = first; page >= 0 && page <= last; ++page) {
        const QRect shown = host::qrectOfDeviceRect(model->pageDeviceRect(page));
        if (!shown.intersects(area))
            continue;
        const QImage image = m_images->image(page, model->zoom(), shown.size());
        // White goes under each image, so a page that cannot be rendered shows blank inside its
        // outline.
        painter.fillRect(shown, Qt::white);
        if (!image.isNull())
            painter.drawImage(shown, image);
        painter.setPen(Qt::black);
        painter.drawRect(shown.adjusted(-1, -1, 0, 0));
    }
    host::paintOverPages(painter, *model, host::deviceRectOfQRect(area));
}

void PageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (!host::isDocOpen(m_doc))
        return;
    view()->setApertureSize(viewport()->width(), viewport()->height());
    refresh();
    emit viewChanged();
}

void PageView::scrollContentsBy(int, int)
{
    if (m_syncing || !host::isDocOpen(m_doc))
        return;
    view()->scrollTo(horizontalScrollBar()->value(), verticalScrollBar()->value());
    refresh();
    viewport()->update();
    emit viewChanged();
}

void PageView::click(QMouseEvent* event, int clickCount)
{
    // m_dispatching refuses a second click while one is being dispatched, since polls run events
    // inside the dispatch.
    if (m_dispatching || !host::isDocOpen(m_doc))
        return;
    const QPoint at = event->position().toPoint();
    const int16_t flags = modifierFlags(event->modifiers());
    const bool right = event->button() == Qt::RightButton;
    if (!right && event->button() != Qt::LeftButton)
        return;
    m_mouse = at;
    m_buttonDown = !right;
    m_dispatching = true;
    // Only a left click lets a tool poll the mouse; a right click tracks nothing.
    gTracking = right ? nullptr : this;
    bool handled = false;
    // The command may close the document and delete this view, so no member is touched after the
    // dispatch unless the pointer still holds it.
    QPointer<PageView> alive(this);
    m_run([&] {
        host::AVPageView* model = view();
        handled = right ? host::dispatchRightClick(model, at.x(), at.y(), flags, clickCount)
                        : host::dispatchClick(model, at.x(), at.y(), flags, clickCount);
    });
    if (!alive)
        return;
    if (gTracking == this)
        gTracking = nullptr;
    m_dispatching = false;
    // A click the hand tool left (no link there) drags the page.
    m_panning = !handled && !right && m_buttonDown && handToolActive();
    m_panFrom = at;
    refresh();
}

void PageView::mousePressEvent(QMouseEvent* event) { click(event, 1); }

void PageView::mouseDoubleClickEvent(QMouseEvent* event) { click(event, 2); }

void PageView::mouseMoveEvent(QMouseEvent* event)
{
    m_mouse = event->position().toPoint();
    if (m_panning) {
        // Example: a drag of 30 pixels down lowers the vertical bar's value by 30, and
        // scrollContentsBy then moves the host view to match.
        const QPoint moved = m_mouse - m_panFrom;
        m_panFrom = m_mouse;
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - moved.x());
        verticalScrollBar()->setValue(verticalScrollBar()->value() - moved.y());
        return;
    }
    if (m_dispatching || host::modalDepth() > 0 || !host::isDocOpen(m_doc))
        return;
    host::dispatchAdjustCursor(view(), m_mouse.x(), m_mouse.y());
}

void PageView::mouseReleaseEvent(QMouseEvent* event)
{
    m_mouse = event->position().toPoint();
    // Only the left button ends a drag or a poll; stillDown sees the release at its next turn.
    if (event->button() == Qt::LeftButton) {
        m_buttonDown = false;
        m_panning = false;
    }
}

void PageView::keyPressEvent(QKeyEvent* event)
{
    if (!host::isDocOpen(m_doc))
        return;
    bool handled = false;
    // Tools see every key first; only a key they leave goes on to Escape, the paging keys and the
    // scroll area.
    m_run([&] { handled = host::dispatchKeyDown(hostKey(event), modifierFlags(event->modifiers())); });
    if (handled)
        return;
    // Escape leaves any other tool for the hand.
    if (event->key() == Qt::Key_Escape && !handToolActive()) {
        m_run([] { host::setActiveTool(host::toolByName(host::atomFromString(host::HandToolName)), true); });
        return;
    }
    static const std::pair<int, ViewCommand> kKeys[] = {
        {Qt::Key_PageDown, ViewCommand::NextPage},
        {Qt::Key_PageUp, ViewCommand::PreviousPage},
        {Qt::Key_Home, ViewCommand::FirstPage},
        {Qt::Key_End, ViewCommand::LastPage},
    };
    const auto found = std::find_if(std::begin(kKeys), std::end(kKeys),
                                    [&](const auto& entry) { return entry.first == event->key(); });
    // Keys outside the table, arrows among them, get the scroll area's own handling.
    if (found == std::end(kKeys)) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    applyViewCommand(*view(), found->second);
    refresh();
    viewport()->update();
    emit viewChanged();
}

void PageView::wheelEvent(QWheelEvent* event)
{
    if (host::modalDepth() > 0 || !host::isDocOpen(m_doc))
        return;
    // One page at a time: scrolling past its end turns the page.
    QScrollBar* bar = verticalScrollBar();
    const int delta = event->angleDelta().y();
    if (view()->layoutMode() == host::LayoutSinglePage && delta != 0) {
        const bool down = delta < 0;
        // The page turns only at the end of the scroll range in the wheel's direction; anywhere
        // else the wheel scrolls.
        if (down ? bar->value() >= bar->maximum() : bar->value() <= bar->minimum()) {
            const int before = view()->pageNumber();
            applyViewCommand(*view(), down ? ViewCommand::NextPage : ViewCommand::PreviousPage);
            // When going back did change the page, the view scrolls to the canvas height, so the
            // previous page is entered from its end; at the first page nothing moves.
            if (!down && view()->pageNumber() != before)
                view()->scrollTo(view()->scrollPosition().x, view()->canvasSize().y);
            refresh();
            viewport()->update();
            emit viewChanged();
            return;
        }
    }
    QAbstractScrollArea::wheelEvent(event);
}

bool PageView::stillDown()
{
    // Runs a local event loop for kPollMs so move and release events reach this view during the
    // host's poll, then answers whether the button is still down; with the button already up, it
    // answers at once.
    if (m_buttonDown) {
        QEventLoop wait;
        QTimer::singleShot(kPollMs, &wait, &QEventLoop::quit);
        wait.exec();
    }
    return m_buttonDown;
}

host::MouseSource PageView::mouseSource()
{
    // Both callbacks read gTracking, so they answer for whichever view holds the button; with
    // none, the button is not down and the point is a default one.
    return {
        [] { return gTracking && gTracking->stillDown(); },
        [](host::AVPageView*) {
            return gTracking ? host::AVDevPoint{gTracking->m_mouse.x(), gTracking->m_mouse.y()} : host::AVDevPoint{};
        },
    };
}

} // namespace workbench
