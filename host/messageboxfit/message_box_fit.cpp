#include "host/message_box_fit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <algorithm>

namespace host {
namespace {

// QMessageBox's own name for the label of its message; the part that
// scrolls it is named so that it is found again when the box shows again.
const char* const kMessageLabelName = "qt_msgbox_label";
const char* const kScrolledMessageName = "host_msgbox_scrolled_message";

// The message never takes more of the screen's height than this share,
// which leaves room for the buttons, the box's margins and the window's
// frame on any screen; a message within it is shown as before.
constexpr int kMessageShareNumerator = 3;
constexpr int kMessageShareDenominator = 5;

QScreen* screenOf(const QMessageBox& box)
{
    if (const QWidget* parent = box.parentWidget())
        if (QScreen* screen = parent->window()->screen())
            return screen;
    if (QScreen* screen = box.screen())
        return screen;
    return QGuiApplication::primaryScreen();
}

// The width QMessageBox gives its message: its longest line, at most half
// the screen and no more than 500 pixels, where it wraps its words.
int messageWidth(QLabel& label, const QRect& available)
{
    const bool wrapped = label.wordWrap();
    label.setWordWrap(false);
    const int unwrapped = label.sizeHint().width();
    label.setWordWrap(wrapped);
    return std::max(1, std::min(unwrapped, std::min(available.width() / 2, 500)));
}

int messageHeight(QLabel& label, int width)
{
    const bool wrapped = label.wordWrap();
    label.setWordWrap(true);
    const int height = label.heightForWidth(width);
    label.setWordWrap(wrapped);
    return height;
}

// Puts the message into a part that scrolls, in the message's cell of the
// box's layout; null when the box is not laid out as QMessageBox lays it.
QScrollArea* scrollTheMessage(QMessageBox& box, QLabel& label)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    const int index = grid ? grid->indexOf(&label) : -1;
    if (index < 0)
        return nullptr;
    int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    grid->removeWidget(&label);
    auto* area = new QScrollArea(&box);
    area->setObjectName(QString::fromLatin1(kScrolledMessageName));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    label.setWordWrap(true);
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The whole message can be selected and copied, as well as read.
    label.setTextInteractionFlags(label.textInteractionFlags() | Qt::TextSelectableByMouse);
    area->setWidget(&label);
    grid->addWidget(area, row, column, rowSpan, columnSpan);
    // The box's own children were shown before it hears that it shows.
    area->setVisible(box.isVisible());
    return area;
}

void fitToScreen(QMessageBox& box)
{
    auto* label = box.findChild<QLabel*>(QString::fromLatin1(kMessageLabelName));
    if (!label)
        return;
    const QScreen* screen = screenOf(box);
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const int width = messageWidth(*label, available);
    const int limit = std::max(1, available.height() * kMessageShareNumerator / kMessageShareDenominator);
    auto* area = box.findChild<QScrollArea*>(QString::fromLatin1(kScrolledMessageName));
    if (!area) {
        if (messageHeight(*label, width) <= limit)
            return;
        area = scrollTheMessage(box, *label);
        if (!area)
            return;
    }
    // QMessageBox sizes itself to its layout's least size when it shows:
    // the part that scrolls asks for the message's width and the height the
    // screen leaves it.
    const int scrollBar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    area->setMinimumSize(width + scrollBar + 2 * area->frameWidth(),
                         std::min(limit, messageHeight(*label, width) + 2 * area->frameWidth()));
}

// Fits each message box of the application as it shows, before QMessageBox
// sizes and places it.
class Fitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous())
            if (auto* box = qobject_cast<QMessageBox*>(watched); box && box->isWindow())
                fitToScreen(*box);
        return QObject::eventFilter(watched, event);
    }
};

QPointer<Fitter> sgEveryBox;

} // namespace

void fitEveryMessageBoxToScreen()
{
    if (sgEveryBox || !QCoreApplication::instance())
        return;
    sgEveryBox = new Fitter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(sgEveryBox);
}

} // namespace host
