// The audit's Find as a job of its own: it shows its progress through the
// pages (or the top-level bookmarks), ends it, and is not cut short by a
// cancel left over from an earlier job.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "AppDataScope.h"
#include "Services/COrvindalePrefs.h"
#include "DialogDriving.h"
#include "LinkFixture.h"
#include "PlantedLinks.h"
#include "Vezavi/Ui/Audit/CAuditorDlg.h"
#include "Vezavi/Engine/Reports/CLinkReports.h"

using namespace linktest;

namespace {

using testsupport::Child;

const std::string kMissingPage = "/A << /S /GoTo /D [9 /Fit] >>";

// Records what the progress shows while it runs.
class ProgressRecorder : public host::ProgressPresenter {
public:
    void changed(const host::ProgressState& state) override
    {
        if (state.running) {
            ran = true;
            values.push_back(state.value);
            duration = state.duration;
        }
    }
    bool ran = false;
    long duration = 0;
    std::vector<long> values;
};

class AuditProgress : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        smOrvindalePreferences = new COrvindalePrefs;
        smOrvindalePreferences->LnkSetCheckBadLinks(true);
        smOrvindalePreferences->LnkSetCheckWebLinks(false);
        testsupport::PdfBuilder()
            .pages(3)
            .bookmark("One", 0, 0, true)
            .bookmark("Two", 1, 0, true)
            .write(folder.file("base.pdf"));
        PlantLinks(folder.file("base.pdf"), folder.file("in.pdf"),
                   {{0, kMissingPage}, {1, kMissingPage}, {2, kMissingPage}});
        open(folder.file("in.pdf"));
        host::setProgressPresenter(&recorder);
    }
    void TearDown() override
    {
        host::setProgressPresenter(nullptr);
        host::clearCancel();
        delete smOrvindalePreferences;
        smOrvindalePreferences = nullptr;
        LinkFixture::TearDown();
    }

    ProgressRecorder recorder;
    // The preferences the audit reads live in a data folder of the test's own.
    testsupport::AppDataScope appData;
};

TEST_F(AuditProgress, FindWalksEveryPageWithItsProgressEvenAfterAnEarlierCancel)
{
    CAuditorDlg dialog;
    // The user cancelled some other job before pressing Find.
    host::requestCancel();
    Child<QPushButton>(&dialog, "findButton")->click();
    auto* table = Child<QTableWidget>(&dialog, "auditTableWidget");
    ASSERT_EQ(table->rowCount(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(table->item(row, 0)->text(), QString::number(row + 1));
    EXPECT_TRUE(recorder.ran);
    EXPECT_EQ(recorder.duration, 3);
    ASSERT_FALSE(recorder.values.empty());
    EXPECT_EQ(recorder.values.back(), 2) << "the last page reached";
    EXPECT_FALSE(host::progressState().running);

    // A cancel during the walk still stops it after the page being walked.
    host::requestCancelAfterSteps(1);
    Child<QPushButton>(&dialog, "findButton")->click();
    EXPECT_LT(table->rowCount(), 3);
    EXPECT_FALSE(host::progressState().running);
}

TEST_F(AuditProgress, TheBookmarkWalkShowsTheTopLevelBookmarkReached)
{
    CAuditorDlg dialog;
    Child<QRadioButton>(&dialog, "badBookmarksRadioButton")->setChecked(true);
    Child<QPushButton>(&dialog, "findButton")->click();
    EXPECT_TRUE(recorder.ran);
    EXPECT_EQ(recorder.duration, 2);
    ASSERT_FALSE(recorder.values.empty());
    EXPECT_EQ(recorder.values.back(), 2);
    EXPECT_FALSE(host::progressState().running);
}

} // namespace
