/*
 * Draws onto a page view's surface, two lazily made transparent layers of the surface's size:
 * shapes and text go into the drawn layer, inversions toggle pixels in the inverted layer.
 * paintOver composites the drawn layer normally and the inverted one in difference mode over the
 * page, and paintOverPages adds the view's inverted outlines. Each drawing call reports its area
 * through the surface's change callback. Draw procedures registered from plug-ins are kept in a
 * CallbackList and called in order of registration on each redraw.
 */
#include "host/view_drawing.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPen>
#include <QString>
#include <algorithm>

#include "host/view_page_view.h"
#include "host/view_alerts.h"
#include "callback_list.h"

namespace host {
namespace {

// Clamps to 0–1 and rounds to 0–255: 0.5 gives 127.5 + 0.5, so 128.
int channel(double value) { return static_cast<int>(std::clamp(value, 0.0, 1.0) * 255.0 + 0.5); }

void blankImage(QImage& image, AVDevCoord width, AVDevCoord height)
{
    // A side of 0 would give a null image, which QPainter cannot paint on.
    image = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
}

// XOR with opaque white: a second pass restores the pixels.
void toggle(QImage& layer, const QRect& rect)
{
    const QRect clipped = rect.intersected(layer.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            line[x] ^= 0xFFFFFFFFu;
    }
}

} // namespace

QRect qrectOfDeviceRect(const AVDevRect& r)
{
    // Reversed corners are put in order and right and bottom are exclusive: {10, 20, 4, 8} becomes
    // a 6 by 12 rectangle at (4, 8).
    return QRect(QPoint(std::min(r.left, r.right), std::min(r.top, r.bottom)),
                 QSize(std::abs(r.right - r.left), std::abs(r.bottom - r.top)));
}

AVDevRect deviceRectOfQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

void PageViewSurface::setSize(AVDevCoord width, AVDevCoord height)
{
    width = std::max<AVDevCoord>(width, 1);
    height = std::max<AVDevCoord>(height, 1);
    if (width == m_width && height == m_height)
        return;
    m_width = width;
    m_height = height;
    // Both layers are dropped and made again on next use at the new size; a blank surface has
    // nothing to repaint, so then no change is reported.
    const bool wasBlank = isBlank();
    m_drawn = QImage();
    m_inverted = QImage();
    if (!wasBlank)
        changed({0, 0, m_width, m_height});
}

QImage& PageViewSurface::drawnLayer()
{
    if (m_drawn.isNull()) {
        // Both layers are made together, so the inverted one always has the drawn one's size.
        blankImage(m_drawn, m_width, m_height);
        blankImage(m_inverted, m_width, m_height);
    }
    return m_drawn;
}

QImage& PageViewSurface::invertedLayer()
{
    drawnLayer();
    return m_inverted;
}

void PageViewSurface::clear(const AVDevRect& area)
{
    if (isBlank())
        return;
    const QRect rect = qrectOfDeviceRect(area);
    for (QImage* layer : {&m_drawn, &m_inverted}) {
        QPainter painter(layer);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect, Qt::transparent);
    }
    changed(area);
}

void PageViewSurface::paintOver(QPainter& painter, const AVDevRect& area) const
{
    if (isBlank())
        return;
    const QRect rect = qrectOfDeviceRect(area);
    painter.save();
    painter.drawImage(rect, m_drawn, rect);
    // Difference with opaque white inverts what lies below; transparent pixels leave it as it is.
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.drawImage(rect, m_inverted, rect);
    painter.restore();
}

void PageViewSurface::changed(const AVDevRect& area) const
{
    if (m_changed)
        m_changed(area);
}

void paintOverPages(QPainter& painter, AVPageView& view, const AVDevRect& area)
{
    view.surface().paintOver(painter, area);
    if (view.invertedOutlines().empty())
        return;
    painter.save();
    painter.setClipRect(qrectOfDeviceRect(area));
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    const QColor white(255, 255, 255);
    for (const AVDevRect& outline : view.invertedOutlines()) {
        // The edges themselves are the outline's pixels: four strips that do
        // not overlap, so that no pixel is inverted twice.
        const QRect r(QPoint(outline.left, outline.top), QPoint(outline.right, outline.bottom));
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), white);
        if (r.height() > 1)
            painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), white);
        // A rectangle 1 or 2 pixels high is all top and bottom rows, with no side pixels left.
        if (r.height() > 2) {
            painter.fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), white);
            if (r.width() > 1)
                painter.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), white);
        }
    }
    painter.restore();
}

QRgb rgbOfColor(const PDColorValue& color)
{
    double v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = fixedToDouble(color.value[i]);
    switch (color.space) {
    case PDColorSpace::Gray:
        return qRgb(channel(v[0]), channel(v[0]), channel(v[0]));
    case PDColorSpace::CMYK: {
        // Plain conversion without a colour profile: cyan 1 with no black gives red 0, green and
        // blue 255.
        const double k = 1.0 - std::clamp(v[3], 0.0, 1.0);
        return qRgb(channel((1.0 - v[0]) * k), channel((1.0 - v[1]) * k), channel((1.0 - v[2]) * k));
    }
    // Every other space is read as RGB from the first three components.
    default:
        return qRgb(channel(v[0]), channel(v[1]), channel(v[2]));
    }
}

void pageViewSetColor(AVPageView* view, const PDColorValue* color)
{
    if (view)
        view->surface().setColor(color ? *color : PDColorValue{});
}

PDColorValue pageViewGetColor(AVPageView* view) { return view ? view->surface().color() : PDColorValue{}; }

void pageViewDrawRect(AVPageView* view, const AVDevRect& rect)
{
    if (!view)
        return;
    PageViewSurface& surface = view->surface();
    {
        // The painter is scoped so its painting ends before the change is reported.
        QPainter painter(&surface.drawnLayer());
        painter.fillRect(qrectOfDeviceRect(rect), QColor(rgbOfColor(surface.color())));
    }
    surface.changed(rect);
}

void pageViewDrawRectOutline(AVPageView* view, const AVDevRect& rect, AVDevCoord lineWidth, const ASFixed* dashArray,
                             size_t dashCount)
{
    if (!view || lineWidth <= 0)
        return;
    PageViewSurface& surface = view->surface();
    const QRect area = qrectOfDeviceRect(rect);
    {
        QPainter painter(&surface.drawnLayer());
        QPen pen(QColor(rgbOfColor(surface.color())));
        pen.setWidth(lineWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        pen.setCapStyle(Qt::FlatCap);
        if (dashArray && dashCount > 0) {
            // Qt measures dashes in pen widths; an odd count repeats, as in PDF.
            QList<qreal> pattern;
            // An odd count is walked twice: [3] with line width 1 becomes [3, 3], dash 3 and gap
            // 3.
            for (size_t i = 0; i < (dashCount % 2 ? 2 * dashCount : dashCount); ++i)
                pattern << std::max(fixedToDouble(dashArray[i % dashCount]), 0.01) / lineWidth;
            pen.setDashPattern(pattern);
        }
        painter.setPen(pen);
        // Stroking inset by half the width keeps the line inside rect: width 4 moves each edge in
        // by 2.
        const double half = lineWidth / 2.0;
        painter.drawRect(QRectF(area).adjusted(half, half, -half, -half));
    }
    surface.changed(rect);
}

void pageViewInvertRect(AVPageView* view, const AVDevRect& rect, bool)
{
    if (!view)
        return;
    toggle(view->surface().invertedLayer(), qrectOfDeviceRect(rect));
    view->surface().changed(rect);
}

void pageViewDrawText(AVPageView* view, const AVDevRect& rect, std::string_view utf8, int pointSize)
{
    // Text is laid out with Qt's fonts, which only a GUI application has. A
    // program without one (the batch runner when no widget can be needed)
    // shows no page view: its surfaces go without text.
    if (!view || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    PageViewSurface& surface = view->surface();
    const QRect area = qrectOfDeviceRect(rect);
    {
        QPainter painter(&surface.drawnLayer());
        QFont font = painter.font();
        // pointSize is used as a pixel size, at least 1.
        font.setPixelSize(std::max(pointSize, 1));
        painter.setFont(font);
        painter.setPen(QColor(rgbOfColor(surface.color())));
        painter.setClipRect(area);
        // Text wraps at word breaks inside area and is clipped to it.
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    }
    surface.changed(rect);
}

} // namespace host

// ---- Page-view drawing procedures ----------------------------------------------

namespace host {
namespace {

struct DrawProcEntry {
    AVPageViewDrawProc proc;
    void* clientData;
};

CallbackList<DrawProcEntry>& drawProcs()
{
    static auto* list = new CallbackList<DrawProcEntry>;
    return *list;
}

} // namespace

void registerPageViewDrawProc(AVPageViewDrawProc proc, void* clientData)
{
    // Null procedures are ignored; the same pair can be added more than once and is then called
    // once per registration.
    if (proc)
        drawProcs().add({proc, clientData});
}

void unregisterPageViewDrawProc(AVPageViewDrawProc proc, void* clientData)
{
    // Every registration of the pair is removed.
    drawProcs().removeAll(
        [proc, clientData](const DrawProcEntry& entry) { return entry.proc == proc && entry.clientData == clientData; });
}

void callPageViewDrawProcs(AVPageView& view, const AVDevRect& area)
{
    // The list is walked on a snapshot, so procedures may register or unregister others while
    // drawing.
    drawProcs().forEach(
        [&](const DrawProcEntry& entry) { callPlugin([&] { entry.proc(&view, &area, entry.clientData); }); });
}

} // namespace host
