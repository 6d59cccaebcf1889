// A widget that shows the first page of a document, scaled to fit, at the
// widget's top left, or centred in it (the stamp profile manager's and the
// contents preview's page preview).
#pragma once

#include <QWidget>

#include "host/pd.h"

class CPreviewWidget : public QWidget {
    Q_OBJECT
public:
    explicit CPreviewWidget(QWidget* parent = nullptr);
    ~CPreviewWidget() override;

    // The widget that holds the dialog's window; the owning dialog sets it
    // once, right after its form is built.
    void SetMapParent(QWidget* mapParent) { mpMapParent = mapParent; }
    // The fitted page centred in the widget (its free width or height
    // shared on both sides, in whole pixels) rather than at its top left.
    void SetCentred(bool centred) { mCentred = centred; }

    // The document whose first page is shown; a null handle shows nothing.
    // The owning dialog sets it and keeps the document open while it is
    // set; the widget never closes it. A document closed meanwhile shows
    // nothing.
    host::PDDoc mpPreviewDoc;
    // The zoom in percent of the last page painted.
    double mPreviewZoom = 30.0;
    QWidget* mpMapParent = nullptr;

private:
    bool mCentred = false;

protected:
    // Draws the page at the zoom at which it fits the widget; nothing is
    // kept between paints.
    void paintEvent(QPaintEvent* event) override;
};
