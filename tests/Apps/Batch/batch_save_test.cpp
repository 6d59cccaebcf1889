// What orvindale-batch writes when it saves: only what the document still
// reaches, whichever way the run saves.
#include <gtest/gtest.h>

#include <filesystem>

#include "PdfFixtures.h"
#include "TestPaths.h"

namespace {

TEST(BatchSave, DeletedLinksAreLeftOutOfEverySavedFile)
{
    testsupport::ScratchFolder folder;
    const std::string manual = testsupport::latexManual();
    const int links = testsupport::storedAnnotations(manual, "Link");
    ASSERT_GT(links, 20) << "the manual has links to delete";
    const std::string text = testsupport::pdfText(manual);

    struct Case {
        const char* options;
        const char* written;
    };
    for (const Case& run : {Case{"--save-as out.pdf", "out.pdf"}, Case{"--output-dir saved", "saved/in.pdf"},
                            Case{"--save", "in.pdf"}}) {
        SCOPED_TRACE(run.options);
        std::filesystem::copy_file(manual, folder.file("in.pdf"), std::filesystem::copy_options::overwrite_existing);
        std::string output;
        ASSERT_EQ(testsupport::runBatch(folder, std::string("--command DeleteLinksCmd ") + run.options + " in.pdf", output), 0)
            << output;
        const std::string written = folder.file(run.written);
        std::string report;
        EXPECT_TRUE(testsupport::qpdfCheck(written, &report)) << report;
        EXPECT_EQ(testsupport::storedAnnotations(written, "Link"), 0);
        EXPECT_EQ(testsupport::pdfText(written), text);
        EXPECT_LT(std::filesystem::file_size(written), std::filesystem::file_size(manual));
    }
}

} // namespace
