// The bookmark dialogs as a person first sees them, over an open document:
// shown offscreen at their default size, grabbed to a PNG in the build
// folder, and checked by the shared layout check (nothing cut off or
// overlapping, no text over the banner's picture, combo boxes wide enough).
#include <QApplication>
#include <QDialog>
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
#include "Radidezive/Ui/CSortBookmarksDlg.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "host/files.h"
#include "host/view_documents.h"

namespace {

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

INSTANTIATE_TEST_SUITE_P(
    Bookmarks, BookmarkDialogScreens,
    ::testing::Values(DialogCase{"AddBookmarks", [] { return new CAddBookmarksDlg(nullptr, {}, false, nullptr); }},
                      DialogCase{"SortBookmarks", [] { return new CSortBookmarksDlg(); }},
                      DialogCase{"BuildBookmarks", [] { return new CBuildBookmarksDlg(); }},
                      DialogCase{"BookmarkLevel", [] { return new CBookmarkAttributesDlg(nullptr, {}); }},
                      DialogCase{"EditAllBookmarksProperties", [] { return new CBookmarkPropertiesDlg(); }}),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

} // namespace
