// The plug-ins' modeless dialogs over the workbench window: each stays
// above the window (it is the dialog's transient parent, also for a level
// dialog whose own parent hides itself), opens beside the page rather than
// over it, and closes when the window closes, so that the program ends.
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "AppDataScope.h"
#include "DialogKeeper.h"
#include "PdfFixtures.h"
#include "Radidezive/Ui/BuildBookmarksDialogs.h"
#include "Radidezive/Ui/CBuildBookmarksDlg.h"
#include "TOC/Ui/UTocCallbacks.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Vezavi/Ui/Audit/CAuditorDlg.h"
#include "Vezavi/Ui/ULCallbacks.h"
#include "WorkbenchFixture.h"

using namespace workbenchtest;

namespace {

struct Opener {
    const char* name;
    std::function<void()> open;
};

const std::vector<Opener> kModelessDialogs = {
    {"Build Bookmarks", [] { ShowBuildBookmarksDialog(); }},
    {"Create Keyword Links", [] { ULCallbacks::LKeywordLinkExec(nullptr); }},
    {"Find/Replace Destinations", [] { ULCallbacks::LFindReplaceDestinationsFileExec(nullptr); }},
    {"Audit Links", [] { LAuditorExec(nullptr); }},
    {"Table of Contents", [] { UTocCallbacks::TocExec(nullptr); }},
};

// The visible windows other than `except`.
std::vector<QWidget*> shownWindows(const QWidget* except)
{
    std::vector<QWidget*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != except && widget->isVisible())
            shown.push_back(widget);
    return shown;
}

QWidget* newWindow(const QWidget* except, const std::vector<QWidget*>& before)
{
    for (QWidget* widget : shownWindows(except))
        if (std::find(before.begin(), before.end(), widget) == before.end())
            return widget;
    return nullptr;
}

class DialogsOverWindow : public WorkbenchFixture {
protected:
    void SetUp() override
    {
        UOrvindaleUtils::SetupAppDataFolders();
        WorkbenchFixture::SetUp();
        // A small window at the screen's left leaves room beside it.
        const QRect screen = window->screen()->availableGeometry();
        window->setGeometry(screen.left(), screen.top(), screen.width() / 3, screen.height() * 2 / 3);
        const std::string path = scratch.file("doc.pdf");
        testsupport::PdfBuilder().pages(3).write(path);
        ASSERT_TRUE(window->openFile(QString::fromStdString(path)));
        settle();
    }
    void TearDown() override
    {
        std::vector<QPointer<QWidget>> left;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget != window.get())
                left.emplace_back(widget);
        for (const QPointer<QWidget>& widget : left)
            delete widget.data();
        WorkbenchFixture::TearDown();
    }
    testsupport::AppDataScope appData;
};

TEST_F(DialogsOverWindow, ModelessDialogsStayAboveTheWindowBesideThePageAndCloseWithIt)
{
    const QRect page = host::qrectOfDeviceRect(frontView()->pageDeviceRect(0))
                           .intersected(front()->pageView()->viewport()->rect())
                           .translated(front()->pageView()->viewport()->mapToGlobal(QPoint()));
    ASSERT_FALSE(page.isEmpty());
    for (const Opener& opener : kModelessDialogs) {
        const std::vector<QWidget*> before = shownWindows(window.get());
        opener.open();
        settle();
        QWidget* dialog = newWindow(window.get(), before);
        ASSERT_NE(dialog, nullptr) << opener.name;
        ASSERT_NE(dialog->windowHandle(), nullptr) << opener.name;
        EXPECT_EQ(dialog->windowHandle()->transientParent(), window->windowHandle())
            << opener.name << " does not stay above the window";
        if (dialog->width() <= window->screen()->availableGeometry().width() - window->frameGeometry().width())
            EXPECT_FALSE(dialog->frameGeometry().intersects(page)) << opener.name << " opens over the page";
    }

    window->close();
    settle();
    EXPECT_FALSE(window->isVisible());
    for (QWidget* left : shownWindows(window.get()))
        ADD_FAILURE() << left->windowTitle().toStdString() << " outlives the window";
}

TEST_F(DialogsOverWindow, TheLevelDialogStaysAboveTheWindowWhileItsDialogIsHidden)
{
    const std::vector<QWidget*> before = shownWindows(window.get());
    ShowBuildBookmarksDialog();
    settle();
    auto* build = qobject_cast<CBuildBookmarksDlg*>(newWindow(window.get(), before));
    ASSERT_NE(build, nullptr);
    build->SetLevel(1);
    settle();
    EXPECT_FALSE(build->isVisible());
    QWidget* level = newWindow(window.get(), before);
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->windowHandle(), nullptr);
    EXPECT_EQ(level->windowHandle()->transientParent(), window->windowHandle());

    // Closing the window closes the level dialog and the dialog it shows again.
    window->close();
    settle();
    for (QWidget* left : shownWindows(window.get()))
        ADD_FAILURE() << left->windowTitle().toStdString() << " outlives the window";
}

TEST(DialogPlacement, ADialogOpensBesideTheWindowWhereThereIsRoomElseOverTheLeastOfThePage)
{
    const QRect screen(0, 0, 1200, 800);
    const QSize dialog(300, 400);
    // Room at the right of the window.
    EXPECT_EQ(workbench::DialogKeeper::placeBeside(dialog, QRect(0, 0, 800, 700), screen, QRect(200, 100, 400, 500)),
              QPoint(800, 0));
    // Room only at the left.
    EXPECT_EQ(workbench::DialogKeeper::placeBeside(dialog, QRect(400, 50, 800, 700), screen, QRect(600, 100, 400, 500)),
              QPoint(100, 50));
    // No room: over the window's side that leaves the page clear.
    EXPECT_EQ(workbench::DialogKeeper::placeBeside(dialog, screen, screen, QRect(100, 100, 600, 500)),
              QPoint(900, 0));
}

} // namespace
