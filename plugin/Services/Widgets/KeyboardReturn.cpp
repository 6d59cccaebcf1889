#include "KeyboardReturn.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QTimer>

namespace keyboardreturn {
namespace {

// A window of its own that takes the keyboard when it shows (not a menu,
// a tooltip or a splash).
bool TakesTheKeyboard(const QWidget* widget)
{
    if (!widget->isWindow())
        return false;
    switch (widget->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        return true;
    }
}

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

// Watches every window's showing and every dialog's hiding (not those the
// window system makes on its own, as when a window is minimised), and the
// user's keys and clicks, which end the time the keyboard is due to a
// window of the program's choice (KeyboardReturn.h).
class Watcher : public QObject {
public:
    Watcher() { QCoreApplication::instance()->installEventFilter(this); }

    QWidget* ReturnsTo(const QWidget* dialog) const { return OpenFrom(mBefore.value(dialog)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (event->spontaneous() && IsUserInput(type)) {
            mDue = nullptr;
            mClosings = 0;
        } else if (type == QEvent::WindowActivate && watched->isWidgetType())
            Activated(static_cast<QWidget*>(watched));
        else if ((type == QEvent::Show || type == QEvent::Hide) && !event->spontaneous() && watched->isWidgetType())
            if (auto* window = static_cast<QWidget*>(watched); TakesTheKeyboard(window)) {
                auto* dialog = qobject_cast<QDialog*>(window);
                if (type == QEvent::Show) {
                    if (dialog)
                        Showing(dialog);
                    mDue = window;
                } else if (dialog) {
                    Hidden(dialog);
                }
            }
        return QObject::eventFilter(watched, event);
    }

private:
    // `to`, or up the windows each took the keyboard from, the first still
    // open; null when none is.
    QWidget* OpenFrom(QWidget* to) const
    {
        for (int steps = 0; to && !to->isVisible() && steps < 64; ++steps)
            to = mBefore.value(to);
        return to && to->isVisible() ? to : nullptr;
    }

    // The window with the keyboard as the program knows it.
    QWidget* Holder() const
    {
        if (mDue && mDue->isVisible())
            return mDue;
        return QApplication::activeWindow();
    }

    void Showing(QDialog* dialog)
    {
        if (!mBefore.contains(dialog))
            connect(dialog, &QObject::destroyed, this, [this, dialog] { mBefore.remove(dialog); });
        QWidget* holder = Holder();
        const bool taken = holder && holder != dialog && holder->isVisible()
                           // A dialog this one opened, showing it again as it closes.
                           && mBefore.value(holder) != dialog;
        if (taken)
            mBefore.insert(dialog, holder);
        else if (!mBefore.value(dialog) && dialog->parentWidget())
            mBefore.insert(dialog, dialog->parentWidget()->window());
    }

    void Hidden(QDialog* dialog)
    {
        QWidget* to = OpenFrom(mBefore.value(dialog));
        // A dialog that closes while another window is due the keyboard
        // (one that showed after it) leaves it there.
        if (mDue && mDue != dialog && mDue->isVisible())
            return;
        mDue = to;
        if (!to)
            return;
        ++mClosings;
        // Once the hiding is through: the window system may still name the
        // dialog as active, or name none, or the window it chose.
        GiveBackLater(to);
    }

    // The window system activated `window`. The one it picks for the
    // keyboard of a window that closed may come after the program gave the
    // keyboard back (a window manager's word arrives when it gets to it,
    // after the program's own request): the window due the keyboard has it
    // again, once for each window that closed, so that a window the user
    // then activates himself keeps it.
    void Activated(QWidget* window)
    {
        if (mClosings == 0 || !window->isWindow() || !mDue || window == mDue || !mDue->isVisible() ||
            !TakesTheKeyboard(window))
            return;
        --mClosings;
        GiveBackLater(mDue);
    }

    void GiveBackLater(QWidget* to)
    {
        QTimer::singleShot(0, this, [this, due = QPointer<QWidget>(to)] {
            if (due && mDue == due && due->isVisible() && QApplication::activeWindow() != due)
                due->activateWindow();
        });
    }

    QHash<const QWidget*, QPointer<QWidget>> mBefore;
    // The window the keyboard is due to until the user's next key or click.
    QPointer<QWidget> mDue;
    // Dialogs that closed since the user's last key or click, whose
    // keyboard the window system may still hand to a window of its choice.
    int mClosings = 0;
};

Watcher* sgWatcher = nullptr;

} // namespace

void Install()
{
    if (sgWatcher || !QCoreApplication::instance())
        return;
    sgWatcher = new Watcher;
    sgWatcher->setParent(QCoreApplication::instance());
    QObject::connect(sgWatcher, &QObject::destroyed, [] { sgWatcher = nullptr; });
}

QWidget* ReturnsTo(const QWidget* dialog) { return sgWatcher ? sgWatcher->ReturnsTo(dialog) : nullptr; }

} // namespace keyboardreturn

// In force from the application's start (at once when the library comes
// after it).
static void InstallKeyboardReturn() { keyboardreturn::Install(); }
Q_COREAPP_STARTUP_FUNCTION(InstallKeyboardReturn)
