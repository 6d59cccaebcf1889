// A report sequence cancelled half way writes nothing: no report, no
// half-written file left beside it; one stopped once every file has its
// result writes the report those results went into.
#include <gtest/gtest.h>

#include <algorithm>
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
        // progress starts at 0, then counts its two pages): the stop is
        // heard as that document's work ends, so it is cancelled rather
        // than taken as done, and the second is never begun.
        host::requestCancelAfterSteps(3);
        const auto results =
            host::runSequence(sequence, {folder.file("first.pdf"), folder.file("second.pdf")}, {});
        host::requestCancelAfterSteps(0);
        host::clearCancel();
        ASSERT_EQ(results.size(), 2u);
        EXPECT_EQ(results[0].outcome, host::FileOutcome::Cancelled) << csv << " " << results[0].reason;
        EXPECT_EQ(results[1].outcome, host::FileOutcome::Cancelled) << csv;
        EXPECT_FALSE(std::filesystem::exists(target)) << target;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2) << csv;
    }
}

// A stop at every moment near a run's end, each page of the last
// document and right after each file's result: the run either ends with a
// file cancelled and no report, or with every file done and the report
// written, never done without it. A stop after the last result came too
// late to cancel anything; the report once went missing then.
TEST(BatchReportCancel, AStopNearTheEndLeavesTheReportOrACancelledFile)
{
    PIInitializeReportCommandHandler();
    testsupport::ScratchFolder folder;
    testsupport::PdfBuilder().pages(2).linkToDest(0, 1).linkToDest(1, 0).write(folder.file("first.pdf"));
    testsupport::PdfBuilder().pages(3).linkToDest(0, 2).write(folder.file("second.pdf"));
    const std::vector<std::string> files = {folder.file("first.pdf"), folder.file("second.pdf")};
    const struct {
        const char* what;
        std::vector<std::pair<const char*, bool>> steps; // command, CSV
    } cases[] = {
        {"PDF", {{kReportAllLinksCmd, false}}},
        {"CSV", {{kReportAllLinksCmd, true}}},
        {"PDF and CSV", {{kReportBadActionsCmd, false}, {kReportAllLinksCmd, true}}},
    };
    // Stops after the nth step of progress (1..) or after the result line
    // of file n - kAfterLine.
    constexpr int kAfterLine = 100;
    std::vector<int> moments;
    for (int step = 1; step <= 12; ++step)
        moments.push_back(step);
    for (size_t file = 0; file < files.size(); ++file)
        moments.push_back(kAfterLine + static_cast<int>(file));
    for (const auto& c : cases) {
        int cancelled = 0, doneAfterAStop = 0;
        for (const int moment : moments) {
            SCOPED_TRACE(std::string(c.what) + ", stop at moment " + std::to_string(moment));
            host::BatchSequence sequence;
            std::vector<std::string> targets;
            for (const auto& [command, csv] : c.steps) {
                targets.push_back(folder.file(csv ? "out.csv" : "out.pdf"));
                auto params = std::make_unique<host::ASCab>();
                params->putString(kReportFileKey, targets.back());
                params->putBoolean("Lnk:GetUseCsvOutput", csv);
                sequence.steps.push_back({command, std::move(params)});
            }
            size_t lines = 0;
            const auto heard = [&](const host::FileResult&) {
                if (kAfterLine + static_cast<int>(lines++) == moment)
                    host::requestCancel();
            };
            host::requestCancelAfterSteps(moment < kAfterLine ? moment : 0);
            const auto results = host::runSequence(sequence, files, {}, heard);
            const bool stopped = host::cancelRequested();
            host::requestCancelAfterSteps(0);
            host::clearCancel();

            ASSERT_EQ(results.size(), files.size());
            const bool anyCancelled = std::any_of(results.begin(), results.end(), [](const host::FileResult& r) {
                return r.outcome == host::FileOutcome::Cancelled;
            });
            for (const host::FileResult& result : results)
                EXPECT_NE(result.outcome, host::FileOutcome::Failed) << result.file << ": " << result.reason;
            for (const std::string& target : targets)
                EXPECT_EQ(std::filesystem::exists(target), !anyCancelled) << target;
            cancelled += anyCancelled;
            doneAfterAStop += stopped && !anyCancelled;
            for (const std::string& target : targets)
                std::filesystem::remove(target);
        }
        // Both endings were met: the moments reach from inside the last
        // document to after its result.
        EXPECT_GT(cancelled, 0) << c.what;
        EXPECT_GT(doneAfterAStop, 0) << c.what;
    }
}

} // namespace
