// The bookmark dialogs as a person first sees them, over an open document:
// shown offscreen at their default size, grabbed to a PNG in the build
// folder, and checked by the shared layout check (nothing cut off or
// overlapping, no text over the banner's picture, combo boxes wide enough).
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "AppDataScope.h"
#include "DialogLayout.h"
#include "PdfFixtures.h"
#include "Radidezive/Ui/CAddBookmarksDlg.h"
#include "Radidezive/Ui/CBookmarkAttributesDlg.h"
#include "Radidezive/Ui/CBookmarkPropertiesDlg.h"
#include "Radidezive/Ui/CBuildBookmarksDlg.h"
#include "Radidezive/Engine/BuildLevels.h"
#include "Radidezive/Ui/CSortBookmarksDlg.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "host/files.h"
#include "host/view_documents.h"

namespace {

// The longest level descriptions a person meets: a long font name and
// keyword lists in Greek and Chinese.
void PutLongLevels(CBuildBookmarksDlg* dialog)
{
    const char* const keywords[] = {
        "Chapter, Appendix, Introduction, Acknowledgements, Bibliography, Glossary, Index",
        "Κεφάλαιο, Παράρτημα, Εισαγωγή, Ευχαριστίες, Βιβλιογραφία, Γλωσσάριο, Ευρετήριο",
        "第一章, 第二章, 第三章, 附录, 引言, 致谢, 参考文献, 术语表, 索引, 目录, 前言, 后记",
    };
    for (int level = 1; level <= 3; ++level) {
        using namespace levelkeys;
        dialog->mCab->putInteger(LevelKey(Type, level), 0);
        dialog->mCab->putBoolean(LevelKey(IsFontName, level), true);
        dialog->mCab->putText(LevelKey(FontName, level),
                              host::ASText::fromUtf8("NotoSerifDisplay-ExtraCondensedSemiBoldItalic"));
        dialog->mCab->putBoolean(LevelKey(IsFontSize, level), true);
        dialog->mCab->putDouble(LevelKey(FontSize, level), 18 - 2 * level);
        dialog->mCab->putBoolean(LevelKey(IsKeywordList, level), true);
        dialog->mCab->putText(LevelKey(KeywordList, level), host::ASText::fromUtf8(keywords[level - 1]));
    }
    dialog->SetUserData();
}

struct DialogCase {
    const char* name;
    std::function<QDialog*()> make;
};

class BookmarkDialogScreens : public ::testing::TestWithParam<DialogCase> {
protected:
    void SetUp() override
    {
        UOrvindaleUtils::SetupAppDataFolders();
        testsupport::PdfBuilder().pages(3).bookmark("Intro", 0).write(folder.file("doc.pdf"));
        ASSERT_NE(host::openDocFromFile(host::ASPathName(folder.file("doc.pdf"))), nullptr);
    }
    void TearDown() override { host::closeAllDocs(); }
    testsupport::AppDataScope appData;
    testsupport::ScratchFolder folder;
};

using BookmarkDialogScreensLongTexts = BookmarkDialogScreens;

TEST_P(BookmarkDialogScreens, NothingIsCutOffOverlappingOrUnderThePicture)
{
    std::unique_ptr<QDialog> dialog(GetParam().make());
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->show();
    QApplication::processEvents();
    EXPECT_TRUE(testsupport::saveScreenshot(dialog.get(), GetParam().name));
    for (const std::string& problem : testsupport::layoutProblems(dialog.get()))
        ADD_FAILURE() << problem;
}

// Long level descriptions neither widen Build Bookmarks nor run out of
// their fields: each shows what fits and has the whole as its tip.
TEST_F(BookmarkDialogScreensLongTexts, LongLevelDescriptionsKeepTheBuildDialogsSize)
{
    CBuildBookmarksDlg dialog;
    dialog.show();
    QApplication::processEvents();
    const QSize given = dialog.size();
    PutLongLevels(&dialog);
    QApplication::processEvents();
    EXPECT_EQ(dialog.size(), given);
    EXPECT_LE(dialog.minimumSize().width(), given.width());
    for (const std::string& problem : testsupport::layoutProblemsAtEverySize(&dialog, "BuildBookmarksLongLevels"))
        EXPECT_EQ(problem.find("level"), std::string::npos) << problem;
    EXPECT_TRUE(dialog.levelLabel(2)->toolTip().contains(QString::fromUtf8("Βιβλιογραφία")));
    EXPECT_TRUE(dialog.levelLabel(3)->toolTip().endsWith(QString::fromUtf8("后记")));
}

INSTANTIATE_TEST_SUITE_P(
    Bookmarks, BookmarkDialogScreens,
    ::testing::Values(DialogCase{"AddBookmarks", [] { return new CAddBookmarksDlg(nullptr, {}, false, nullptr); }},
                      DialogCase{"SortBookmarks", [] { return new CSortBookmarksDlg(); }},
                      DialogCase{"BuildBookmarks", [] { return new CBuildBookmarksDlg(); }},
                      DialogCase{"BookmarkLevel", [] { return new CBookmarkAttributesDlg(nullptr, {}); }},
                      DialogCase{"EditAllBookmarksProperties", [] { return new CBookmarkPropertiesDlg(); }}),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

} // namespace
