// The Edit menu's commands go to the selection server of the front
// document's selection, and are enabled as that server answers.
#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include "MenuBarBuilder.h"
#include "WorkbenchFixture.h"
#include "host/menus.h"
#include "host/view_selection.h"

using namespace workbenchtest;

namespace {

// Records the last `copy` call the test server got, to check where Copy was sent.
struct ServerCalls {
    host::AVDoc* copiedFrom = nullptr;
    host::AVSelectionData copied = nullptr;
};
// Global, because the server's callbacks are lambdas without captures.
ServerCalls gCalls;

// Built once by an immediately invoked lambda. Copy is always allowed and Paste never is, so the
// menu's enabling can be checked against both answers.
const host::AVDocSelectionServerRec kLinkServer = [] {
    host::AVDocSelectionServerRec server;
    server.getType = [] { return host::atomFromString("Test:LinkSelection"); };
    server.canCopy = [](host::AVDoc*, host::AVSelectionData) { return true; };
    server.copy = [](host::AVDoc* doc, host::AVSelectionData data) { gCalls = {doc, data}; };
    server.canPaste = [](host::AVDoc*) { return false; };
    server.paste = [](host::AVDoc*) {};
    return server;
}();

using EditMenuTest = WorkbenchFixture;

TEST_F(EditMenuTest, CopyGoesToTheServerOfTheFrontDocumentsSelection)
{
    ASSERT_TRUE(host::registerSelectionServer(&kLinkServer));
    ASSERT_TRUE(window->openFile(QString::fromStdString(sample("letter-1.pdf"))));
    ASSERT_TRUE(window->openFile(QString::fromStdString(sample("letter-2.pdf"))));
    host::AVDoc* selected = window->documents().documents()[0]->doc();
    // The address of `link` is the selection data, so `copy` must receive exactly this pointer.
    int link = 7;
    ASSERT_TRUE(host::docSetSelection(selected, host::atomFromString("Test:LinkSelection"), &link, false));

    QMenu* edit = window->menus().menuFor(host::menubar().menuByName("Edit"));
    const auto action = [&](const char* name) { return window->menus().actionFor(host::menubar().menuItemByName(name)); };
    emit edit->aboutToShow();
    EXPECT_FALSE(action("Copy")->isEnabled()) << "the front document has no selection";
    emit edit->aboutToHide();

    // Moves letter-1, the document with the selection, to the front.
    window->documents().setCurrentIndex(0);
    emit edit->aboutToShow();
    EXPECT_TRUE(action("Copy")->isEnabled());
    EXPECT_FALSE(action("Paste")->isEnabled());
    EXPECT_EQ(action("Copy")->shortcut(), QKeySequence(QKeySequence::Copy));
    action("Copy")->trigger();
    EXPECT_EQ(gCalls.copiedFrom, selected);
    EXPECT_EQ(gCalls.copied, &link);
    emit edit->aboutToHide();

    // Clears the selection and unregisters the server, so later tests start without either.
    host::docClearSelection(selected, false);
    host::unregisterSelectionServer(host::atomFromString("Test:LinkSelection"));
}

} // namespace
