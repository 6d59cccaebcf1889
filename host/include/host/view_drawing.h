// Drawing over the pages of a page view: what tools, selection servers and
// annotation handlers draw (selection outlines, handles, flashes, page
// marks), in device space. Rubber bands are the page view's own inverted
// outlines (AVPageView::invertRectOutline), which stay until inverted again.
//
// Each page view has a drawing surface the size of its aperture, laid over
// the page images. What is drawn stays until that area of the view is drawn
// again: drawNow clears the area it draws before the annotation handlers
// draw into it, and a change of aperture clears it all. Inverting the same
// rectangle twice restores what was there. The workbench shows the surface
// over the pages; headless it is kept all the same, so that what a plug-in
// drew can be read back.
#pragma once

#include <QImage>
#include <QRect>
#include <cstddef>
#include <functional>
#include <string_view>

#include "host/color.h"
#include "host/fixed.h"
#include "host/view_types.h"

class QPainter;

namespace host {

class PageViewSurface {
public:
    // Both layers are empty images until something is drawn.
    const QImage& drawn() const { return m_drawn; }
    // White where the pixels under it are inverted.
    const QImage& inverted() const { return m_inverted; }
    bool isBlank() const { return m_drawn.isNull(); }

    // The colour that fills, outlines and text are drawn in; black at first.
    const PDColorValue& color() const { return m_color; }
    void setColor(const PDColorValue& color) { m_color = color; }

    void setSize(AVDevCoord width, AVDevCoord height);
    void clear(const AVDevRect& area);
    // Paints the surface over what `painter` has drawn of the pages, the
    // painter's origin at the aperture's top-left corner.
    void paintOver(QPainter& painter, const AVDevRect& area) const;

    // Called with the area each draw or clear changed (the workbench
    // repaints it).
    void setChangedProc(std::function<void(const AVDevRect&)> changed) { m_changed = std::move(changed); }

    // Used by the drawing calls below.
    QImage& drawnLayer();
    QImage& invertedLayer();
    void changed(const AVDevRect& area) const;

private:
    AVDevCoord m_width = 0, m_height = 0;
    QImage m_drawn, m_inverted;
    PDColorValue m_color;
    std::function<void(const AVDevRect&)> m_changed;
};

// Paints what is shown over the pages of a view (its surface, then its
// inverted outlines) onto what `painter` has drawn of the pages, the
// painter's origin at the aperture's top-left corner.
void paintOverPages(QPainter& painter, AVPageView& view, const AVDevRect& area);

// Device rectangles as Qt rectangles and back: right and bottom lie just
// outside, as in Qt's QRect(x, y, width, height). A device rectangle given
// the wrong way round is normalised.
QRect qrectOfDeviceRect(const AVDevRect& rect);
AVDevRect deviceRectOfQRect(const QRect& rect);

// The colour as RGB (gray and CMYK converted), each 0 to 255.
QRgb rgbOfColor(const PDColorValue& color);

// A null colour sets black.
void pageViewSetColor(AVPageView* view, const PDColorValue* color);
PDColorValue pageViewGetColor(AVPageView* view);
// Fills the rectangle with the current colour.
void pageViewDrawRect(AVPageView* view, const AVDevRect& rect);
// Draws the outline inside the rectangle with the current colour; a dash
// array (lengths in device units, drawn and left out in turn) may be null.
void pageViewDrawRectOutline(AVPageView* view, const AVDevRect& rect, AVDevCoord lineWidth, const ASFixed* dashArray,
                             size_t dashCount);
// Inverts the pixels of the rectangle (highlight or not, the same here).
void pageViewInvertRect(AVPageView* view, const AVDevRect& rect, bool highlight);
// Text in the current colour, wrapped inside the rectangle from its top
// left, lines broken at newlines; what does not fit is cut. Drawn only in a
// program with a GUI application (fonts need one).
void pageViewDrawText(AVPageView* view, const AVDevRect& rect, std::string_view utf8, int pointSize);

// Page-view drawing procedures: called after every draw of a page view
// (after the annotation handlers), with the area drawn and their client
// data, so that a tool or selection server can draw its marks again over
// what the draw cleared. Registered by procedure and client data; the same
// pair registered twice is called twice.
using AVPageViewDrawProc = void (*)(AVPageView* view, const AVDevRect* area, void* clientData);
void registerPageViewDrawProc(AVPageViewDrawProc proc, void* clientData);
// Removes the registrations of the procedure with this client data.
void unregisterPageViewDrawProc(AVPageViewDrawProc proc, void* clientData);
// Calls every registered procedure (the viewer documents do this).
void callPageViewDrawProcs(AVPageView& view, const AVDevRect& area);

} // namespace host
