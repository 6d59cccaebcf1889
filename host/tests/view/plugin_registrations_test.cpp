/*
 * Checks that forgetPluginRegistrations removes everything a plug-in registered: its tool and the
 * active-tool choice, its selection server and a window's selection of that type, idle procedures,
 * notifications and exported function tables. Afterwards the plug-in may free its own records. The
 * test registers one of each, checks the table version rule, unloads, and then checks that every
 * lookup comes back empty.
 */
#include <gtest/gtest.h>

#include "host/exported_tables.h"
#include "host/notifications.h"
#include "host/plugin_registrations.h"
#include "host/view_documents.h"
#include "host/view_idle.h"
#include "host/view_selection.h"
#include "host/view_tools.h"

using namespace host;

namespace {

void idle(void*) {}
void closed(AVDoc*, void*) {}

TEST(PluginRegistrationsTest, AfterUnloadNothingPointsIntoAPluginAnyMore)
{
    auto* tool = new AVToolRec;
    tool->getType = [](AVTool) { return atomFromString("Test:Unloaded"); };
    ASSERT_TRUE(registerTool(tool));
    ASSERT_TRUE(setActiveTool(tool, true));
    AVDocSelectionServerRec server;
    server.getType = [] { return atomFromString("Test:Unloaded"); };
    ASSERT_TRUE(registerSelectionServer(&server));
    int data = 0;
    AVDoc* doc = openDocFromPDDoc(createDocument());
    ASSERT_TRUE(docSetSelection(doc, atomFromString("Test:Unloaded"), &data, false));
    registerIdleProc(idle, nullptr, 0);
    registerNotification<notify::AVDocDidClose>(closed, atomFromString("Test"), nullptr);
    static const int table = 7;
    exportFunctionTable("Test:Table", makeVersion(1, 2), &table);
    // A table exported at version 1.2 is returned for a request of 1.0 but not for 1.3.
    EXPECT_EQ(importFunctionTable("Test:Table", makeVersion(1, 0)), &table);
    EXPECT_EQ(importFunctionTable("Test:Table", makeVersion(1, 3)), nullptr) << "too old for the caller";
    EXPECT_EQ(importFunctionTable("Test:Other", 0), nullptr);

    forgetPluginRegistrations();
    delete tool; // the plug-in frees its record at unload, as it may

    // The active tool falls back to the hand tool, which is left as the only registered tool.
    EXPECT_EQ(toolType(activeTool()), atomFromString(HandToolName));
    EXPECT_EQ(registeredTools().size(), 1u);
    EXPECT_EQ(toolByName(atomFromString("Test:Unloaded")), nullptr);
    EXPECT_EQ(selectionServerByType(atomFromString("Test:Unloaded")), nullptr);
    EXPECT_EQ(docSelection(doc), nullptr);
    EXPECT_EQ(idleProcCount(), 0u);
    EXPECT_EQ(notificationCount(), 0u);
    // A click with no view reaches no tool and reports false.
    EXPECT_FALSE(dispatchClick(nullptr, 1, 1));
    EXPECT_EQ(importFunctionTable("Test:Table", 0), nullptr);
}

} // namespace
