// The tool base class: host events reach the virtual operations, and the
// defaults leave every event to the host.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Libraries/Corvale/Acrobat/CAcroTool.h"
#include "host/view_tools.h"

namespace {

// Overrides nothing, so every event meets the base class's default handling.
class PlainTool : public CAcroTool {
public:
    explicit PlainTool(const char* type) : CAcroTool(type, 0) {}
};

// Records what reaches it and handles clicks and keys.
class RecordingTool : public CAcroTool {
public:
    RecordingTool() : CAcroTool("Test:RecordingTool", 0) {}
    void Activate(unsigned char persistent) override { events.push_back(persistent ? "activate persistent" : "activate"); }
    void Deactivate() override { events.push_back("deactivate"); }
    bool DoClick(AVPageViewObj*, long x, long y, short, short clickCount) override
    {
        events.push_back("click " + std::to_string(x) + "," + std::to_string(y) + " x" + std::to_string(clickCount));
        return true;
    }
    bool DoRightClick(AVPageViewObj*, long x, long y, short, short) override
    {
        events.push_back("right " + std::to_string(x) + "," + std::to_string(y));
        return true;
    }
    bool DoKeyDown(unsigned short key, short) override
    {
        events.push_back("key " + std::to_string(key));
        return true;
    }
    std::vector<std::string> events;
};

// Activates the hand tool so the next test starts from the host's own tool. For RecordingTool,
// this is what produces the final "deactivate".
void BackToHand() { host::setActiveTool(host::toolByName(host::atomFromString(host::HandToolName)), true); }

} // namespace

TEST(CAcroTool, AToolThatOverridesNothingLeavesEveryEventToTheHostAndStaysActive)
{
    PlainTool tool("Test:PlainTool");
    const host::AVTool record = tool.GetAVTool();
    ASSERT_EQ(host::toolByName(host::atomFromString("Test:PlainTool")), record);
    EXPECT_STREQ(host::atomToString(host::toolType(record)), "Test:PlainTool");
    // The enabled check is called with the record's own data, and by default it answers true.
    EXPECT_TRUE(record->computeEnabled(record->computeEnabledData));

    ASSERT_TRUE(host::setActiveTool(record, false));
    // A false answer means the event was left to the host.
    EXPECT_FALSE(host::dispatchClick(nullptr, 10, 20));
    EXPECT_FALSE(host::dispatchRightClick(nullptr, 10, 20));
    EXPECT_FALSE(host::dispatchKeyDown('a'));
    EXPECT_FALSE(record->adjustCursor(record, nullptr, 1, 2));
    // It calls itself persistent, so one click does not hand the host its
    // previous tool back.
    EXPECT_EQ(host::activeTool(), record);
    BackToHand();
}

TEST(CAcroTool, HostEventsReachTheOverridingOperationsWithTheirArguments)
{
    RecordingTool tool;
    // Activated as persistent, which is why the first recorded event is "activate persistent".
    ASSERT_TRUE(host::setActiveTool(tool.GetAVTool(), true));
    EXPECT_TRUE(host::dispatchClick(nullptr, 30, 40, 0, 2));
    EXPECT_TRUE(host::dispatchRightClick(nullptr, 5, 6));
    EXPECT_TRUE(host::dispatchKeyDown(27));
    BackToHand();
    EXPECT_EQ(tool.events, (std::vector<std::string>{"activate persistent", "click 30,40 x2", "right 5,6", "key 27",
                                                     "deactivate"}));
}

TEST(CAcroTool, ToolsShareTheProceduresMadeForTheFirstAndLeaveTheHostWhenDeleted)
{
    auto first = std::make_unique<PlainTool>("Test:FirstTool");
    PlainTool second("Test:SecondTool");
    const host::AVTool a = first->GetAVTool();
    const host::AVTool b = second.GetAVTool();
    EXPECT_EQ(a->doClick, b->doClick);
    EXPECT_EQ(a->getType, b->getType);
    EXPECT_EQ(a->doClick, CAcroTool::smDoClickCallback);
    // The data the host hands back to the shared procedures is the tool object itself.
    EXPECT_EQ(a->computeEnabledData, first.get());
    EXPECT_NE(host::toolType(a), host::toolType(b));

    ASSERT_TRUE(host::setActiveTool(a, true));
    // Deleting the active tool removes it from the host, and the hand tool takes over. After that,
    // a click is no longer handled.
    first.reset();
    EXPECT_EQ(host::toolByName(host::atomFromString("Test:FirstTool")), nullptr);
    EXPECT_STREQ(host::atomToString(host::toolType(host::activeTool())), host::HandToolName);
    EXPECT_FALSE(host::dispatchClick(nullptr, 1, 1));
}
