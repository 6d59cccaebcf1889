// The window shows the host's action editors, modal over itself, for as
// long as it lives; without it (the headless runner) none shows.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "MainWindow.h"
#include "PdfFixtures.h"
#include "TestPaths.h"
#include "host/action_handlers.h"
#include "host/view_documents.h"
#include "host/view_modal.h"

namespace {

TEST(WorkbenchActionEditors, TheWindowShowsTheEditorOverItselfWhileItLives)
{
    testsupport::ScratchFolder folder;
    testsupport::PdfBuilder().pages(1).write(folder.file("in.pdf"));
    const host::ASAtom uri = host::atomFromString("URI");
    host::AVActionHandlerProcs procs = host::actionHandlerProcs(host::actionHandlerByType(uri));
    ASSERT_NE(procs, nullptr);
    // Declared outside the window's block so that the same variable can take a second action after
    // the window is gone.
    host::PDAction action;
    {
        workbench::MainWindow window;
        window.show();
        QApplication::setActiveWindow(&window);
        host::AVDoc* doc = host::openDocFromFile(host::pathFromText(folder.file("in.pdf")));
        ASSERT_NE(doc, nullptr);
        action = host::newAction(doc->pdDoc(), uri);
        QWidget* parent = nullptr;
        int depth = 0;
        // A zero-delay single shot runs only once an event loop spins, here the editor's modal
        // loop inside doProperties. The lambda therefore sees the editor as the active modal
        // widget and records its parent and the modal depth while it is open. Clicking OK then
        // ends that loop, so doProperties returns.
        QTimer::singleShot(0, [&] {
            auto* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            parent = editor->parentWidget();
            depth = host::modalDepth();
            editor->findChild<QLineEdit*>("uriLineEdit")->setText("https://example.org/");
            editor->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
        });
        EXPECT_TRUE(procs->doProperties(nullptr, action, doc));
        EXPECT_EQ(parent, &window);
        EXPECT_EQ(depth, 1) << "the viewer is modal while the editor is up";
        EXPECT_EQ(host::modalDepth(), 0);
        EXPECT_EQ(host::cosStringValue(host::cosDictGet(action.cosObj(), "URI")), "https://example.org/");
        // The documents are closed while the window still exists, before the block's end destroys
        // it.
        host::closeAllDocs();
    }
    // With the window destroyed, no presenter is left to show an editor.
    EXPECT_FALSE(host::hasActionEditorPresenter());
    const host::PDDoc unseen = host::openDocument(host::pathFromText(folder.file("in.pdf")));
    action = host::newAction(unseen, uri);
    // With no presenter, doProperties answers false and writes no URI key into the new action.
    EXPECT_FALSE(procs->doProperties(nullptr, action, nullptr)) << "no window, no editor";
    EXPECT_FALSE(host::cosDictKnown(action.cosObj(), "URI"));
    host::closeDocument(unseen);
}

} // namespace
