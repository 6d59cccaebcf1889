/*
 * Tests document selections. A selection is a type atom and a data pointer on a window. Each type
 * is served by a registered AVDocSelectionServerRec, whose callbacks are told when the server gets
 * or loses the selection. The Edit menu items enable and run by asking the server of the front
 * window's selection. SetUp registers two servers built by makeServer that log each callback into
 * gCalls, tagged with the string the data points at. When nothing is selected, Select All turns to
 * the server whose type matches the active tool.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/menus.h"
#include "host/view_documents.h"
#include "host/view_selection.h"
#include "host/view_tools.h"

using namespace host;

namespace {

// Log of server callbacks in call order. SetUp clears it.
std::vector<std::string> gCalls;
// Read by canCopy each time it is asked, so a test can switch Copy off while a selection exists.
bool gCanCopy = true;

// Selection data here is either null, giving "none", or a pointer to a std::string.
std::string tag(AVSelectionData data) { return data ? *static_cast<std::string*>(data) : "none"; }

// No cut callback is set, so the test expects Cut to stay disabled while Copy and Delete work.
AVDocSelectionServerRec makeServer(ASAtom (*getType)())
{
    AVDocSelectionServerRec server;
    server.getType = getType;
    server.gettingSelection = [](AVDoc*, AVSelectionData data, bool) { gCalls.push_back("getting " + tag(data)); };
    server.losingSelection = [](AVDoc*, AVSelectionData data, bool) { gCalls.push_back("losing " + tag(data)); };
    server.canCopy = [](AVDoc*, AVSelectionData) { return gCanCopy; };
    server.copy = [](AVDoc*, AVSelectionData data) { gCalls.push_back("copy " + tag(data)); };
    server.canDelete = [](AVDoc*, AVSelectionData) { return true; };
    server.deleteSelection = [](AVDoc*, AVSelectionData data) { gCalls.push_back("delete " + tag(data)); };
    server.canSelectAll = [](AVDoc*, AVSelectionData) { return true; };
    // Returns the address of a static string, so the new selection's data stays valid after the
    // call.
    server.selectAll = [](AVDoc*, AVSelectionData) -> AVSelectionData {
        static std::string all = "all";
        gCalls.push_back("select all");
        return &all;
    };
    server.canPaste = [](AVDoc*) { return true; };
    server.paste = [](AVDoc*) { gCalls.push_back("paste"); };
    return server;
}

ASAtom linkType() { return atomFromString("Test:LinkSelection"); }
ASAtom fieldType() { return atomFromString("Test:FieldSelection"); }

class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gCalls.clear();
        gCanCopy = true;
        const AVDocSelectionServerRec links = makeServer(linkType);
        const AVDocSelectionServerRec fields = makeServer(fieldType);
        ASSERT_TRUE(registerSelectionServer(&links));
        ASSERT_TRUE(registerSelectionServer(&fields));
        m_doc = openDocFromPDDoc(createDocument());
        // Opening makes the new window active, and the Edit commands act on the front window.
        ASSERT_EQ(activeDoc(), m_doc);
    }
    void TearDown() override { closeAllDocs(); }
    AVDoc* doc() { return m_doc; }
    // Members, so the addresses used as selection data stay valid for the whole test.
    std::string one = "one", two = "two";

private:
    AVDoc* m_doc = nullptr;
};

TEST_F(SelectionTest, SettingASelectionTellsTheOldServerItLosesAndTheNewOneItGets)
{
    EXPECT_TRUE(docSetSelection(doc(), linkType(), &one, true));
    EXPECT_TRUE(docSetSelection(doc(), fieldType(), &two, true));
    EXPECT_EQ(docSelectionType(doc()), fieldType());
    EXPECT_EQ(docSelection(doc()), &two);
    EXPECT_TRUE(docClearSelection(doc(), true));
    // Clearing with nothing selected reports false.
    EXPECT_FALSE(docClearSelection(doc(), true));
    EXPECT_EQ(docSelectionType(doc()), NullAtom);
    // Switching types tells the old server it is losing before the new one is told it is getting.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"getting one", "losing one", "getting two", "losing two"}));

    // An unknown type with no server is refused, as is a null window. Neither call sets a
    // selection.
    EXPECT_FALSE(docSetSelection(doc(), atomFromString("Test:NoServer"), &one, true));
    EXPECT_FALSE(docSetSelection(nullptr, linkType(), &one, true));
    EXPECT_EQ(docSelection(doc()), nullptr);
}

TEST_F(SelectionTest, EditCommandsGoToTheServerOfTheFrontDocumentsSelection)
{
    AVMenuItem* copy = menubar().menuItemByName("Copy");
    AVMenuItem* del = menubar().menuItemByName("Delete");
    AVMenuItem* cut = menubar().menuItemByName("Cut");
    ASSERT_TRUE(copy && del && cut);
    EXPECT_FALSE(copy->isEnabled()) << "no selection";

    docSetSelection(doc(), linkType(), &one, true);
    // Drops the "getting one" entry, so the log below holds only the edit commands.
    gCalls.clear();
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_FALSE(cut->isEnabled()) << "the server has no cut";
    EXPECT_TRUE(copy->execute());
    EXPECT_TRUE(del->execute());
    EXPECT_EQ(gCalls, (std::vector<std::string>{"copy one", "delete one"}));

    gCanCopy = false;
    // isEnabled asks the server again each time, so the change shows at once.
    EXPECT_FALSE(copy->isEnabled());

    closeDoc(doc());
    // With no window left, the edit commands are disabled.
    EXPECT_FALSE(del->isEnabled()) << "no front document";
}

TEST_F(SelectionTest, SelectAllWithoutASelectionGoesToTheServerOfTheActiveToolsType)
{
    // Static, so the record outlives its registration, which ends with unregisterTool at the close
    // of the test.
    static AVToolRec tool;
    tool.getType = [](AVTool) { return linkType(); };
    ASSERT_TRUE(registerTool(&tool));
    AVMenuItem* selectAll = menubar().menuItemByName("SelectAll");
    AVMenuItem* paste = menubar().menuItemByName("Paste");
    ASSERT_TRUE(selectAll && paste);
    EXPECT_FALSE(selectAll->isEnabled()) << "the hand tool has no server";

    setActiveTool(&tool, true);
    EXPECT_TRUE(selectAll->isEnabled());
    EXPECT_TRUE(selectAll->execute());
    EXPECT_EQ(docSelectionType(doc()), linkType());
    EXPECT_EQ(tag(docSelection(doc())), "all");
    EXPECT_TRUE(paste->execute());
    // The data returned by selectAll becomes the selection, so the server is then told it is
    // getting "all". Paste goes to the same server.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"select all", "getting all", "paste"}));

    // Restores the hand tool before unregistering, so the next test starts from the default tool.
    setActiveTool(toolByName(atomFromString(HandToolName)), true);
    unregisterTool(&tool);
}

TEST_F(SelectionTest, AServerWithoutATypeIsRefused)
{
    AVDocSelectionServerRec untyped;
    // A record with no getType is refused, and so is one whose getType returns NullAtom.
    EXPECT_FALSE(registerSelectionServer(&untyped));
    untyped.getType = [] { return NullAtom; };
    EXPECT_FALSE(registerSelectionServer(&untyped));
    EXPECT_FALSE(registerSelectionServer(nullptr));
}

} // namespace
