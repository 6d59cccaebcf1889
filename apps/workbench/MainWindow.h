// The workbench's main window: the host's menus and toolbars over the
// viewer model, with the presenters that put the model's alerts, progress,
// pop-up menus and cursors on screen.
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

class QTimer;

namespace workbench {

class MenuBarBuilder;
class ModalGuard;
class ProgressDialog;
class ToolbarBuilder;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Runs something that calls into the plug-in: refused while the viewer
    // is modal or another command runs; the cancel request is cleared
    // before, a progress operation left running is ended after, and the
    // menus and toolbars are brought up to date.
    void runCommand(const std::function<void()>& command);
    // Brings the menu bar and toolbars in line with the host's (after the
    // plug-ins have loaded, after each command).
    void updateFromHost();

    MenuBarBuilder& menus() { return *m_menus; }
    ToolbarBuilder& toolbars() { return *m_toolbars; }
    ProgressDialog& progress() { return *m_progress; }

private:
    void installPresenters();
    void removePresenters();
    void createOwnActions();
    void onIdle();

    std::unique_ptr<MenuBarBuilder> m_menus;
    std::unique_ptr<ToolbarBuilder> m_toolbars;
    ProgressDialog* m_progress;
    ModalGuard* m_modalGuard;
    QTimer* m_idle;
    bool m_commandRunning = false;
};

} // namespace workbench
