// A main window over the viewer model with alerts answered by script, and
// helpers to look at what its page views show.
#pragma once

#include <QApplication>
#include <QImage>
#include <QRect>
#include <QString>
#include <QPointer>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "DocumentTab.h"
#include "DocumentTabs.h"
#include "MainWindow.h"
#include "PageView.h"
#include "ProgressDialog.h"
#include "TestPaths.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"
#include "host/view_drawing.h"
#include "host/view_page_view.h"

namespace workbenchtest {

class WorkbenchFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<workbench::MainWindow>();
        window->resize(900, 760);
        window->show();
        // Answers come from the script; every alert is recorded.
        host::setAlertPresenter(nullptr);
        host::clearQueuedAlertAnswers();
        host::clearRecordedAlerts();
    }
    void TearDown() override
    {
        host::clearQueuedAlertAnswers();
        window.reset();
        host::closeAllDocs();
        settle();
    }

    // Lets queued updates and deferred deletions run.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    static std::string sample(const std::string& name) { return testsupport::sourceDir() + "/samples/" + name; }
    // A copy of a sample in the scratch folder, free to be changed.
    std::string copyOf(const std::string& name)
    {
        const std::string path = scratch.file(name);
        std::filesystem::copy_file(sample(name), path, std::filesystem::copy_options::overwrite_existing);
        return path;
    }

    workbench::DocumentTab* front() const { return window->frontDocument(); }
    host::AVPageView* frontView() const { return front()->pageView()->view(); }
    QImage frontImage() const
    {
        front()->pageView()->refresh();
        return front()->pageView()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The dialog the menu item shows, run as the window runs a command.
    template <typename Dialog>
    Dialog* openedBy(const std::function<void()>& item)
    {
        const QWidgetList before = QApplication::topLevelWidgets();
        window->runCommand(item);
        settle();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<Dialog*>(widget); dialog && !before.contains(widget))
                return dialog;
        ADD_FAILURE() << "no dialog opened";
        return nullptr;
    }
    // Deletes every window a test left open but the main window and its
    // progress window.
    void deleteOtherWindows()
    {
        std::vector<QPointer<QWidget>> left;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget != window.get() && widget != &window->progress())
                left.emplace_back(widget);
        for (const QPointer<QWidget>& widget : left)
            delete widget.data();
    }

    testsupport::ScratchFolder scratch;
    std::unique_ptr<workbench::MainWindow> window;
};

// Pixels darker than mid-grey inside `area`.
inline int darkPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += qGray(image.pixel(x, y)) < 100;
    return count;
}

} // namespace workbenchtest
