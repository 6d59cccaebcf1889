/*
 * Runs registered idle procedures once each is due, with periods given in sixtieths of a second
 * and measured on a steady clock. Each entry keeps its next due time; running it moves that time
 * one period past the moment of the call.
 */
#include "host/view_idle.h"

#include <chrono>

#include "callback_list.h"
#include "host/view_alerts.h"
#include "registries.h"

namespace host {
namespace {

using Clock = std::chrono::steady_clock;
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 60>>;

struct IdleEntry {
    AVIdleProc proc;
    void* clientData;
    Clock::duration period;
    Clock::time_point due;
};

CallbackList<IdleEntry>& entries()
{
    static auto* list = new CallbackList<IdleEntry>;
    return *list;
}

void run(IdleEntry& entry)
{
    // The next due time counts from the start of this call.
    entry.due = Clock::now() + entry.period;
    AVIdleProc proc = entry.proc;
    void* clientData = entry.clientData;
    callPlugin([&] { proc(clientData); });
}

} // namespace

void registerIdleProc(AVIdleProc proc, void* clientData, uint32_t periodTicks)
{
    if (!proc)
        return;
    // 30 ticks becomes half a second; a period of 0 makes the procedure due on every pass.
    const auto period = std::chrono::duration_cast<Clock::duration>(Ticks(periodTicks));
    entries().add({proc, clientData, period, Clock::now() + period});
}

void unregisterIdleProc(AVIdleProc proc, void* clientData)
{
    // Only the first matching registration is removed.
    entries().removeFirst([&](const IdleEntry& entry) { return entry.proc == proc && entry.clientData == clientData; });
}

size_t idleProcCount() { return entries().size(); }

void forgetIdleProcs() { entries().clear(); }

void runIdleProcs()
{
    entries().forEach([](IdleEntry& entry) {
        if (Clock::now() >= entry.due)
            run(entry);
    });
}

void runAllIdleProcsNow()
{
    entries().forEach([](IdleEntry& entry) { run(entry); });
}

} // namespace host
