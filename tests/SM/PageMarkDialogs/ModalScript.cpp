#include "ModalScript.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

constexpr int kPollMs = 5;
// Only a wrong script waits this long: a dialog the next step expects is
// taken at the first poll after it shows, however loaded the machine.
constexpr qint64 kPatienceMs = 60000;

} // namespace

ModalScript::ModalScript()
{
    connect(&m_timer, &QTimer::timeout, this, &ModalScript::poll);
    m_timer.start(kPollMs);
    m_waiting.start();
}

ModalScript& ModalScript::on(Match match, Act act)
{
    m_steps.push_back({std::move(match), std::move(act)});
    return *this;
}

void ModalScript::poll()
{
    if (m_acting)
        return;
    QWidget* active = QApplication::activeModalWidget();
    if (!active) {
        m_waiting.restart();
        return;
    }
    if (m_steps.empty() || !m_steps.front().match(active)) {
        if (m_waiting.elapsed() > kPatienceMs) {
            ADD_FAILURE() << "no step expects the dialog \"" << active->windowTitle().toStdString() << "\" ("
                          << active->metaObject()->className() << ")";
            if (auto* dialog = qobject_cast<QDialog*>(active))
                dialog->reject();
            else
                active->close();
            m_waiting.restart();
        }
        return;
    }
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    m_acting = true;
    QPointer<QWidget> target(active);
    // Acting from the event loop, not from the timer: the action may run a
    // modal loop of its own, in which this timer must go on firing.
    QMetaObject::invokeMethod(
        this,
        [this, step = std::move(step), target] {
            m_acting = false;
            m_waiting.restart();
            if (target)
                step.act(target);
        },
        Qt::QueuedConnection);
}
