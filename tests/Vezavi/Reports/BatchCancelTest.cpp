// A report sequence cancelled half way writes nothing: no report, no
// half-written file left beside it.
#include <gtest/gtest.h>

#include <filesystem>

#include "PdfFixtures.h"
#include "TestPaths.h"
#include "Vezavi/Commands/Reports/ReportCommandHandler.h"
#include "host/batch_sequence.h"
#include "host/view_progress.h"

namespace {

TEST(BatchReportCancel, LeavesNoOutputBehind)
{
    PIInitializeReportCommandHandler();
    testsupport::ScratchFolder folder;
    testsupport::PdfBuilder builder;
    builder.pages(6);
    for (int page = 0; page < 6; ++page)
        builder.linkToDest(page, (page + 1) % 6);
    builder.write(folder.file("doc.pdf"));

    for (const bool csv : {true, false}) {
        const std::string target = folder.file(csv ? "out.csv" : "out.pdf");
        host::BatchSequence sequence;
        auto params = std::make_unique<host::ASCab>();
        params->putString(kReportFileKey, target);
        params->putBoolean("Lnk:GetUseCsvOutput", csv);
        sequence.steps.push_back({kReportAllLinksCmd, std::move(params)});
        host::requestCancelAfterSteps(3);
        const auto results = host::runSequence(sequence, {folder.file("doc.pdf")}, {});
        host::requestCancelAfterSteps(0);
        host::clearCancel();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].outcome, host::FileOutcome::Cancelled) << csv;
        EXPECT_FALSE(std::filesystem::exists(target)) << target;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << csv;
    }
}

TEST(BatchReportCancel, ACancelBetweenTwoDocumentsLeavesNoReportOfTheFirst)
{
    PIInitializeReportCommandHandler();
    testsupport::ScratchFolder folder;
    testsupport::PdfBuilder().pages(2).linkToDest(0, 1).linkToDest(1, 0).write(folder.file("first.pdf"));
    testsupport::PdfBuilder().pages(2).linkToDest(0, 1).write(folder.file("second.pdf"));
    for (const bool csv : {true, false}) {
        const std::string target = folder.file(csv ? "out.csv" : "out.pdf");
        host::BatchSequence sequence;
        auto params = std::make_unique<host::ASCab>();
        params->putString(kReportFileKey, target);
        params->putBoolean("Lnk:GetUseCsvOutput", csv);
        sequence.steps.push_back({kReportAllLinksCmd, std::move(params)});
        // The cancel comes with the first document's last page (its
        // progress starts at 0, then counts its two pages): that document
        // is done, the second is never begun.
        host::requestCancelAfterSteps(3);
        const auto results =
            host::runSequence(sequence, {folder.file("first.pdf"), folder.file("second.pdf")}, {});
        host::requestCancelAfterSteps(0);
        host::clearCancel();
        ASSERT_EQ(results.size(), 2u);
        EXPECT_EQ(results[0].outcome, host::FileOutcome::Done) << csv << " " << results[0].reason;
        EXPECT_EQ(results[1].outcome, host::FileOutcome::Cancelled) << csv;
        EXPECT_FALSE(std::filesystem::exists(target)) << target;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2) << csv;
    }
}

} // namespace
