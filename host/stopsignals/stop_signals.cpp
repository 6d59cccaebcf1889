#include "host/stop_signals.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QSocketNotifier>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <functional>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "host/view_modal.h"
#include "host/view_progress.h"

namespace host {
namespace {

// Set by the first stop signal, never cleared: a program is stopped once.
std::atomic<bool> gStopped = false;
// The pipe through which the handler wakes the event loop: the handler
// writes a byte to its end [1], the event loop hears [0].
int gWake[2] = {-1, -1};

void onStopSignal(int)
{
    requestCancel();
    gStopped.store(true);
    if (gWake[1] >= 0) {
        const int saved = errno;
        // A full pipe already holds a wake-up that was not yet heard.
        [[maybe_unused]] const ssize_t written = ::write(gWake[1], "!", 1);
        errno = saved;
    }
}

// Closes every dialog shown, as its Cancel would, once a stop signal came:
// those open when it came, and those a command opens after it (a question
// asked as the dialog closes, the next dialog of a sequence); then tells
// the program, once, that it was stopped.
class DialogsClosedOnStop : public QObject {
public:
    DialogsClosedOnStop(QObject* parent, std::function<void()> stopped) : QObject(parent), m_stopped(std::move(stopped))
    {
        auto* notifier = new QSocketNotifier(gWake[0], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] {
            char bytes[64];
            while (::read(gWake[0], bytes, sizeof bytes) > 0) {
            }
            closeOpenDialogs();
            // A signal heard while dialogs are being closed tells nothing
            // yet: the closing under way tells once it is done.
            if (!m_closing)
                tellStopped();
        });
        qApp->installEventFilter(this);
        // The program waits for a person again: the work a dialog's Cancel
        // waited on (a run started from it) is over.
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                &DialogsClosedOnStop::askAgainAfterWork);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A dialog that refused its Cancel and has closed since (a progress
        // window once its job ended): those it held open are asked again.
        if (event->type() == QEvent::Hide && !m_closing && m_refused.remove(watched) > 0)
            QMetaObject::invokeMethod(this, &DialogsClosedOnStop::closeOpenDialogs, Qt::QueuedConnection);
        if (event->type() == QEvent::Show && gStopped.load())
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow())
                // Once its event loop runs: rejected while it is being
                // shown, it would wait for ever.
                QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

private:
    // Every dialog closed as its Cancel would, the innermost first: the
    // modal ones from the one in front down (a dialog under another
    // returns from its event loop only after the one above it has), then
    // those that are not modal, which a command may wait on as well, a
    // dialog over another before the one it stands over. A dialog whose
    // Cancel refuses while another stands over it (a manager with its
    // stamp's dialog open) is asked again once that one is closed: rounds
    // go on while one of them closes a dialog. One that stays open all the
    // same (a Cancel that asks first, answered no; a progress window that
    // waits for its job) is asked again once a dialog it waited on has
    // closed by itself, or once the work under way when it refused has
    // ended.
    void closeOpenDialogs()
    {
        if (m_closing)
            return;
        m_closing = true;
        for (bool closedOne = true; closedOne;) {
            closedOne = false;
            std::vector<QDialog*> asked;
            while (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                if (!closeAsCancel(dialog, asked))
                    break;
                closedOne = true;
            }
            // Held weakly: closing one may delete another.
            for (const QPointer<QDialog>& dialog : shownInnermostFirst())
                if (dialog)
                    closedOne = closeAsCancel(dialog, asked) || closedOne;
        }
        m_closing = false;
    }

    // Rejects `dialog` unless it was asked in this round; whether it closed.
    bool closeAsCancel(QDialog* dialog, std::vector<QDialog*>& asked)
    {
        if (std::find(asked.begin(), asked.end(), dialog) != asked.end())
            return false;
        asked.push_back(dialog);
        const QPointer<QDialog> alive(dialog);
        dialog->reject();
        if (alive && alive->isVisible()) {
            // The deepest it refused at: asked again early (a progress
            // window closed before the run returned), it waits on the
            // same run.
            int& depth = m_refused[alive.data()];
            depth = std::max(depth, host::modalDepth());
            return false;
        }
        return true;
    }

    // The dialogs shown as windows, each before the dialogs it stands over.
    static std::vector<QPointer<QDialog>> shownInnermostFirst()
    {
        std::vector<std::pair<int, QDialog*>> shown;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible()) {
                int depth = 0;
                for (const QWidget* over = dialog->parentWidget(); over; over = over->parentWidget())
                    ++depth;
                shown.emplace_back(depth, dialog);
            }
        std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<QPointer<QDialog>> dialogs;
        for (const auto& [depth, dialog] : shown)
            dialogs.emplace_back(dialog);
        return dialogs;
    }

    // Called as the event loop is about to wait: a dialog that refused
    // while a run went on inside it (the host's modal depth then deeper
    // than now: the run's progress has ended) is asked again, once. One
    // that refuses again is held at the depth of then, so that a Cancel
    // that keeps refusing is not asked again and again.
    void askAgainAfterWork()
    {
        if (m_closing)
            return;
        const int depth = host::modalDepth();
        bool workEnded = false;
        for (auto it = m_refused.begin(); it != m_refused.end();)
            if (it.value() > depth) {
                it = m_refused.erase(it);
                workEnded = true;
            } else {
                ++it;
            }
        if (workEnded)
            QMetaObject::invokeMethod(this, &DialogsClosedOnStop::closeOpenDialogs, Qt::QueuedConnection);
    }

    void tellStopped()
    {
        if (!m_stopped)
            return;
        // Taken before the call: the program may end from inside it.
        const std::function<void()> stopped = std::move(m_stopped);
        m_stopped = nullptr;
        stopped();
    }

    std::function<void()> m_stopped;
    bool m_closing = false;
    // The dialogs that stayed open when their Cancel was asked, each with
    // the host's modal depth then.
    QHash<QObject*, int> m_refused;
};

} // namespace

void cancelOnStopSignals()
{
    if (gWake[0] < 0 && pipe2(gWake, O_CLOEXEC | O_NONBLOCK) != 0)
        gWake[0] = gWake[1] = -1;
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    // The handler stays for every signal: a quick second one must not kill
    // the program before it ends in order (the runner with its results).
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    // Ctrl+C, a stop asked by kill, timeout, a service manager or a job
    // scheduler, and a terminal or session closed under the program: each
    // cancels.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

bool stopSignalled() { return gStopped.load(); }

void closeDialogsOnStopSignals(std::function<void()> stopped)
{
    if (gWake[0] >= 0 && qobject_cast<QApplication*>(QCoreApplication::instance()))
        new DialogsClosedOnStop(qApp, std::move(stopped));
}

} // namespace host
