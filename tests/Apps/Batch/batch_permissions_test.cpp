// A document whose owner forbids copying and assembling its pages is
// neither split nor merged in a batch run, as the window refuses it, and
// the refusal names what is forbidden.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PdfFixtures.h"
#include "TestPaths.h"

using testsupport::runBatch;
using testsupport::runCommand;

namespace {

TEST(BatchPermissions, ALockedDocumentIsNeitherSplitNorMerged)
{
    testsupport::ScratchFolder folder;
    testsupport::PdfBuilder().pages(4).write(folder.file("open.pdf"));
    std::string output;
    ASSERT_EQ(runCommand("qpdf --encrypt '' owner 256 --extract=n --assemble=n -- '" + folder.file("open.pdf") + "' '" +
                             folder.file("locked.pdf") + "'",
                         output),
              0)
        << output;
    std::filesystem::create_directories(folder.file("out"));

    EXPECT_EQ(runBatch(folder, "--command QMPX_Split --set TargetFolderName:string=out locked.pdf", output), 1);
    EXPECT_NE(output.find("locked.pdf: failed: Document security does not permit 'Copying of content'"),
              std::string::npos)
        << output;
    EXPECT_TRUE(std::filesystem::is_empty(folder.file("out")));

    std::ofstream(folder.file("control.txt")) << "-f merged.pdf\nopen.pdf\nlocked.pdf\n";
    EXPECT_EQ(runBatch(folder, "--merge-control control.txt", output), 1);
    EXPECT_NE(output.find("does not permit assembling, copying or extracting its pages"), std::string::npos) << output;
    EXPECT_EQ(runBatch(folder, "--merge merged2.pdf open.pdf locked.pdf", output), 1);
    EXPECT_FALSE(std::filesystem::exists(folder.file("merged2.pdf")));

    // The document as its owner opens it splits as any other.
    EXPECT_EQ(runBatch(folder, "--command QMPX_Split --set TargetFolderName:string=out open.pdf", output), 0) << output;
}

} // namespace
