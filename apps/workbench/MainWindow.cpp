#include "MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenuBar>
#include <QTimer>

#include "AlertPresenter.h"
#include "MenuBarBuilder.h"
#include "ModalGuard.h"
#include "PopUpMenu.h"
#include "ProgressDialog.h"
#include "ToolbarBuilder.h"
#include "host/menus.h"
#include "host/view_alerts.h"
#include "host/view_cursors.h"
#include "host/view_idle.h"
#include "host/view_modal.h"
#include "host/view_progress.h"

namespace workbench {
namespace {

constexpr const char* kWindowTitle = "Orvindale Workbench";
// Idle procedures and toolbar enable states are looked at this often.
constexpr int kIdleIntervalMs = 100;

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), m_progress(new ProgressDialog(this)), m_modalGuard(new ModalGuard(this)),
      m_idle(new QTimer(this))
{
    setWindowTitle(QString::fromLatin1(kWindowTitle));
    resize(1000, 800);
    const CommandRunner run = [this](const std::function<void()>& command) { runCommand(command); };
    m_menus = std::make_unique<MenuBarBuilder>(menuBar(), run);
    m_toolbars = std::make_unique<ToolbarBuilder>(this, *m_menus, run);
    createOwnActions();
    installPresenters();
    updateFromHost();
    connect(m_idle, &QTimer::timeout, this, &MainWindow::onIdle);
    m_idle->start(kIdleIntervalMs);
}

MainWindow::~MainWindow() { removePresenters(); }

void MainWindow::installPresenters()
{
    installAlertPresenter([this]() -> QWidget* {
        QWidget* active = QApplication::activeModalWidget();
        return active ? active : this;
    });
    host::setPopUpPresenter([](host::AVMenu* menu, host::AVPageView*, host::AVDevPoint) {
        return pickFromPopUpMenu(menu, QCursor::pos());
    });
    host::setCursorPresenter([this](host::AVCursor cursor) {
        if (QWidget* target = centralWidget())
            target->setCursor(cursor ? cursor->shape() : Qt::ArrowCursor);
    });
}

void MainWindow::removePresenters()
{
    host::setAlertPresenter(nullptr);
    host::setPopUpPresenter(nullptr);
    host::setCursorPresenter(nullptr);
}

void MainWindow::createOwnActions()
{
    auto* quit = new QAction(tr("Quit"), this);
    quit->setShortcut(QKeySequence::Quit);
    connect(quit, &QAction::triggered, this, &QWidget::close);
    m_menus->setOwnActions("File", {}, {quit});
}

void MainWindow::runCommand(const std::function<void()>& command)
{
    if (m_commandRunning || host::modalDepth() > 0)
        return;
    m_commandRunning = true;
    host::clearCancel();
    command();
    host::endProgressIfRunning();
    m_commandRunning = false;
    // Not at once: the action that started the command may be one the
    // update takes away.
    QTimer::singleShot(0, this, &MainWindow::updateFromHost);
}

void MainWindow::updateFromHost()
{
    m_menus->update();
    m_toolbars->update();
    m_toolbars->refreshStates();
}

void MainWindow::onIdle()
{
    if (m_commandRunning || host::modalDepth() > 0)
        return;
    host::runIdleProcs();
    m_toolbars->refreshStates();
}

} // namespace workbench
