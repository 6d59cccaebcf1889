// The dialogs of the plug-ins over the main window. Plug-ins open their
// dialogs as windows of their own, most without a parent, and many stay
// open beside the page (modeless: Build Bookmarks, Create Keyword Links,
// Find/Replace Destinations, Audit Links, Table of Contents).
//
// - Every dialog window shown stays above the main window: the main window
//   becomes its transient parent unless it already has a parent window on
//   screen. A dialog whose parent window hides (a level dialog opened from
//   a dialog that hides itself meanwhile) is handed over to the main window.
// - A modeless dialog shown for the first time opens beside the places of
//   the document it shows (the page, the bookmarks pane): beside the main
//   window where the screen has room, else where it hides the least of them.
// - A dialog cannot be made so small that its word-wrapped texts, and the
//   controls below them, are cut (Qt's least size leaves those out).
// - closeAll() closes them all when the main window closes, so that the
//   program ends with it.
#pragma once

#include <QObject>
#include <QRect>
#include <functional>
#include <vector>

class QWidget;

namespace workbench {

class DialogKeeper : public QObject {
    Q_OBJECT
public:
    // `shownPlaces` answers the parts of the screen (global coordinates)
    // that show the document, which a dialog opening should leave clear:
    // the page shown, the bookmarks pane; none when nothing is shown.
    DialogKeeper(QWidget* window, std::function<std::vector<QRect>()> shownPlaces);
    ~DialogKeeper() override;

    // Closes every other window of the program (a dialog shown again by
    // another one closing is closed too); what refuses to close is hidden.
    void closeAll();

    // Where a dialog of `size` (frame included) opens beside a window with
    // frame `window` on a screen whose free area is `screen`, leaving
    // `places` as clear as it can: the least part of each is hidden (a
    // small pane counts as much as a large page).
    static QPoint placeBeside(const QSize& size, const QRect& window, const QRect& screen,
                              const std::vector<QRect>& places);

    // Gives a shown dialog the least size at which nothing in it is cut.
    static void keepWhole(QWidget* dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isKept(const QWidget* widget) const;
    void keepAbove(QWidget* dialog);
    void place(QWidget* dialog);

    QWidget* m_window;
    std::function<std::vector<QRect>()> m_shownPlaces;
};

} // namespace workbench
