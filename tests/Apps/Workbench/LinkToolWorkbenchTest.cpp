// The link tool in the workbench window: a link dragged with the mouse on a
// page shown turned is saved with the dragged rectangle in page space, and
// the tool can be left for the hand (its item again, Escape, the Hand Tool
// item and button), after which a click follows a link again.
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QTest>
#include <fstream>
#include <iterator>

#include "PdfFixtures.h"
#include "SavedAnnots.h"
#include "Vezavi/Ui/Tool/CAnnotSelectionServer.h"
#include "Vezavi/Ui/Tool/CAnnotTool.h"
#include "Vezavi/Ui/ULCallbacks.h"
#include "MenuBarBuilder.h"
#include "host/menus.h"
#include "WorkbenchFixture.h"
#include "host/annotations.h"
#include "host/files.h"
#include "host/pd.h"
#include "host/view_tools.h"

using namespace workbenchtest;

namespace {

// Once the button goes down, queues the rest of a drag: the events are
// handled while the tool polls the mouse.
class DragScript : public QObject {
public:
    DragScript(QWidget* target, std::vector<QPoint> moves) : m_target(target), m_moves(std::move(moves))
    {
        target->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress && !m_queued) {
            m_queued = true;
            for (const QPoint& at : m_moves)
                post(QEvent::MouseMove, at, Qt::LeftButton);
            post(QEvent::MouseButtonRelease, m_moves.back(), Qt::NoButton);
        }
        return false;
    }

private:
    void post(QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        QCoreApplication::postEvent(m_target, new QMouseEvent(type, QPointF(at), m_target->mapToGlobal(QPointF(at)),
                                                              Qt::LeftButton, buttons, Qt::NoModifier));
    }
    QWidget* m_target;
    std::vector<QPoint> m_moves;
    bool m_queued = false;
};

} // namespace

using LinkToolWorkbench = WorkbenchFixture;

TEST_F(LinkToolWorkbench, ALinkDraggedOnATurnedPageIsSavedWhereItWasDropped)
{
    static CAnnotSelectionServer server;
    CAnnotTool tool;
    const std::string path = scratch.file("turned.pdf");
    testsupport::PdfBuilder().page(612, 792, 90).page().linkToAction(0, 1).write(path);
    ASSERT_TRUE(window->openFile(QString::fromStdString(path)));
    host::PDPage page = host::acquirePage(front()->doc()->pdDoc(), 0);
    const host::PDAnnot link = host::annotAt(page, 0);
    host::setAnnotRect(link, {host::fixedFromInt(100), host::fixedFromInt(630), host::fixedFromInt(200),
                              host::fixedFromInt(600)});
    ASSERT_TRUE(host::setActiveTool(tool.GetAVTool(), true));
    frontView()->zoomTo(host::ZoomNoVary, 1.0);

    QWidget* viewport = front()->pageView()->viewport();
    const host::AVDevRect r = frontView()->pageRectToDevice(host::annotRect(link));
    const QPoint press((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // Turned clockwise: 30 pixels right is 30 points up the page, 12 pixels
    // down is 12 points to the right of the page.
    DragScript drag(viewport, {press + QPoint(10, 4), press + QPoint(30, 12)});
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, press);
    settle();

    const std::string saved = scratch.file("saved.pdf");
    host::saveDocument(front()->doc()->pdDoc(), host::pathFromText(saved), host::saveflags::Full,
                       host::SaveMode::WriteCopy);
    std::ifstream in(saved, std::ios::binary);
    const std::vector<testsupport::SavedAnnot> annots =
        testsupport::savedAnnots(std::string((std::istreambuf_iterator<char>(in)), {}), 0);
    ASSERT_EQ(annots.size(), 1u);
    const std::vector<double> expected{112, 630, 212, 660};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(annots[0].rect[i], expected[i], 1.0) << i;
    host::setActiveTool(host::toolByName(host::atomFromString(host::HandToolName)), true);
}

TEST_F(LinkToolWorkbench, TheLinkToolIsLeftByItsItemEscapeAndTheHandTool)
{
    static CAnnotSelectionServer server;
    CAnnotTool tool;
    const std::string path = scratch.file("link.pdf");
    testsupport::PdfBuilder().pages(3).linkToAction(0, 2).write(path);
    ASSERT_TRUE(window->openFile(QString::fromStdString(path)));
    const host::ASAtom hand = host::atomFromString(host::HandToolName);
    const auto handIsActive = [&] { return host::toolType(host::activeTool()) == hand; };

    // The item toggles.
    ULCallbacks::LActivateLinkSelectionExec(nullptr);
    ASSERT_EQ(host::activeTool(), tool.GetAVTool());
    ULCallbacks::LActivateLinkSelectionExec(nullptr);
    EXPECT_TRUE(handIsActive()) << "choosing the item again leaves the link tool";

    // Escape in the page view.
    ULCallbacks::LActivateLinkSelectionExec(nullptr);
    ASSERT_EQ(host::activeTool(), tool.GetAVTool());
    QTest::keyClick(front()->pageView(), Qt::Key_Escape);
    EXPECT_TRUE(handIsActive()) << "Escape leaves the link tool";

    // The window's Hand Tool: in the View menu and on a toolbar, checked
    // while the hand is active.
    QAction* handAction = window->handToolAction();
    ASSERT_NE(handAction, nullptr);
    QMenu* view = window->menus().menuFor(host::menubar().menuByName("View"));
    EXPECT_TRUE(view->actions().contains(handAction));
    bool onToolbar = false;
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        onToolbar = onToolbar || (bar->isVisible() && bar->actions().contains(handAction));
    EXPECT_TRUE(onToolbar);
    window->updateFromHost();
    EXPECT_TRUE(handAction->isChecked());
    ULCallbacks::LActivateLinkSelectionExec(nullptr);
    window->updateFromHost();
    EXPECT_FALSE(handAction->isChecked());
    handAction->trigger();
    settle();
    EXPECT_TRUE(handIsActive());
    EXPECT_TRUE(handAction->isChecked());

    // With the hand back, a click on the link follows it.
    frontView()->zoomTo(host::ZoomNoVary, 1.0);
    host::PDPage page = host::acquirePage(front()->doc()->pdDoc(), 0);
    const host::AVDevRect r = frontView()->pageRectToDevice(host::annotRect(host::annotAt(page, 0)));
    QTest::mouseClick(front()->pageView()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    EXPECT_EQ(frontView()->pageNumber(), 2);
}
