// A page view on screen: the pages of a viewer document drawn by the host's
// renderer where the model's page view places them, with what tools and
// annotation handlers drew over them. The widget keeps no geometry of its
// own: its viewport is the model view's aperture, its scroll bars move the
// model's canvas, and device coordinates are viewport pixels.
//
// Mouse and keys go to the active tool (clicks, drags, right clicks, key
// presses, cursor requests). While a tool polls the mouse during a drag,
// the widget keeps taking events so that moves and the release reach it.
// The hand tool follows a clicked link; a drag elsewhere scrolls the page.
// Escape that the active tool leaves makes the hand tool active again.
#pragma once

#include <QAbstractScrollArea>
#include <cstdint>
#include <memory>

#include "CommandRunner.h"
#include "host/view_tools.h"

namespace host {
class AVDoc;
class AVPageView;
} // namespace host

namespace workbench {

class PageImages;

class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    PageView(host::AVDoc* doc, CommandRunner run, QWidget* parent = nullptr);
    ~PageView() override;

    host::AVDoc* doc() const { return m_doc; }
    host::AVPageView* view() const;

    // Draws what the model calls invalid (a change of the document counts)
    // and brings the scroll bars in line with the model.
    void refresh();

    // The mouse as the tools poll it while a page view has the button down.
    static host::MouseSource mouseSource();

signals:
    // The page, the zoom or the layout shown changed.
    void viewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void click(QMouseEvent* event, int clickCount);
    bool stillDown();
    void syncScrollBars();

    host::AVDoc* m_doc;
    CommandRunner m_run;
    std::unique_ptr<PageImages> m_images;
    bool m_buttonDown = false;
    bool m_dispatching = false;
    bool m_panning = false;
    QPoint m_mouse;
    QPoint m_panFrom;
    bool m_syncing = false;
    uint64_t m_seenRevision = 0;
};

} // namespace workbench
