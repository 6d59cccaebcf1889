// The split by page marks and by bookmark levels the way a user runs them:
// through orvindale-batch and the command "QMPX_Split".
#include <gtest/gtest.h>

#include <filesystem>

#include "NavigationTestSupport.h"
#include "PdfFixtures.h"

using namespace navtest;

namespace {

// The options shared by every run: outputs go into the folder "out", with no base taken from the
// file name and no extra naming. The trailing space lets each run append its own options.
const std::string kCommon = "--command QMPX_Split --set UseFileNameAsBase:bool=false --set TargetFolderName:string=out "
                            "--set OutputFilenameOptions:int=0 ";

TEST(SplitNavigationThroughTheBatchRunner, PageMarksAndBookmarksMakeTheirFiles)
{
    testsupport::ScratchFolder folder;
    std::filesystem::create_directories(folder.file("out"));
    testsupport::PdfBuilder().pages(6).linkToDest(0, 4).write(folder.file("marked.pdf"));
    EditPdf(folder.file("marked.pdf"), [](QPDF& pdf) {
        AddPageMark(pdf, 0, "front.pdf", "Front matter");
        // The mark's "../" would leave the output folder. The check below confirms back.pdf stays
        // in out.
        AddPageMark(pdf, 3, "../back.pdf", "Back matter");
    });
    std::string output;
    // SplitOperation 1 runs the page mark split. Success shows as exit code 0 and a "marked.pdf:
    // done" line.
    EXPECT_EQ(testsupport::runBatch(folder, kCommon + "--set SplitOperation:int=1 marked.pdf", output), 0) << output;
    EXPECT_NE(output.find("marked.pdf: done"), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(folder.file("back.pdf")));
    Outputs outputs;
    EXPECT_EQ(outputs.Open(folder.file("out/back.pdf")).getTrailer().getKey("/Info").getKey("/Title").getUTF8Value(),
              "Back matter");
    Handle link = outputs.Annotations(folder.file("out/front.pdf"), 0).at(0);
    // The link leads from source page 0 to page 4. That page now lies in back.pdf, which holds
    // source pages 4 to 6, so it reads "Page5".
    EXPECT_EQ(outputs.TextAt(outputs.Follow(folder.file("out/front.pdf"), link)), "Page5");

    testsupport::PdfBuilder()
        .pages(6)
        .bookmark("Intro", 0)
        .bookmark("Body", 2, 0, true)
        .bookmark("End", 5)
        .write(folder.file("book.pdf"));
    // SplitOperation 2 with levels 1 to 1 starts a file at each top bookmark: pages 0-1, 2-4 and
    // 5. Each file is named with the base "Book".
    EXPECT_EQ(testsupport::runBatch(folder,
                                    kCommon + "--set SplitOperation:int=2 --set BaseFileName:string=Book "
                                              "--set BookmarkLowerLevel:int=1 --set BookmarkUpperLevel:int=1 book.pdf",
                                    output),
              0)
        << output;
    EXPECT_EQ(testsupport::pdfText(folder.file("out/Book_Intro.pdf")), "Page1 Page2");
    EXPECT_EQ(testsupport::pdfText(folder.file("out/Book_Body.pdf")), "Page3 Page4 Page5");
    EXPECT_EQ(testsupport::pdfText(folder.file("out/Book_End.pdf")), "Page6");

    // marked.pdf has page marks but no bookmarks. So the bookmark split exits with 1 and prints
    // the same alert text after "failed:".
    EXPECT_EQ(testsupport::runBatch(folder, kCommon + "--set SplitOperation:int=2 marked.pdf", output), 1);
    EXPECT_NE(output.find("marked.pdf: failed: Document has no bookmarks, so you cannot split by bookmarks."),
              std::string::npos)
        << output;
}

} // namespace
