/*
 * Tests tool registration, activation and event dispatch with RecordingTool, a tool record whose
 * callbacks log each call into strings, and finally the standard cursor table. A tool is
 * registered, made active with setActiveTool, and the dispatch calls then deliver clicks, drags,
 * keys and cursor updates to the active tool's callbacks, returning what those callbacks return.
 * The active tool and the registry are global, so the fixture puts the Hand tool back in place
 * before and after each test and unregisters every tool it made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/view_alerts.h"
#include "host/view_cursors.h"
#include "host/view_tools.h"

using namespace host;

namespace {

// A tool whose procedures write what they were called with.
struct RecordingTool {
    // self() casts the AVTool, which is &record, straight back to RecordingTool, so record must
    // stay the first member.
    AVToolRec record;
    std::string type;
    bool enabled = true;
    bool persistent = false;
    // Returned by the click, right-click, key and cursor callbacks; false makes the matching
    // dispatch report the event as unhandled.
    bool handles = true;
    // Call log in arrival order; polled holds mouse positions sampled while the button is held
    // during a click, and only when pollWhileDown is set.
    std::vector<std::string> events;
    std::vector<AVDevPoint> polled;
    bool pollWhileDown = false;

    explicit RecordingTool(std::string typeName) : type(std::move(typeName))
    {
        record.activate = [](AVTool t, bool persistent) { self(t).events.push_back(persistent ? "activate persistent" : "activate"); };
        record.deactivate = [](AVTool t) { self(t).events.push_back("deactivate"); };
        record.getType = [](AVTool t) { return atomFromString(self(t).type); };
        record.isPersistent = [](AVTool t) { return self(t).persistent; };
        // computeEnabled receives computeEnabledData (this) rather than the tool, so it casts its
        // argument directly.
        record.computeEnabled = [](void* data) { return static_cast<RecordingTool*>(data)->enabled; };
        record.computeEnabledData = this;
        record.doClick = [](AVTool t, AVPageView*, AVDevCoord x, AVDevCoord y, int16_t flags, int16_t clicks) {
            RecordingTool& tool = self(t);
            tool.events.push_back("click " + std::to_string(x) + "," + std::to_string(y) + " flags " +
                                  std::to_string(flags) + " clicks " + std::to_string(clicks));
            // During a drag this loop samples each remaining point of the path; for a plain click
            // the button is already up and the loop never runs.
            while (tool.pollWhileDown && mouseIsStillDown())
                tool.polled.push_back(mousePosition(nullptr));
            return tool.handles;
        };
        record.doRightClick = [](AVTool t, AVPageView*, AVDevCoord x, AVDevCoord y, int16_t, int16_t) {
            self(t).events.push_back("right " + std::to_string(x) + "," + std::to_string(y));
            return self(t).handles;
        };
        record.doKeyDown = [](AVTool t, uint16_t key, int16_t) {
            self(t).events.push_back("key " + std::to_string(key));
            return self(t).handles;
        };
        // Sets the Move cursor only when handling, so a test can see whether the host falls back
        // to its own cursor.
        record.adjustCursor = [](AVTool t, AVPageView*, AVDevCoord, AVDevCoord) {
            if (self(t).handles)
                setCursor(standardCursor(cursors::Move));
            return self(t).handles;
        };
    }
    AVTool tool() { return &record; }
    static RecordingTool& self(AVTool t) { return *reinterpret_cast<RecordingTool*>(t); }
};

class ToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Activating Hand persistently gives every test the same starting tool.
        setActiveTool(toolByName(atomFromString(HandToolName)), true);
        clearRecordedAlerts();
    }
    void TearDown() override
    {
        setActiveTool(toolByName(atomFromString(HandToolName)), true);
        // Unregistering here, before the fixture's members are destroyed, keeps the registry from
        // holding pointers to deleted records.
        for (RecordingTool* tool : made)
            unregisterTool(tool->tool());
    }
    // The tools are held by unique_ptr, so their addresses, which are the registered AVTool
    // pointers, stay fixed while the vector grows.
    RecordingTool& make(const std::string& type)
    {
        owned.push_back(std::make_unique<RecordingTool>(type));
        made.push_back(owned.back().get());
        EXPECT_TRUE(registerTool(owned.back()->tool()));
        return *owned.back();
    }
    std::vector<std::unique_ptr<RecordingTool>> owned;
    std::vector<RecordingTool*> made;
};

TEST_F(ToolsTest, RegisteredToolsAreFoundByTypeAndTypesAreUnique)
{
    RecordingTool& tool = make("VEDA:AnnotTool");
    EXPECT_EQ(toolByName(atomFromString("VEDA:AnnotTool")), tool.tool());
    EXPECT_EQ(toolType(tool.tool()), atomFromString("VEDA:AnnotTool"));
    EXPECT_NE(toolByName(atomFromString(HandToolName)), nullptr);
    EXPECT_EQ(toolByName(atomFromString("Test:Missing")), nullptr);

    // The registry is keyed by type, so a second record of the same type is refused; a default
    // record with no getType is refused too, and an unregistered tool cannot be made active.
    RecordingTool twin("VEDA:AnnotTool");
    EXPECT_FALSE(registerTool(twin.tool()));
    AVToolRec typeless;
    EXPECT_FALSE(registerTool(&typeless));
    EXPECT_FALSE(setActiveTool(twin.tool(), true)) << "not registered";
}

TEST_F(ToolsTest, SwitchingDeactivatesTheOldToolThenActivatesTheNewOne)
{
    RecordingTool& first = make("Test:First");
    RecordingTool& second = make("Test:Second");
    EXPECT_TRUE(setActiveTool(first.tool(), true));
    EXPECT_TRUE(setActiveTool(second.tool(), true));
    EXPECT_EQ(activeTool(), second.tool());
    // Switching calls deactivate on the old tool before activate on the new one, and activating
    // with true logs "activate persistent".
    EXPECT_EQ(first.events, (std::vector<std::string>{"activate persistent", "deactivate"}));
    EXPECT_EQ(second.events, (std::vector<std::string>{"activate persistent"}));

    RecordingTool& disabled = make("Test:Disabled");
    disabled.enabled = false;
    // A tool whose computeEnabled answers false is not activated: the active tool stays the same
    // and none of its callbacks run.
    EXPECT_FALSE(setActiveTool(disabled.tool(), true));
    EXPECT_EQ(activeTool(), second.tool());
    EXPECT_TRUE(disabled.events.empty());
}

TEST_F(ToolsTest, AOneClickToolHandsBackAfterItsClickAndAPersistentOneStays)
{
    AVTool hand = activeTool();
    RecordingTool& once = make("Test:Once");
    // Activated with false, the tool hands control back to the previous tool (Hand) after one
    // click, unless its own isPersistent answers true as in the next case.
    EXPECT_TRUE(setActiveTool(once.tool(), false));
    dispatchClick(nullptr, 1, 2);
    EXPECT_EQ(activeTool(), hand);

    RecordingTool& selfPersistent = make("Test:SelfPersistent");
    selfPersistent.persistent = true;
    EXPECT_TRUE(setActiveTool(selfPersistent.tool(), false));
    dispatchClick(nullptr, 1, 2);
    EXPECT_EQ(activeTool(), selfPersistent.tool());

    RecordingTool& sticky = make("Test:Sticky");
    EXPECT_TRUE(setActiveTool(sticky.tool(), true));
    dispatchClick(nullptr, 1, 2);
    EXPECT_EQ(activeTool(), sticky.tool());
}

TEST_F(ToolsTest, EventsGoToTheActiveToolWithTheirArguments)
{
    RecordingTool& tool = make("Test:Events");
    setActiveTool(tool.tool(), true);
    tool.events.clear();
    // ModifierShift reaches the tool as flags 1, and the click count is passed through unchanged.
    EXPECT_TRUE(dispatchClick(nullptr, 30, 40, ModifierShift, 2));
    EXPECT_TRUE(dispatchRightClick(nullptr, 5, 6));
    EXPECT_TRUE(dispatchKeyDown(27));
    EXPECT_EQ(tool.events, (std::vector<std::string>{"click 30,40 flags 1 clicks 2", "right 5,6", "key 27"}));

    EXPECT_TRUE(dispatchAdjustCursor(nullptr, 1, 1));
    EXPECT_EQ(currentCursor()->number(), cursors::Move);
    tool.handles = false;
    // When adjustCursor returns false the dispatch returns false and the host sets the arrow
    // itself; a key is likewise reported unhandled.
    EXPECT_FALSE(dispatchAdjustCursor(nullptr, 1, 1));
    EXPECT_EQ(currentCursor()->number(), cursors::Arrow) << "the host sets the arrow when the tool does not";
    EXPECT_FALSE(dispatchKeyDown(27));
}

TEST_F(ToolsTest, ADragIsAClickWhoseToolPollsTheMouseAlongThePath)
{
    RecordingTool& tool = make("Test:Drag");
    tool.pollWhileDown = true;
    setActiveTool(tool.tool(), true);
    tool.events.clear();
    // A drag presses at its first point, giving one click with flags 0 and count 1; the tool's
    // polling sees the remaining points, and afterwards the button is up at the last point, (40,
    // 30).
    EXPECT_TRUE(dispatchDrag(nullptr, {{10, 10}, {20, 15}, {40, 30}}));
    EXPECT_EQ(tool.events, (std::vector<std::string>{"click 10,10 flags 0 clicks 1"}));
    EXPECT_EQ(tool.polled, (std::vector<AVDevPoint>{{20, 15}, {40, 30}}));
    EXPECT_FALSE(mouseIsStillDown());
    EXPECT_EQ(mousePosition(nullptr), (AVDevPoint{40, 30}));

    tool.polled.clear();
    dispatchClick(nullptr, 7, 8);
    EXPECT_TRUE(tool.polled.empty()) << "a plain click is released at once";
}

TEST_F(ToolsTest, AToolThatThrowsRaisesAnAlertAndTheEventCountsAsUnhandled)
{
    // Only getType and doClick are set; the PluginError thrown from doClick becomes one recorded
    // alert with its message, and the click counts as unhandled.
    static AVToolRec throwing;
    throwing.getType = [](AVTool) { return atomFromString("Test:Throwing"); };
    throwing.doClick = [](AVTool, AVPageView*, AVDevCoord, AVDevCoord, int16_t, int16_t) -> bool {
        throw PluginError(1, "click failed");
    };
    ASSERT_TRUE(registerTool(&throwing));
    setActiveTool(&throwing, true);
    EXPECT_FALSE(dispatchClick(nullptr, 0, 0));
    ASSERT_EQ(recordedAlerts().size(), 1u);
    EXPECT_NE(recordedAlerts()[0].request.message.find("click failed"), std::string::npos);
    unregisterTool(&throwing);
    // Unregistering the active tool leaves Hand active.
    EXPECT_EQ(toolType(activeTool()), atomFromString(HandToolName)) << "unregistering the active tool";
}

TEST(CursorsTest, StandardNumbersMapToShapesAndUnknownOnesAreNull)
{
    // Each standard number maps to the Qt shape beside it, and repeated lookups of a number return
    // the same handle.
    const std::pair<int, Qt::CursorShape> table[] = {
        {1000, Qt::ArrowCursor}, {1012, Qt::ArrowCursor}, {1204, Qt::SizeFDiagCursor}, {1205, Qt::SizeBDiagCursor},
        {1206, Qt::SizeAllCursor}, {33, Qt::SizeHorCursor}, {35, Qt::SizeVerCursor}, {1112, Qt::WaitCursor},
    };
    for (const auto& [number, shape] : table) {
        AVCursor cursor = standardCursor(number);
        ASSERT_NE(cursor, nullptr) << number;
        EXPECT_EQ(cursor->shape(), shape) << number;
        EXPECT_EQ(standardCursor(number), cursor) << "one handle per number";
    }
    EXPECT_EQ(standardCursor(4242), nullptr);
    ASSERT_NE(systemCursor(cursors::SystemWatch), nullptr);
    EXPECT_EQ(systemCursor(cursors::SystemWatch)->shape(), Qt::WaitCursor);

    AVCursor saved = currentCursor();
    setCursor(standardCursor(1112));
    EXPECT_EQ(currentCursor(), standardCursor(1112));
    // Setting a null cursor falls back to standardCursor(1000), and the saved cursor is restored
    // so later tests find the state as it was.
    setCursor(nullptr);
    EXPECT_EQ(currentCursor(), standardCursor(1000));
    setCursor(saved);
}

} // namespace
