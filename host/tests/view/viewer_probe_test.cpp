// The viewer model as a plug-in meets it: the probe plug-in is loaded, a
// PDF opened in front, its items executed by name and their alerts
// answered by script.
#include <gtest/gtest.h>

#include "PdfFixtures.h"
#include "TestPaths.h"
#include "host/batch.h"
#include "host/loader.h"
#include "host/menus.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"
#include "host/view_modal.h"
#include "host/view_progress.h"
#include "host/view_toolbars.h"

using namespace host;

namespace {

class ViewerProbeTest : public ::testing::Test {
protected:
    // Loads the probe module from the build tree and clears the alert log, any queued answers and
    // any pending cancel, so each test starts with none.
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(loader.load(std::string(ORVINDALE_BUILD_DIR) + "/testmodules/viewer_probe.so", why)) << why;
        clearRecordedAlerts();
        clearQueuedAlertAnswers();
        clearCancel();
    }
    void TearDown() override
    {
        // Documents are closed before the plugin is unloaded.
        closeAllDocs();
        loader.unloadAll();
    }
    // Writes a PDF with the given page count into the scratch folder and opens it; the tests check
    // that it became the active document.
    AVDoc* openInFront(const std::string& name, int pages)
    {
        testsupport::PdfBuilder().pages(pages).write(folder.file(name));
        return openDocFromFile(ASPathName(folder.file(name)));
    }
    // Matches a whole line of the menu description, indent included; the trailing newline keeps "
    // Ask <Test::AskItem>" from matching the same line with " (disabled)" or " (checked)" after
    // it.
    bool treeHas(const std::string& line) { return menubar().describe().find(line + "\n") != std::string::npos; }

    PluginLoader loader;
    testsupport::ScratchFolder folder;
};

TEST_F(ViewerProbeTest, AnItemExecutedByNameAsksAndTheMenuTreeShowsItsStates)
{
    // With no document open the Ask item is described as disabled.
    EXPECT_TRUE(treeHas("  Ask <Test::AskItem> (disabled)")) << menubar().describe();
    AVDoc* doc = openInFront("front.pdf", 1);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(activeDoc(), doc);
    EXPECT_TRUE(treeHas("  Ask <Test::AskItem>"));

    // The queued answer 2 is used by the next alert; the plugin writes it into the document's
    // "Answer" info entry and the item becomes checked.
    queueAlertAnswer(2);
    AVMenuItem* ask = menubar().menuItemByName("Test::AskItem");
    ASSERT_NE(ask, nullptr);
    EXPECT_TRUE(ask->execute());
    ASSERT_EQ(recordedAlerts().size(), 1u);
    EXPECT_EQ(recordedAlerts()[0].request.title, "Probe");
    EXPECT_EQ(recordedAlerts()[0].request.buttons, (std::vector<std::string>{"All", "Cancel", "Dead"}));
    EXPECT_EQ(recordedAlerts()[0].answer, 2);
    EXPECT_EQ(infoText(doc->pdDoc(), "Answer"), "2");
    EXPECT_TRUE(treeHas("  Ask <Test::AskItem> (checked)")) << menubar().describe();

    AVMenuItem* showHide = menubar().menuItemByName("ShowHideToolbarTest::ProbeToolbar");
    ASSERT_NE(showHide, nullptr);
    // The probe toolbar's show/hide item sits one level deeper (four spaces) under Toolbars;
    // hiding the toolbar removes " (checked)".
    EXPECT_TRUE(treeHas("    Probe Toolbar <ShowHideToolbarTest::ProbeToolbar> (checked)"));
    EXPECT_TRUE(showHide->execute());
    EXPECT_FALSE(toolBarByName("Test::ProbeToolbar")->isVisible());
    EXPECT_TRUE(treeHas("    Probe Toolbar <ShowHideToolbarTest::ProbeToolbar>"));
    // Depth 0 means no modal state is left once the item has run.
    EXPECT_EQ(modalDepth(), 0);
}

TEST_F(ViewerProbeTest, AMenuItemRunsABatchCommandOnTheFrontDocument)
{
    AVDoc* doc = openInFront("stamp.pdf", 2);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(menubar().menuItemByName("Test::StampItem")->execute());
    // With no queued answer the dialog still appears and the stamp is applied.
    ASSERT_EQ(recordedAlerts().size(), 1u) << "the command's dialog asks first";
    EXPECT_EQ(recordedAlerts()[0].request.message, "Stamp the documents?");
    EXPECT_EQ(infoText(doc->pdDoc(), "Stamp"), "from the menu");
    EXPECT_EQ(modalDepth(), 0);

    // The entry is emptied first, so a declined run shows as an empty value rather than the
    // earlier stamp.
    setInfoText(doc->pdDoc(), "Stamp", "");
    queueAlertAnswer(2);
    menubar().menuItemByName("Test::StampItem")->execute();
    EXPECT_EQ(infoText(doc->pdDoc(), "Stamp"), "") << "the dialog was declined";
}

TEST_F(ViewerProbeTest, ACancelAfterThreeProgressStepsEndsTheCommandCancelledWithNoModalStateLeft)
{
    AVDoc* doc = openInFront("long.pdf", 6);
    ASSERT_NE(doc, nullptr);
    AVCommand command = commandNew(atomFromString("Test_Stamp"));
    // On a six-page document the cancel arrives after the third progress step; the command ends
    // cancelled, exactly 3 steps were counted, and no stamp is written.
    requestCancelAfterSteps(3);
    EXPECT_EQ(commandExecute(command), CommandCancelled);
    EXPECT_EQ(commandStatus(command), CommandCancelled);
    EXPECT_EQ(progressState().steps, 3);
    EXPECT_EQ(infoText(doc->pdDoc(), "Stamp"), "");
    EXPECT_EQ(modalDepth(), 0);
    commandDestroy(command);
}

TEST_F(ViewerProbeTest, AfterUnloadTheCommandIsKnownButNothingCallsIntoThePlugin)
{
    AVDoc* doc = openInFront("late.pdf", 1);
    // The PDDoc is taken before unloading and used afterwards to check that the document was left
    // untouched.
    const PDDoc pdDoc = doc->pdDoc();
    loader.unloadAll();
    EXPECT_TRUE(isCommandRegistered(atomFromString("Test_Stamp")));
    AVCommand command = commandNew(atomFromString("Test_Stamp"));
    // After unload the command is still registered, but running it gives CommandInError and
    // nothing reaches the plugin.
    EXPECT_EQ(commandRunOnDocument(command, pdDoc, doc), CommandInError);
    EXPECT_EQ(infoText(pdDoc, "Stamp"), "");
    commandDestroy(command);
}

} // namespace
