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

// Watches every dialog's showing and hiding (not those the window system
// makes on its own, as when a window is minimised).
class Watcher : public QObject {
public:
    Watcher() { QCoreApplication::instance()->installEventFilter(this); }

    QWidget* ReturnsTo(const QWidget* dialog) const { return OpenFrom(mBefore.value(dialog)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::Hide) && !event->spontaneous())
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow()) {
                if (type == QEvent::Show)
                    Showing(dialog);
                else
                    Hidden(dialog);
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

    void Showing(QDialog* dialog)
    {
        if (!mBefore.contains(dialog))
            connect(dialog, &QObject::destroyed, this, [this, dialog] { mBefore.remove(dialog); });
        QWidget* active = QApplication::activeWindow();
        const bool taken = active && active != dialog && active->isVisible()
                           // A dialog this one opened, showing it again as it closes.
                           && mBefore.value(active) != dialog;
        if (taken)
            mBefore.insert(dialog, active);
        else if (!mBefore.value(dialog) && dialog->parentWidget())
            mBefore.insert(dialog, dialog->parentWidget()->window());
    }

    void Hidden(QDialog* dialog)
    {
        const QPointer<QWidget> closed = dialog;
        const QPointer<QWidget> from = mBefore.value(dialog);
        // Once the hiding is through: the window system may still name the
        // dialog as active, or name none.
        QTimer::singleShot(0, this, [this, closed, from] {
            QWidget* active = QApplication::activeWindow();
            if (active && active != closed && active->isVisible())
                return;
            if (QWidget* to = OpenFrom(from))
                to->activateWindow();
        });
    }

    QHash<const QWidget*, QPointer<QWidget>> mBefore;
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
