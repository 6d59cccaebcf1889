// The split, merge, merge options and page-mark dialogs as a person first sees them: shown
// offscreen at their default size, grabbed to a PNG (left in the build
// folder to look at), and checked that no widget is cut off by its parent or
// overlaps another, that the header text keeps clear of the header's
// picture, and that the dialog fits a 1024x768 screen.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "AppDataScope.h"
#include "SM/CAddPageMarkDlg.h"
#include "SM/CSplitDlg.h"
#include "SM/CViewPageMarksDlg.h"
#include "PdfFixtures.h"
#include "SM/Merge/CMergeDlg.h"
#include "SM/Merge/CMergeFile.h"
#include "SM/Merge/CMergeOptionsDlg.h"
#include "UOrvindaleUtilsFolders.h"
#include "UOrvindaleUtilsLastVisited.h"
#include "host/files.h"

namespace {

// The picture at the right of every dialog header.
const QString kHeaderPicture = QStringLiteral(":/Global/Resources/InfoBoxLogo.png");
// What a 768-pixel screen leaves for a dialog under a title bar and a panel.
constexpr int kScreenRoom = 700;

bool layoutHolds(const QLayout* layout, const QWidget* widget)
{
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget || layoutHolds(item->layout(), widget))
            return true;
    }
    return false;
}

// The widgets a layout places inside `parent` and shows.
std::vector<QWidget*> placedChildren(QWidget* parent)
{
    std::vector<QWidget*> placed;
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible() && !child->isWindow() && layoutHolds(parent->layout(), child))
            placed.push_back(child);
    return placed;
}

std::string nameOf(const QWidget* widget)
{
    const QString name = widget->objectName();
    return (name.isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : name).toStdString();
}

// Cut-off and overlapping widgets, below `parent`. Scroll areas place their
// own insides.
void collectProblems(QWidget* parent, std::vector<std::string>& problems)
{
    const std::vector<QWidget*> placed = placedChildren(parent);
    for (size_t i = 0; i < placed.size(); ++i) {
        QWidget* child = placed[i];
        if (!parent->rect().contains(child->geometry()))
            problems.push_back(nameOf(child) + " sticks out of " + nameOf(parent));
        // A label that wraps needs the height of its text at its width.
        const auto* label = qobject_cast<QLabel*>(child);
        const QSize least = label && label->wordWrap() ? QSize(0, label->heightForWidth(label->width()))
                                                        : child->minimumSizeHint();
        // What does not fit a scroll area scrolls.
        const bool scrolls = qobject_cast<QAbstractScrollArea*>(child) != nullptr;
        if (!scrolls && (child->width() < least.width() || child->height() < least.height()))
            problems.push_back(nameOf(child) + " is smaller than its content: " + std::to_string(child->width()) + "x" +
                               std::to_string(child->height()) + " for " + std::to_string(least.width()) + "x" +
                               std::to_string(least.height()));
        for (size_t j = i + 1; j < placed.size(); ++j)
            if (child->geometry().intersects(placed[j]->geometry()))
                problems.push_back(nameOf(child) + " overlaps " + nameOf(placed[j]));
        if (!qobject_cast<QAbstractScrollArea*>(child))
            collectProblems(child, problems);
    }
}

struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
};

class DialogScreens : public ::testing::TestWithParam<DialogCase> {
protected:
    void SetUp() override { UOrvindaleUtils::SetupAppDataFolders(); }
    testsupport::AppDataScope appData;
};

TEST_P(DialogScreens, NothingIsCutOffOrOverlappingAtTheDefaultSize)
{
    const std::unique_ptr<QWidget> dialog = GetParam().make();
    dialog->show();
    QApplication::processEvents();

    const QString shot = QStringLiteral(ORVINDALE_BUILD_DIR "/tests/screenshots/%1.png").arg(GetParam().name);
    QDir().mkpath(QFileInfo(shot).path());
    const QImage image = dialog->grab().toImage();
    EXPECT_TRUE(image.save(shot)) << shot.toStdString();

    std::vector<std::string> problems;
    collectProblems(dialog.get(), problems);
    for (const std::string& problem : problems)
        ADD_FAILURE() << problem;

    EXPECT_LE(dialog->height(), kScreenRoom) << "taller than a 768-pixel screen leaves";
    EXPECT_LE(dialog->minimumSizeHint().height(), kScreenRoom);

    if (auto* header = dialog->findChild<QFrame*>(QStringLiteral("infoFrame"))) {
        const QSize picture = QPixmap(kHeaderPicture).size();
        ASSERT_FALSE(picture.isEmpty());
        EXPECT_GE(header->height(), picture.height()) << "the header's picture is cut";
        for (QLabel* label : header->findChildren<QLabel*>())
            if (label->pixmap().isNull())
                EXPECT_LE(label->geometry().right(), header->width() - picture.width())
                    << nameOf(label) << " runs over the header's picture";
    }
}

// The marks the page-mark list shows: the dialog keeps a pointer to them.
PageMarkEntries* exampleMarks()
{
    static PageMarkEntries entries = {
        pagemark::entry::Make({1, {"introduction.pdf", "Introduction", "", "", ""}}, 29),
        pagemark::entry::Make({5, {"installation.pdf", "Installation", "", "", ""}}, 29),
    };
    return &entries;
}

// A ten-page file of the merge list, for its options dialog.
CMergeFile* exampleMergeEntry()
{
    static testsupport::ScratchFolder folder;
    static CMergeFile entry;
    static const bool ready = [] {
        testsupport::PdfBuilder().pages(10).write(folder.file("ten.pdf"));
        return entry.Initialize(host::ASPathName(folder.file("ten.pdf"))) != 0;
    }();
    EXPECT_TRUE(ready);
    return &entry;
}

INSTANTIATE_TEST_SUITE_P(
    SplitMergeAndPageMarks, DialogScreens,
    ::testing::Values(DialogCase{"split", [] { return std::make_unique<CSplitDlg>(); }},
                      DialogCase{"merge", [] { return std::make_unique<CMergeDlg>(); }},
                      DialogCase{"merge_options",
                                 [] { return std::make_unique<CMergeOptionsDlg>(exampleMergeEntry()); }},
                      DialogCase{"page_mark",
                                 [] {
                                     auto dialog = std::make_unique<CAddPageMarkDlg>();
                                     dialog->SetPages(1, 29);
                                     return dialog;
                                 }},
                      DialogCase{"page_marks_view",
                                 [] { return std::make_unique<CViewPageMarksDlg>(exampleMarks()); }}),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

TEST(MergeDialogButtons, MovingAndMergingAreOfferedOnlyWhenTheyCanHappenAndMergeSaysWhy)
{
    testsupport::AppDataScope appData;
    UOrvindaleUtils::SetupAppDataFolders();
    CMergeDlg dialog;
    auto* merge = dialog.findChild<QPushButton*>(QStringLiteral("mergeBtn"));
    auto* up = dialog.findChild<QPushButton*>(QStringLiteral("moveUpBtn"));
    auto* down = dialog.findChild<QPushButton*>(QStringLiteral("moveDownBtn"));
    ASSERT_TRUE(merge && up && down);
    EXPECT_FALSE(up->isEnabled());
    EXPECT_FALSE(down->isEnabled());
    EXPECT_FALSE(merge->isEnabled());
    EXPECT_NE(merge->toolTip().indexOf(QStringLiteral("at least two files")), -1) << merge->toolTip().toStdString();
}

// A file chooser opened on a folder that is not there (a fresh account has
// no Desktop) puts that folder's name into its file-name box.
TEST(FileChoosers, OpenOnAFolderThatExistsWithNothingFilledIn)
{
    testsupport::AppDataScope appData;
    UOrvindaleUtils::SetupAppDataFolders();
    ASSERT_FALSE(QFileInfo(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)).isDir());
    struct Case {
        const char* remembered; // null: never saved
        QString folder;
    };
    testsupport::ScratchFolder scratch;
    const QString existing = QString::fromStdString(scratch.path().string());
    const Case cases[] = {
        {nullptr, QDir::homePath()},
        {"/no/such/folder/any.pdf", QDir::homePath()},
        {nullptr, existing},
    };
    for (const Case& c : cases) {
        if (c.remembered)
            UOrvindaleUtils::SaveLastVisitedLocation(QStringLiteral("SM::MergeDlg::AddFiles"), QString::fromLatin1(c.remembered));
        else if (c.folder == existing)
            UOrvindaleUtils::SaveLastVisitedLocation(QStringLiteral("SM::MergeDlg::AddFiles"), existing + "/a.pdf");
        CMergeDlg dialog;
        QString folder, fileName = QStringLiteral("not asked");
        QTimer::singleShot(0, [&] {
            if (auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                folder = chooser->directory().absolutePath();
                if (auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    fileName = name->text();
                chooser->reject();
            }
        });
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("addFilesBtn")), Qt::LeftButton);
        EXPECT_EQ(folder, c.folder) << (c.remembered ? c.remembered : "never saved");
        EXPECT_EQ(fileName, QString()) << "nothing is filled in";
    }
}

} // namespace
