// What orvindale-batch writes when it saves: only what the document still
// reaches, whichever way the run saves; an output the user named even when
// the run changed nothing; and linearized files without reading the
// process's memory map for each.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

// A run that finds nothing to change: an output the user named is still
// written (the document as it was), the input is never written over, and
// the result line says there was nothing to change.
TEST(BatchSave, AnOutputTheUserNamedIsWrittenWhenTheRunFindsNothingToChange)
{
    testsupport::ScratchFolder folder;
    testsupport::PdfBuilder().pages(3).linkToDest(0, 2).linkToDest(2, 0).write(folder.file("live.pdf"));
    const std::string text = testsupport::pdfText(folder.file("live.pdf"));
    const auto modified = std::filesystem::last_write_time(folder.file("live.pdf"));
    const std::string deadOnly = "--command DeleteLinksCmd --set kPILDeleteLinkType:bool=true ";

    struct Case {
        const char* options;
        const char* written; // empty: nothing may be written
        const char* line;
    };
    for (const Case& run : {Case{"--save-as out.pdf", "out.pdf", "live.pdf: done, nothing to change\n"},
                            Case{"--output-dir saved", "saved/live.pdf", "live.pdf: done, nothing to change\n"},
                            Case{"--save", "", "live.pdf: done, nothing to change\n"},
                            Case{"", "", "live.pdf: done\n"}}) {
        SCOPED_TRACE(run.options);
        std::string output;
        ASSERT_EQ(testsupport::runBatch(folder, deadOnly + run.options + " live.pdf", output), 0) << output;
        EXPECT_NE(output.find(run.line), std::string::npos) << output;
        EXPECT_EQ(output.find("changed but not saved"), std::string::npos) << output;
        if (*run.written) {
            const std::string written = folder.file(run.written);
            std::string report;
            EXPECT_TRUE(testsupport::qpdfCheck(written, &report)) << report;
            EXPECT_EQ(testsupport::storedAnnotations(written, "Link"), 2);
            EXPECT_EQ(testsupport::pdfText(written), text);
            EXPECT_NE(output.find(std::string(run.written) + ": written unchanged"), std::string::npos) << output;
        } else {
            EXPECT_EQ(output.find("written unchanged"), std::string::npos) << output;
        }
        EXPECT_EQ(std::filesystem::last_write_time(folder.file("live.pdf")), modified) << "the input is left as it was";
    }

    // A second run into the same folder writes over nothing.
    std::string output;
    EXPECT_EQ(testsupport::runBatch(folder, deadOnly + "--output-dir saved live.pdf", output), 1) << output;
    EXPECT_NE(output.find("already exists; not overwriting it"), std::string::npos) << output;
}

// The README's split (one page a file, Fast Web View on) writes each file
// on the caller's stack when it has room, and learns where the main
// thread's stack ends once: the C library reads that from /proc/self/maps,
// which strace sees opened at most once for all the files.
TEST(BatchSave, ALinearizedSplitReadsTheProcessMemoryMapAtMostOnce)
{
    testsupport::ScratchFolder folder;
    std::filesystem::create_directory(folder.file("out"));
    std::filesystem::copy_file(testsupport::dblatexManual(), folder.file("in.pdf"));
    const std::string trace = folder.file("opens.trace");
    std::string output;
    ASSERT_EQ(testsupport::runCommand("cd " + testsupport::shellQuoted(folder.path().string()) +
                                          " && strace -f -qq -e trace=open,openat -o " + testsupport::shellQuoted(trace) +
                                          " " + testsupport::binDir() + "/orvindale-batch --plugin-dir " +
                                          testsupport::shellQuoted(testsupport::pluginDir()) +
                                          " --command QMPX_Split --set PagesPerFile:int=1"
                                          " --set TargetFolderName:string=out in.pdf",
                                      output),
              0)
        << output;

    std::string pages;
    testsupport::runCommand("qpdf --show-npages " + testsupport::shellQuoted(folder.file("in.pdf")), pages);
    ASSERT_EQ(std::stoi(pages), 143);
    int written = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.file("out")))
        written += entry.path().extension() == ".pdf";
    EXPECT_EQ(written, 143);
    std::string notLinearized;
    testsupport::runCommand("cd " + testsupport::shellQuoted(folder.file("out")) +
                                " && for f in *.pdf; do qpdf --check-linearization \"$f\" 2>&1 |"
                                " grep -q 'no linearization errors' || echo \"$f\"; done",
                            notLinearized);
    EXPECT_EQ(notLinearized, "") << "not linearized";

    std::ifstream opens(trace);
    ASSERT_TRUE(opens.is_open());
    int mapsOpened = 0, filesOpened = 0;
    for (std::string line; std::getline(opens, line);) {
        mapsOpened += line.find("\"/proc/self/maps\"") != std::string::npos;
        filesOpened += line.find("open") != std::string::npos;
    }
    EXPECT_GT(filesOpened, 143) << "strace saw the run's opens";
    EXPECT_LE(mapsOpened, 1) << "/proc/self/maps opened for 143 linearized files";
}

} // namespace
