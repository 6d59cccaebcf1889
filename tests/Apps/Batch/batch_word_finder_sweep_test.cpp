// The commands that read a document's words, run over damaged documents and
// over valid ones built to make a reader walk for ever: each run either
// gives its result or fails the file with a message, within a bound of time
// and memory that this test enforces on the run's process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include "BoundedRun.h"
#include "HostilePdfs.h"
#include "PdfFixtures.h"
#include "TestPaths.h"

namespace {

// Generous: a run past them is stuck, not slow. The memory bound is on the
// address space, which holds far more than the pages in use.
const testsupport::RunBounds kBounds{rlim_t(6) << 30, 120, 300};

class WordFinderSweep : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new testsupport::ScratchFolder;
        inputs = new std::vector<std::string>(testsupport::writeHostilePdfs(*folder));
    }
    static void TearDownTestSuite()
    {
        delete inputs;
        delete folder;
    }

    // Runs the command on every input, each in a process of its own, and
    // checks each run ended by itself with a line for its file.
    void sweep(const std::vector<std::string>& command)
    {
        for (const std::string& input : *inputs) {
            SCOPED_TRACE(input);
            std::vector<std::string> arguments = command;
            arguments.push_back(input);
            testsupport::expectRunEndedWithItsLine(testsupport::runBatchBounded(*folder, arguments, kBounds), input,
                                                   kBounds);
        }
    }

    static testsupport::ScratchFolder* folder;
    static std::vector<std::string>* inputs;
};

testsupport::ScratchFolder* WordFinderSweep::folder = nullptr;
std::vector<std::string>* WordFinderSweep::inputs = nullptr;

TEST_F(WordFinderSweep, BuildingBookmarksFromHeadings)
{
    sweep({"--command", "BuilderCmd", "--set", "mtype1:int=0", "--set", "misFontSize1:bool=true", "--set",
           "mfontSize1:double=12", "--set", "mfontSizeTol1:double=50"});
}

TEST_F(WordFinderSweep, CreatingPageLinks) { sweep({"--command", "ZEMO_CreatePageLinksCmd"}); }

TEST_F(WordFinderSweep, CreatingKeywordLinks)
{
    sweep({"--command", "ZEMO_CreateKeywordLinksCmd", "--set", "kPILStrFind:string=Page", "--set",
           "kKWActionType:int=0", "--set", "kKWActionPageNum:int=1"});
}

TEST_F(WordFinderSweep, BuildingContentsFromHeadings)
{
    sweep({"--command", "TocCmd", "--set", "kBuildTextSource:int=1", "--set", "mtype0:int=0", "--set",
           "misFontSize0:bool=true", "--set", "mfontSize0:double=786432", "--set", "mfontSizeTol0:double=3276800"});
}

// Two pages of the fixture, the first drawing `content` with the page's
// font as /F and `form` (drawing nothing) as /X.
void WriteFirstPageDrawing(const std::string& path, const std::string& content)
{
    const std::string plain = testsupport::PdfBuilder().pages(2).bytes();
    QPDF pdf;
    pdf.processMemoryFile("plain", plain.data(), plain.size());
    QPDFObjectHandle page = pdf.getAllPages().at(0);
    QPDFObjectHandle resources = page.getKey("/Resources");
    QPDFObjectHandle fonts = resources.getKey("/Font");
    fonts.replaceKey("/F", fonts.getKey(*fonts.getKeys().begin()));
    QPDFObjectHandle form = pdf.newStream("");
    form.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    form.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    form.getDict().replaceKey("/BBox", QPDFObjectHandle::parse("[0 0 10 10]"));
    QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
    xobjects.replaceKey("/X", form);
    resources.replaceKey("/XObject", xobjects);
    page.addPageContents(pdf.newStream(content), false);
    QPDFWriter writer(pdf, path.c_str());
    writer.write();
}

// A page past one of the word finder's bounds gives no words: every family
// that reads words names the page and the bound, and the others are read.
TEST(WordFinderBounds, EachFamilyNamesThePageAndTheBoundItPassed)
{
    testsupport::ScratchFolder folder;
    std::string forms;
    for (int form = 0; form <= 100'000; ++form)
        forms += "/X Do\n";
    struct Page {
        const char* file;
        std::string content;
        const char* says;
    };
    const Page pages[] = {
        {"characters.pdf", "BT /F 1 Tf 10 10 Td (" + std::string(1'000'001, 'a') + ") Tj ET",
         "page 1 draws more than 1,000,000 characters"},
        {"forms.pdf", forms, "page 1 draws more than 100,000 forms"},
    };
    const std::vector<std::vector<std::string>> families = {
        {"--command", "ZEMO_CreatePageLinksCmd"},
        {"--command", "ZEMO_CreateKeywordLinksCmd", "--set", "kPILStrFind:string=Page", "--set", "kKWActionType:int=0",
         "--set", "kKWActionPageNum:int=1"},
        {"--command", "BuilderCmd", "--set", "mtype1:int=0", "--set", "misFontSize1:bool=true", "--set",
         "mfontSize1:double=12", "--set", "mfontSizeTol1:double=50"},
        {"--command", "TocCmd", "--set", "kBuildTextSource:int=1", "--set", "mtype0:int=0", "--set",
         "misFontSize0:bool=true", "--set", "mfontSize0:double=786432", "--set", "mfontSizeTol0:double=3276800"},
    };
    for (const Page& page : pages) {
        WriteFirstPageDrawing(folder.file(page.file), page.content);
        for (std::vector<std::string> arguments : families) {
            SCOPED_TRACE(std::string(page.file) + " " + arguments[1]);
            arguments.push_back(page.file);
            const testsupport::BoundedRun run = testsupport::runBatchBounded(folder, arguments, kBounds);
            testsupport::expectRunEndedWithItsLine(run, page.file, kBounds);
            EXPECT_NE(run.output.find(page.says), std::string::npos) << run.output;
            EXPECT_NE(run.output.find("Page 1"), std::string::npos) << run.output;
        }
    }
}

} // namespace
