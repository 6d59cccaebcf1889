// Driving a modeless dialog's run in the workbench as the user does: the
// message boxes answered, the progress window's Cancel pressed, Escape to
// the widget with the keyboard, and where the keyboard is afterwards; a
// fixture with alerts as the workbench shows them.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "AlertPresenter.h"
#include "AppDataScope.h"
#include "BoxAnswerer.h"
#include "PdfFixtures.h"
#include "ProgressDialog.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "WorkbenchFixture.h"
#include "host/view_alerts.h"
#include "host/view_progress.h"

namespace workbenchtest {

// Presses the progress window's Cancel as soon as a run has begun on it.
inline void CancelOnceTheRunBegins(workbench::ProgressDialog& progress, bool& pressed)
{
    auto* poll = new QTimer(&progress);
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, [poll, &progress, &pressed] {
        if (!host::progressState().running || !progress.isVisible() || !progress.cancelButton()->isEnabled())
            return;
        progress.cancelButton()->click();
        pressed = true;
        poll->deleteLater();
    });
    poll->start();
}

// While it lives, the window system names `window` active whenever any
// other dialog window hides: what a window manager does with the keyboard
// of a window that closes over another. At once, before the program goes
// on; or later, once the program is back in its event loop and has done
// what it queued there, as a window manager's word comes after the
// program's own requests.
class KeyboardFallsTo : public QObject {
public:
    enum class When { AtOnce, Later };
    explicit KeyboardFallsTo(QWidget* window, When when = When::AtOnce) : mWindow(window), mWhen(when)
    {
        QApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && !event->spontaneous() && watched != mWindow)
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow() && mWindow->isVisible()) {
                if (mWhen == When::AtOnce)
                    QApplication::setActiveWindow(mWindow);
                else
                    // Two turns of the event loop: after what the program
                    // queued as the dialog hid; through the window system,
                    // whose focus window it changes.
                    QTimer::singleShot(0, this, [this] {
                        QTimer::singleShot(0, this, [this] {
                            if (mWindow && mWindow->isVisible())
                                mWindow->activateWindow();
                        });
                    });
            }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> mWindow;
    When mWhen;
};

// Waits until `window` is the active window, as the user sees it after
// the windows over it closed.
inline bool Active(QWidget* window)
{
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 5000);
}

// Escape as the user presses it: to the widget with the keyboard.
inline void PressEscape()
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    if (!target) {
        ADD_FAILURE() << "no window has the keyboard: Escape goes nowhere";
        return;
    }
    QTest::keyClick(target, Qt::Key_Escape);
}

// `window` is active with `widget` holding the keyboard.
inline ::testing::AssertionResult KeyboardOn(QWidget* window, QWidget* widget)
{
    const bool on = QTest::qWaitFor(
        [&] { return QApplication::activeWindow() == window && QApplication::focusWidget() == widget; }, 5000);
    if (on)
        return ::testing::AssertionSuccess();
    QWidget* active = QApplication::activeWindow();
    QWidget* focus = QApplication::focusWidget();
    return ::testing::AssertionFailure() << "the keyboard is with "
                                         << (active ? active->metaObject()->className() : "no window") << " / "
                                         << (focus ? focus->metaObject()->className() : "no widget") << ", not "
                                         << window->metaObject()->className() << " / "
                                         << widget->metaObject()->className();
}

// `dialog` is active with one of its widgets holding the keyboard.
inline ::testing::AssertionResult KeyboardIn(QWidget* dialog)
{
    const bool in = QTest::qWaitFor(
        [dialog] {
            QWidget* focus = QApplication::focusWidget();
            return QApplication::activeWindow() == dialog && focus && focus->window() == dialog;
        },
        5000);
    if (in)
        return ::testing::AssertionSuccess();
    QWidget* active = QApplication::activeWindow();
    return ::testing::AssertionFailure() << "the keyboard is with "
                                         << (active ? active->metaObject()->className() : "no window")
                                         << ", not the dialog";
}

// The main window with alerts as the workbench shows them (message boxes
// over the window); the windows a case left open go with it.
class ModelessRunFixture : public WorkbenchFixture {
protected:
    void SetUp() override
    {
        UOrvindaleUtils::SetupAppDataFolders();
        WorkbenchFixture::SetUp();
        workbench::installAlertPresenter([this]() -> QWidget* {
            QWidget* modal = QApplication::activeModalWidget();
            return modal ? modal : window.get();
        });
    }
    void TearDown() override
    {
        host::setAlertPresenter(nullptr);
        deleteOtherWindows();
        host::clearCancel();
        WorkbenchFixture::TearDown();
    }

    // The dialog the menu item shows.
    template <typename Dialog>
    Dialog* Open(const std::function<void()>& item) { return openedBy<Dialog>(item); }

    // The dialog the menu item shows, whatever its class.
    QDialog* OpenDialog(const std::function<void()>& item) { return Open<QDialog>(item); }

    // A document of its own, at the front with the keyboard on its page.
    void OpenFront(testsupport::PdfBuilder& builder, const std::string& name)
    {
        const std::string path = scratch.file(name);
        builder.write(path);
        ASSERT_TRUE(window->openFile(QString::fromStdString(path)));
        settle();
        window->activateWindow();
        front()->pageView()->setFocus();
        settle();
    }

    // The main window is active with the page view holding the keyboard.
    ::testing::AssertionResult KeyboardOnTheDocument() const { return KeyboardOn(window.get(), front()->pageView()); }

    testsupport::AppDataScope appData;
};

} // namespace workbenchtest
