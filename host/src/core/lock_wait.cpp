/*
 * Calls an attempt repeatedly until it takes the lock, fails, is stopped or runs out of time,
 * sleeping up to 100 ms between tries. StopFromNowOn turns a missing stop check, or one already
 * true at the start, into one that never stops.
 */
#include "host/lock_wait.h"

#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>

namespace host::lockwait {

std::function<bool()> StopFromNowOn(std::function<bool()> stop)
{
    if (!stop || stop())
        return [] { return false; };
    return stop;
}

Outcome Wait(const std::function<Attempt()>& attempt, const std::function<bool()>& stop, int seconds)
{
    const QDeadlineTimer deadline(seconds * 1000);
    constexpr qint64 kStepMilliseconds = 100;
    for (;;) {
        switch (attempt()) {
        case Attempt::Taken:
            return Outcome::Taken;
        case Attempt::Failed:
            return Outcome::Failed;
        case Attempt::Held:
            break;
        }
        if (stop && stop())
            return Outcome::Stopped;
        if (deadline.hasExpired())
            return Outcome::TimedOut;
        // Sleeps the smaller of the step and the time left, so the last try falls close to the
        // deadline.
        QThread::msleep(static_cast<unsigned long>(std::min(kStepMilliseconds, deadline.remainingTime())));
    }
}

} // namespace host::lockwait
