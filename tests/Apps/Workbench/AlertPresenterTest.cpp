// Alerts as message boxes: what the box shows and how its answer maps back.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "AlertPresenter.h"
#include "MainWindow.h"
#include "host/view_alerts.h"

using workbench::alertAnswer;
using workbench::makeAlertBox;

namespace {

// Keeps the order that box.buttons() gives, so a test can check the order the buttons show in.
QStringList buttonTitles(const QMessageBox& box)
{
    QStringList titles;
    for (QAbstractButton* button : box.buttons())
        titles << button->text();
    return titles;
}

// Presses a key in, or clicks a button of, the next message box shown.
void whenTheBoxShows(std::function<void(QMessageBox&)> act)
{
    // The action is copied into the lambda because the caller's argument is gone by the time the
    // timer fires. The timer fires inside the box's modal loop, so the active modal widget is the
    // box. A failed ASSERT_NE leaves only the lambda.
    QTimer::singleShot(0, [act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        act(*box);
    });
}

TEST(AlertPresenterTest, TheBoxShowsTitleMessageIconAndButtonsInOrder)
{
    // With three titles, the first becomes the default button and the last the escape button.
    const host::AlertRequest request{nullptr, "Split", "3 files were written.", host::AlertIconWarning, false,
                                     {"Open Folder", "Cancel", "Done"}};
    auto box = makeAlertBox(request, nullptr);
    EXPECT_EQ(box->windowTitle(), "Split");
    EXPECT_EQ(box->text(), "3 files were written.");
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_EQ(buttonTitles(*box), (QStringList{"Open Folder", "Cancel", "Done"}));
    EXPECT_EQ(box->defaultButton()->text(), "Open Folder");
    EXPECT_EQ(box->escapeButton()->text(), "Done");
}

TEST(AlertPresenterTest, IconsMapToMessageBoxIcons)
{
    // An icon number that names no icon, such as 99, shows no icon, the same as AlertIconNone.
    const std::pair<int, QMessageBox::Icon> cases[] = {
        {host::AlertIconError, QMessageBox::Critical},   {host::AlertIconWarning, QMessageBox::Warning},
        {host::AlertIconQuestion, QMessageBox::Question}, {host::AlertIconNote, QMessageBox::Information},
        {host::AlertIconNone, QMessageBox::NoIcon},       {99, QMessageBox::NoIcon},
    };
    for (const auto& [icon, expected] : cases)
        EXPECT_EQ(makeAlertBox({nullptr, "t", "m", icon, false, {"OK"}}, nullptr)->icon(), expected) << icon;
}

TEST(AlertPresenterTest, TheAnswerIsTheButtonClickedAndEscapeAnswersTheLast)
{
    workbench::MainWindow window;
    // Answers count from 1: clicking buttons()[1], "No", answers 2, and the recorded alert keeps
    // that same answer.
    whenTheBoxShows([](QMessageBox& box) { box.buttons()[1]->click(); });
    EXPECT_EQ(host::alert({nullptr, "", "Replace the file?", host::AlertIconQuestion, false, {"Yes", "No", "Cancel"}}),
              2);
    EXPECT_EQ(host::recordedAlerts().back().answer, 2);

    // Escape presses the escape button, which alertConfirm reports as false.
    whenTheBoxShows([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
    EXPECT_FALSE(host::alertConfirm("Delete all links?"));

    // alertConfirm gives only a message, so the box carries DefaultAlertTitle. Return presses the
    // default button, which alertConfirm reports as true.
    whenTheBoxShows([](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), host::DefaultAlertTitle);
        QTest::keyClick(&box, Qt::Key_Return);
    });
    EXPECT_TRUE(host::alertConfirm("Keep going?"));
}

TEST(AlertPresenterTest, AnUnclickedBoxAnswersItsEscapeButton)
{
    // Without a click, the answer is the escape button's 1-based place: "B", the last of two,
    // gives 2.
    auto box = makeAlertBox({nullptr, "t", "m", host::AlertIconNote, false, {"A", "B"}}, nullptr);
    EXPECT_EQ(alertAnswer(*box), 2);
}

} // namespace
