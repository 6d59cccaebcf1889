// Alerts that list a line per file fit the screen they show on: the whole
// message in a part that scrolls, every button within the screen and
// answering as before; a short alert is shown as before.
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "AppDataScope.h"
#include "DialogDriving.h"
#include "MainWindow.h"
#include "SM/Engine/Merge/MergeMessages.h"
#include "SM/Engine/Merge/MergeReports.h"
#include "SM/Ui/CMergeDlg.h"
#include "TestPaths.h"
#include "host/layers.h"
#include "host/view_alerts.h"

namespace {

// What a merge of `files` sources whose lists of layers are damaged says
// when it is done: its sentence, then a line for each source.
std::string mergeOfDamagedLayersSays(int files)
{
    std::vector<std::string> notes;
    for (int i = 0; i < files; ++i)
        notes.push_back(host::layersNotKeptNote("/home/user/Scans/2026/batch " + std::to_string(i)
                                                + "/layers_list_not_a_dictionary.pdf"));
    return MergeReports::WithInputNotes(MergeMessages::kMergeSucceeded, notes);
}

QRect onScreen(const QWidget& widget) { return {widget.mapToGlobal(QPoint(0, 0)), widget.size()}; }

// Acts on the next message box shown, once it shows.
void whenTheBoxShows(std::function<void(QMessageBox&)> act)
{
    testsupport::WhenModal<QMessageBox>([act](QMessageBox* box) { act(*box); });
}

// Whether `box` fits its screen's available area with all its buttons in it,
// and shows the whole of `message` in a part that scrolls to its end.
void expectFitsWithTheMessageScrolled(QMessageBox& box, const QString& message)
{
    const QRect available = box.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(box.frameGeometry()))
        << box.frameGeometry().width() << "x" << box.frameGeometry().height() << " on " << available.width() << "x"
        << available.height();
    for (QAbstractButton* button : box.buttons())
        EXPECT_TRUE(available.contains(onScreen(*button))) << button->text().toStdString() << " out of the screen";
    EXPECT_EQ(box.text(), message) << "the message is kept whole";
    auto* area = box.findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr) << "the message does not scroll";
    auto* label = qobject_cast<QLabel*>(area->widget());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), message);
    EXPECT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse) << "the message can be selected";
    // It is shown, many lines at a time.
    EXPECT_TRUE(label->isVisible());
    EXPECT_GE(area->viewport()->height(), 10 * label->fontMetrics().lineSpacing());
    // The label has room for every line, and the scroll reaches its end.
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    QScrollBar* bar = area->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->maximum(), label->height() - area->viewport()->height());
}

// A real alert of the workbench (through the host's alert presenter) whose
// message is the merge's closing words over 300 damaged sources: it fits the
// screen, and a click on its OK, which is on the screen, answers OK.
TEST(LastEdges, AlertOf300FileLinesFitsTheScreen)
{
    workbench::MainWindow window;
    window.show();
    const std::string message = mergeOfDamagedLayersSays(300);
    whenTheBoxShows([&](QMessageBox& box) {
        expectFitsWithTheMessageScrolled(box, QString::fromStdString(message));
        QTest::mouseClick(box.buttons().front(), Qt::LeftButton);
    });
    host::AlertRequest request;
    request.message = message;
    request.icon = host::AlertIconNote;
    request.buttons = {"OK"};
    EXPECT_EQ(host::alert(request), 1);
    EXPECT_EQ(host::recordedAlerts().back().request.message, message);
}

// Return answers the default (first) button and Escape the last, whether the
// keyboard is on the buttons or in the message that scrolls.
TEST(LastEdges, AlertOfManyLinesAnswersItsKeysWhereverTheKeyboardIs)
{
    workbench::MainWindow window;
    window.show();
    const struct {
        Qt::Key key;
        bool inTheMessage;
        int answer;
    } cases[] = {
        {Qt::Key_Return, false, 1},
        {Qt::Key_Escape, false, 3},
        {Qt::Key_Return, true, 1},
        {Qt::Key_Escape, true, 3},
    };
    for (const auto& c : cases) {
        whenTheBoxShows([&](QMessageBox& box) {
            auto* area = box.findChild<QScrollArea*>();
            EXPECT_NE(area, nullptr);
            if (c.inTheMessage && area)
                area->setFocus();
            QWidget* focused = box.focusWidget() ? box.focusWidget() : &box;
            QTest::keyClick(focused, c.key);
        });
        EXPECT_EQ(host::alert({nullptr, "Merge", mergeOfDamagedLayersSays(300), host::AlertIconWarning, false,
                               {"OK", "Skip", "Cancel"}}),
                  c.answer)
            << c.key << (c.inTheMessage ? " in the message" : " on the buttons");
    }
}

// A message that fits is shown as any message box shows it: no part that
// scrolls, the label where QMessageBox puts it.
TEST(LastEdges, AlertThatFitsIsShownAsBefore)
{
    workbench::MainWindow window;
    window.show();
    whenTheBoxShows([](QMessageBox& box) {
        EXPECT_EQ(box.findChild<QScrollArea*>(), nullptr);
        auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->parentWidget(), &box);
        QTest::mouseClick(box.buttons().front(), Qt::LeftButton);
    });
    EXPECT_EQ(host::alert({nullptr, "Merge", mergeOfDamagedLayersSays(3), host::AlertIconNote, false, {"OK"}}), 1);
}

// The plug-in's own message boxes fit as well: the merge dialog's list of
// the files it refused, after Add Folder over 300 damaged files.
TEST(LastEdges, AlertOfTheMergeListsRefusedFilesFitsTheScreen)
{
    testsupport::AppDataScope appData;
    testsupport::ScratchFolder folder;
    const std::filesystem::path in = folder.path() / "in";
    std::filesystem::create_directories(in);
    for (int i = 0; i < 300; ++i)
        std::ofstream(in / ("refused " + std::to_string(i) + ".pdf")) << "%PDF-1.7\n";

    CMergeDlg dialog;
    dialog.show();
    QString listed;
    testsupport::WhenModal<QFileDialog>([&](QFileDialog* chooser) {
        chooser->setDirectory(QString::fromStdString(in.string()));
        chooser->selectFile(QString::fromStdString(in.string()));
        QMetaObject::invokeMethod(chooser, "accept");
    });
    whenTheBoxShows([&](QMessageBox& warning) {
        whenTheBoxShows([&](QMessageBox& list) {
            listed = list.text();
            expectFitsWithTheMessageScrolled(list, listed);
            QTest::mouseClick(list.buttons().front(), Qt::LeftButton);
        });
        for (QAbstractButton* button : warning.buttons())
            if (button->text() == QString::fromUtf8(MergeMessages::kViewFilesButton))
                button->click();
    });
    testsupport::Child<QPushButton>(&dialog, "addFolderBtn")->click();
    int named = 0;
    for (int i = 0; i < 300; ++i)
        named += listed.contains(QStringLiteral("/refused %1.pdf: ").arg(i)) ? 1 : 0;
    EXPECT_EQ(named, 300) << "every refused file is listed";
}

} // namespace
