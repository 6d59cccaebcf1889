// The dialogs of the plug-ins over the main window. Plug-ins open their
// dialogs as windows of their own, most without a parent, and many stay
// open beside the page (modeless: Build Bookmarks, Create Keyword Links,
// Find/Replace Destinations, Audit Links, Table of Contents).
//
// - Every dialog window shown stays above the main window: the main window
//   becomes its transient parent unless it already has a parent window on
//   screen. A dialog whose parent window hides (a level dialog opened from
//   a dialog that hides itself meanwhile) is handed over to the main window.
// - A modeless dialog shown for the first time opens beside what it needs,
//   the page: beside the main window where the screen has room, else over
//   the part of the window that covers the least of the page shown.
// - closeAll() closes them all when the main window closes, so that the
//   program ends with it.
#pragma once

#include <QObject>
#include <QRect>
#include <functional>

class QWidget;

namespace workbench {

class DialogKeeper : public QObject {
    Q_OBJECT
public:
    // `pageArea` answers the part of the screen (global coordinates) that
    // shows the page, which a dialog opening should leave clear; an empty
    // rectangle when no page is shown.
    DialogKeeper(QWidget* window, std::function<QRect()> pageArea);
    ~DialogKeeper() override;

    // Closes every other window of the program (a dialog shown again by
    // another one closing is closed too); what refuses to close is hidden.
    void closeAll();

    // Where a dialog of `size` (frame included) opens beside a window with
    // frame `window` on a screen whose free area is `screen`, leaving
    // `page` as clear as it can.
    static QPoint placeBeside(const QSize& size, const QRect& window, const QRect& screen, const QRect& page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isKept(const QWidget* widget) const;
    void keepAbove(QWidget* dialog);
    void place(QWidget* dialog);

    QWidget* m_window;
    std::function<QRect()> m_pageArea;
};

} // namespace workbench
