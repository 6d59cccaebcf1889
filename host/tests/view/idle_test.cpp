/*
 * Tests idle procedures. runAllIdleProcsNow runs every registered procedure whatever its period,
 * while runIdleProcs runs only those whose period has passed. A procedure may also unregister
 * itself while it is being run.
 */
#include <gtest/gtest.h>

#include "host/view_idle.h"

using namespace host;

namespace {

int gRuns = 0;
void runOnceThenLeave(void* clientData)
{
    ++gRuns;
    // Unregistering from inside the callback has to work while the list is being run.
    unregisterIdleProc(runOnceThenLeave, clientData);
}
void count(void*) { ++gRuns; }

TEST(IdleTest, AProcedureThatUnregistersItselfRunsOnce)
{
    gRuns = 0;
    const size_t before = idleProcCount();
    registerIdleProc(runOnceThenLeave, nullptr, 10);
    EXPECT_EQ(idleProcCount(), before + 1);
    runAllIdleProcsNow();
    runAllIdleProcsNow();
    EXPECT_EQ(gRuns, 1);
    EXPECT_EQ(idleProcCount(), before);
}

TEST(IdleTest, RunIdleProcsWaitsForThePeriod)
{
    gRuns = 0;
    int data = 0;
    // The period is long enough that it cannot come due during the test.
    registerIdleProc(count, &data, 60 * 3600);
    runIdleProcs();
    EXPECT_EQ(gRuns, 0) << "an hour has not passed";
    unregisterIdleProc(count, &data);

    registerIdleProc(count, &data, 0);
    runIdleProcs();
    runIdleProcs();
    // A period of 0 is due on every call.
    EXPECT_EQ(gRuns, 2);
    unregisterIdleProc(count, &data);
    runAllIdleProcsNow();
    EXPECT_EQ(gRuns, 2);
}

} // namespace
