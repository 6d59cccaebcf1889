// What a report run answers when it writes nothing: the reason, never
// "done" and never "the command failed".
#include <gtest/gtest.h>

#include <filesystem>

#include "DamagedPdf.h"
#include "PdfFixtures.h"
#include "TestPaths.h"

namespace {

using testsupport::runBatch;

// A page tree that loops: the Count Links run exits with 1, says which file failed and why, and
// passes on the underlying "Loop detected" text instead of the generic failure message.
TEST(ReportAnswers, ADocumentWhosePagesCannotBeListedFailsWithWhatIsWrong)
{
    testsupport::ScratchFolder folder;
    testsupport::writePageTreeLoopPdf(folder.file("loop.pdf"));
    std::string output;
    EXPECT_EQ(runBatch(folder, "--command ReportCountLinksCmd --set ReportFile:string=counts.pdf loop.pdf", output), 1)
        << output;
    EXPECT_NE(output.find("loop.pdf: failed: the pages of the document cannot be read: "), std::string::npos) << output;
    EXPECT_NE(output.find("Loop detected"), std::string::npos) << output;
    EXPECT_EQ(output.find("the command failed"), std::string::npos) << output;
}

// Button commands and menu items run unattended have no report file to write. Each case must exit
// with 1, name the file, say that nothing was written, and point to the batch command that does
// write the report; the command names are matched as the program spells them.
TEST(ReportAnswers, ButtonCommandsAndUnattendedMenuItemsFailNamingTheCommandThatWritesAFile)
{
    testsupport::ScratchFolder folder;
    testsupport::PdfBuilder().pages(2).linkToDest(0, 1).write(folder.file("doc.pdf"));
    const struct {
        std::string run;
        std::string answer;
    } cases[] = {
        {"--command ReportBadActionsBtnCmd", "Run ReportBadActionsCmd"},
        {"--command ReportBadBookmarksBtnCmd", "Run ReportBadBookmarksCmd"},
        {"--command ReportAllLinksBtnCmd", "Run ReportAllLinksCmd"},
        {"--command ReportExtDependciesBtnCmd", "Run ReportExtDependciesCmd"},
        {"--command ReportCountLinksBtnCmd", "Run ReportCountLinksCmd"},
        {"--exec Tolvek::LNReportBadActionsMenuItemIName", "The batch command ReportBadActionsCmd writes it"},
        {"--exec Tolvek::LNReportBookmarksMenuItemIName", "The batch command ReportBadBookmarksCmd writes it"},
        {"--exec Tolvek::LNReportAllLinksMenuItemIName", "The batch command ReportAllLinksCmd writes it"},
        {"--exec Tolvek::LNReportExtDependenciesMenuItemIName", "The batch command ReportExtDependciesCmd writes it"},
        {"--exec Tolvek::LNReportCountLinksMenuItemIName", "The batch command ReportCountLinksCmd writes it"},
    };
    for (const auto& c : cases) {
        std::string output;
        EXPECT_EQ(runBatch(folder, c.run + " doc.pdf", output), 1) << c.run << "\n" << output;
        EXPECT_NE(output.find("doc.pdf: failed: "), std::string::npos) << c.run << "\n" << output;
        EXPECT_NE(output.find("nothing was written"), std::string::npos) << c.run << "\n" << output;
        EXPECT_NE(output.find(c.answer), std::string::npos) << c.run << "\n" << output;
    }
    // The folder must end with one entry, doc.pdf: no case left a report or a partial file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "only the input is there";
}

} // namespace
