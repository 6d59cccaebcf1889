/*
 * Tests the notification registry. registerNotification files a procedure and its client data
 * under an owner atom for one notification kind. sendNotification calls the procedures of that
 * kind in the order they were registered, and unregisterNotificationsOf drops every registration
 * of an owner. The tests also fix how delivery behaves when a procedure changes the registry while
 * a send is running, and when a procedure throws. All registrations use kOwner, so TearDown can
 * remove them in one call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/notifications.h"
#include "host/view_alerts.h"

using namespace host;

namespace {

// Delivery log in arrival order. SetUp clears it, and the tests compare it whole.
std::vector<std::string> gHeard;
const ASAtom kOwner = atomFromString("Test::Owner");

void heardOpen(AVDoc*, ErrorCode error, void* clientData)
{
    // The client data is the label given at registration, joined to the error code. For example,
    // "first" with error 0 logs "first 0".
    gHeard.push_back(std::string(static_cast<const char*>(clientData)) + " " + std::to_string(error));
}

void heardClose(AVDoc*, void* clientData) { gHeard.push_back(static_cast<const char*>(clientData)); }

// Runs during a send: it removes its own registration and adds heardClose labelled "late". The
// test expects "late" to be heard only from the next send, not the running one.
void closeOnce(AVDoc*, void* clientData)
{
    gHeard.push_back("once");
    unregisterNotification<notify::AVDocDidClose>(closeOnce, kOwner, clientData);
    registerNotification<notify::AVDocDidClose>(heardClose, kOwner, const_cast<char*>("late"));
}

// Throws so the test can check that the message reaches an alert and that the later procedures
// still run.
void closeThrows(AVDoc*, void*) { throw PluginError(8002, "notification failed"); }

class NotificationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gHeard.clear();
        clearRecordedAlerts();
    }
    void TearDown() override { unregisterNotificationsOf(kOwner); }
};

TEST_F(NotificationsTest, DeliveredInOrderWithClientDataToTheirKindOnly)
{
    registerNotification<notify::AVDocDidOpen>(heardOpen, kOwner, const_cast<char*>("first"));
    registerNotification<notify::AVDocDidOpen>(heardOpen, kOwner, const_cast<char*>("second"));
    registerNotification<notify::AVDocDidClose>(heardClose, kOwner, const_cast<char*>("closed"));
    sendNotification<notify::AVDocDidOpen>(static_cast<AVDoc*>(nullptr), ErrorCode(0));
    EXPECT_EQ(gHeard, (std::vector<std::string>{"first 0", "second 0"}));

    // Unregistering matches procedure, owner and client data, so only the "first" registration
    // goes and "second" stays.
    unregisterNotification<notify::AVDocDidOpen>(heardOpen, kOwner, const_cast<char*>("first"));
    gHeard.clear();
    sendNotification<notify::AVDocDidOpen>(static_cast<AVDoc*>(nullptr), errors::PDDocDamaged);
    EXPECT_EQ(gHeard, (std::vector<std::string>{"second " + std::to_string(errors::PDDocDamaged)}));
}

TEST_F(NotificationsTest, AProcedureMayUnregisterItselfAndOnesAddedMeanwhileWaitForTheNextEvent)
{
    registerNotification<notify::AVDocDidClose>(closeOnce, kOwner, nullptr);
    sendNotification<notify::AVDocDidClose>(static_cast<AVDoc*>(nullptr));
    EXPECT_EQ(gHeard, (std::vector<std::string>{"once"}));
    gHeard.clear();
    sendNotification<notify::AVDocDidClose>(static_cast<AVDoc*>(nullptr));
    // The self-removed procedure is gone, and the one added during the earlier send now runs.
    EXPECT_EQ(gHeard, (std::vector<std::string>{"late"}));
}

TEST_F(NotificationsTest, AThrowingProcedureBecomesAnAlertAndTheOthersStillHear)
{
    registerNotification<notify::AVDocDidClose>(closeThrows, kOwner, nullptr);
    registerNotification<notify::AVDocDidClose>(heardClose, kOwner, const_cast<char*>("after"));
    sendNotification<notify::AVDocDidClose>(static_cast<AVDoc*>(nullptr));
    EXPECT_EQ(gHeard, (std::vector<std::string>{"after"}));
    ASSERT_EQ(recordedAlerts().size(), 1u);
    EXPECT_NE(recordedAlerts()[0].request.message.find("notification failed"), std::string::npos);
}

TEST_F(NotificationsTest, UnregisteringAnOwnerRemovesAllItsRegistrations)
{
    // The count is taken relative to its starting value, because registrations made outside this
    // test may remain.
    const size_t before = notificationCount();
    registerNotification<notify::AVDocDidClose>(heardClose, kOwner, nullptr);
    registerNotification<notify::AVDocWillClose>(heardClose, kOwner, nullptr);
    EXPECT_EQ(notificationCount(), before + 2);
    unregisterNotificationsOf(kOwner);
    EXPECT_EQ(notificationCount(), before);
    // After the owner is unregistered, a send of that kind reaches nothing.
    sendNotification<notify::AVDocWillClose>(static_cast<AVDoc*>(nullptr));
    EXPECT_TRUE(gHeard.empty());
}

} // namespace
