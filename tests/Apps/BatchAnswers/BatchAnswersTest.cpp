// What orvindale-batch answers a person who made a mistake: settings the
// command does not know or of the wrong type, an unknown command, inputs
// that are no PDF file, an encrypted input of a control file, alerts of
// several lines, page ranges outside the document, and the page-mark
// options' ".txt", "|" in values and files in another encoding than UTF-8.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "PdfFixtures.h"
#include "host/cabinet.h"
#include "host/files.h"
#include "TestPaths.h"

namespace {

// Each test gets a fresh scratch folder; `output` holds only the text of the last run, because
// batch clears it before each call.
class BatchAnswers : public ::testing::Test {
protected:
    // Runs the runner in the scratch folder; answers its exit status, with
    // what it printed (both streams) in `output`.
    int batch(const std::string& arguments)
    {
        // Without this clear, `has` could match text left by an earlier run in the same test and
        // pass a check that this run never met.
        output.clear();
        return testsupport::runBatch(folder, arguments, output);
    }
    std::string file(const std::string& name) const { return folder.file(name); }
    bool has(const std::string& text) const { return output.find(text) != std::string::npos; }
    // Counts only the ".pdf" entries directly inside the named subfolder, not in folders below it;
    // the folder must exist, or the directory iterator throws.
    int pdfsIn(const std::string& name) const
    {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(file(name)))
            count += entry.path().extension() == ".pdf";
        return count;
    }

    testsupport::ScratchFolder folder;
    std::string output;
};

TEST_F(BatchAnswers, SettingsAreCheckedAgainstTheCommandsOwnParametersBeforeAnyWork)
{
    // Four pages, so the split's result shows which PagesPerFile was read: one page per file gives
    // 4 files, two pages per file gives 2.
    testsupport::PdfBuilder().pages(4).write(file("doc.pdf"));
    std::filesystem::create_directory(file("out"));
    const std::string split = "--command QMPX_Split --set TargetFolderName:string=out ";

    // A misspelt key is named with the key meant; the run goes on.
    EXPECT_EQ(batch(split + "--set PagesPerFle:int=2 doc.pdf"), 0) << output;
    EXPECT_TRUE(has("warning: --set PagesPerFle: QMPX_Split has no parameter \"PagesPerFle\"; did you mean "
                    "\"PagesPerFile\"?"))
        << output;
    EXPECT_TRUE(has("doc.pdf: done"));
    EXPECT_EQ(pdfsIn("out"), 4) << "the misspelt key changed nothing: one page per file";

    // A settings file saved by a dialog holds keys the command reads without
    // starting with them: they are not typed, so they draw no warning.
    host::ASCab saved;
    // PagesPerFile is one the split reads; SavedByTheDialogOnly is an extra key whose presence
    // must not cause a warning.
    saved.putInteger("PagesPerFile", 2);
    saved.putBoolean("SavedByTheDialogOnly", true);
    host::cabinetWriteFile(saved, host::ASPathName(file("saved.cab")));
    // The folder is emptied so that `pdfsIn` counts only the files of the next run.
    std::filesystem::remove_all(file("out"));
    std::filesystem::create_directory(file("out"));
    EXPECT_EQ(batch(split + "--params saved.cab doc.pdf"), 0) << output;
    EXPECT_FALSE(has("warning")) << output;
    EXPECT_EQ(pdfsIn("out"), 2) << "the file's settings were used";

    struct Refused {
        std::string arguments;
        std::string message;
    };
    // Each case is refused before any work: a setting of the wrong kind or a misspelt command
    // name.
    const Refused refused[] = {
        {split + "--set PagesPerFile:string=2 doc.pdf", "--set PagesPerFile: QMPX_Split takes \"PagesPerFile\" as int, not string"},
        {split + "--set FastWebView:int=1 doc.pdf", "takes \"FastWebView\" as bool, not int"},
        {"--command QMPX_Splt doc.pdf", "unknown command \"QMPX_Splt\" (--list-commands lists the commands)"},
    };
    for (const Refused& r : refused) {
        std::filesystem::remove_all(file("out"));
        std::filesystem::create_directory(file("out"));
        // Exit 2 marks a refusal of the arguments, apart from 1 for a failed file and 0 for a run
        // that finished.
        EXPECT_EQ(batch(r.arguments), 2) << r.arguments << "\n" << output;
        EXPECT_TRUE(has(r.message)) << output;
        // Every file the runner starts gets a line beginning with its name and a colon, so the
        // absence of "doc.pdf:" shows no file was started.
        EXPECT_FALSE(has("doc.pdf:")) << "no file was started";
        EXPECT_EQ(pdfsIn("out"), 0);
    }
}

TEST_F(BatchAnswers, InputsThatAreNoPdfFileAreCalledWhatTheyAre)
{
    testsupport::PdfBuilder().pages(2).write(file("a.pdf"));
    std::ofstream(file("notes.txt")) << "a text file\n";
    // The folder and the pipe are named ".pdf" so that the extension alone cannot tell them apart
    // from a PDF file.
    std::filesystem::create_directory(file("folder.pdf"));
    ASSERT_EQ(mkfifo(file("pipe.pdf").c_str(), 0600), 0);
    struct Case {
        std::string input;
        std::string said;
    };
    const Case cases[] = {
        {"notes.txt", "'notes.txt' is not a PDF file"},
        {"folder.pdf", "'folder.pdf' is a folder"},
        {"pipe.pdf", "'pipe.pdf' is not a regular file"},
        {"/dev/zero", "'/dev/zero' is not a regular file"},
    };
    for (const Case& c : cases) {
        // The bad input comes after a valid one, so the merge fails part way; exit 1 and no
        // out.pdf show that nothing was written.
        EXPECT_EQ(batch("--merge out.pdf a.pdf " + c.input), 1) << output;
        EXPECT_TRUE(has("out.pdf: failed: " + c.said)) << output;
        // The message must name what the input is, not borrow the wording used for encrypted or
        // missing files.
        EXPECT_FALSE(has("encrypted")) << output;
        EXPECT_FALSE(has("doesn't exist")) << output;
        EXPECT_FALSE(std::filesystem::exists(file("out.pdf")));
    }
}

TEST_F(BatchAnswers, ControlFileInputsThatCannotBeMergedAreCalledWhatTheyAre)
{
    testsupport::PdfBuilder().pages(2).write(file("a.pdf"));
    testsupport::PdfBuilder().pages(2).encryptWithoutModify("secret", "owner").write(file("locked.pdf"));
    std::filesystem::create_directory(file("folder.pdf"));
    struct Case {
        std::string input;
        std::string said;
    };
    // The inputs are written as full paths in the control file, and the expected messages quote
    // those full paths back.
    const Case cases[] = {
        {file("locked.pdf"), "The file '" + file("locked.pdf") + "' is encrypted."},
        {file("folder.pdf"), "'" + file("folder.pdf") + "' is a folder; only PDF files can be merged."},
        {"/dev/zero", "'/dev/zero' is not a regular file"},
    };
    for (const Case& c : cases) {
        // The control file is rewritten for each case: "-f" gives the merged output, then one
        // input per line, with the case's input after a.pdf.
        std::ofstream(file("control.txt")) << "-f " << file("out.pdf") << "\n" << file("a.pdf") << "\n" << c.input << "\n";
        EXPECT_EQ(batch("--merge-control control.txt"), 1) << output;
        EXPECT_TRUE(has(c.said)) << output;
        // "malformed" must not appear: the control file itself was read, and only the input it
        // names was refused.
        EXPECT_FALSE(has("malformed")) << output;
        EXPECT_FALSE(has("doesn't exist")) << output;
    }
}

TEST_F(BatchAnswers, AnAlertOfSeveralLinesGoesOnIndentedLines)
{
    testsupport::PdfBuilder().pages(2).write(file("a.pdf"));
    // With an empty first password the file opens without one, yet it is still encrypted, so the
    // merge refuses it with an alert.
    testsupport::PdfBuilder().pages(2).encryptWithoutModify("", "owner").write(file("locked.pdf"));
    EXPECT_EQ(batch("--merge out.pdf a.pdf locked.pdf"), 1) << output;
    // The alert's second line starts on a new line indented by two spaces; 283 checks that no
    // escaped "\n" was printed in its place.
    EXPECT_TRUE(has("can be merged.\n  locked.pdf [OK] -> 1")) << output;
    EXPECT_FALSE(has("\\n")) << output;
}

TEST_F(BatchAnswers, PageRangesOutsideTheDocumentSayHowManyPagesItHas)
{
    testsupport::PdfBuilder().pages(5).write(file("doc.pdf"));
    std::filesystem::create_directory(file("out"));
    const std::string split =
        "--command QMPX_Split --set SplitOperation:int=3 --set TargetFolderName:string=out --set PageRange:string=";
    struct Case {
        std::string range;
        std::string said;
    };
    // In "1-2;4-9;" the range 4-9 runs past the 5 pages, and page 9 is the page named; "7;" is one
    // page past the end; an empty range has no numbers at all.
    const Case cases[] = {
        {"'1-2;4-9;'", "There is no page 9: the document has 5 pages."},
        {"'7;'", "There is no page 7: the document has 5 pages."},
        {"''", "There are no page numbers to split by."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(batch(split + c.range + " doc.pdf"), 1) << output;
        EXPECT_TRUE(has(c.said)) << c.range << "\n" << output;
        // The runner's inner wording ("Number of frags", "does not make sense") must not reach the
        // person running it.
        EXPECT_FALSE(has("Number of frags")) << output;
        EXPECT_FALSE(has("does not make sense")) << "the text itself is right\n" << output;
    }
}

TEST_F(BatchAnswers, PageMarkOptionsAddTxtAndCarryABarInAValue)
{
    testsupport::PdfBuilder().pages(3).write(file("doc.pdf"));
    // The shell's single quotes keep the backslashes: "\|" is a bar inside the value and "\\" is
    // one backslash, while the unescaped bars separate the fields.
    ASSERT_EQ(batch("--mark '1=intro.pdf' --mark-info '1=Intro \\| Start|Hand\\\\book|Ann|k' --save-as marked.pdf doc.pdf"), 0)
        << output;
    // Given "marks" with no extension, the export writes marks.txt and no file named "marks".
    ASSERT_EQ(batch("--export-marks marks marked.pdf"), 0) << output;
    EXPECT_FALSE(std::filesystem::exists(file("marks")));
    std::ifstream exported(file("marks.txt"));
    ASSERT_TRUE(exported.good()) << "\".txt\" is added";
    const std::string text((std::istreambuf_iterator<char>(exported)), {});
    EXPECT_NE(text.find("Intro | Start"), std::string::npos) << text;
    EXPECT_NE(text.find("Hand\\book"), std::string::npos) << text;

    // An upper-case ".TXT" already counts as the extension, so nothing is added to the name.
    ASSERT_EQ(batch("--export-marks again.TXT marked.pdf"), 0) << output;
    EXPECT_TRUE(std::filesystem::exists(file("again.TXT")));
}

TEST_F(BatchAnswers, APageMarkFileInAnotherEncodingIsRefusedWithItsLine)
{
    testsupport::PdfBuilder().pages(3).write(file("doc.pdf"));
    // "café" and "résumé" in Latin-1: bytes that are no UTF-8.
    std::ofstream(file("marks.txt"), std::ios::binary) << "1\tintro.pdf\tIntro\n\r\n2\tcaf\xE9.pdf\tR\xE9sum\xE9\n";
    EXPECT_EQ(batch("--import-marks marks.txt --save-as marked.pdf doc.pdf"), 1) << output;
    EXPECT_TRUE(has("doc.pdf: failed: marks.txt, line 3: it is not UTF-8 text; save the file as UTF-8")) << output;
    // The whole mark file is refused, so even its valid first line marks nothing.
    EXPECT_FALSE(std::filesystem::exists(file("marked.pdf"))) << "nothing was marked";

    // The same names written in UTF-8 (é as C3 A9) are taken, and the export gives back the same
    // bytes.
    std::ofstream(file("marks.txt"), std::ios::binary) << "2\tcaf\xC3\xA9.pdf\tR\xC3\xA9sum\xC3\xA9\n";
    EXPECT_EQ(batch("--import-marks marks.txt --save-as marked.pdf doc.pdf"), 0) << output;
    EXPECT_EQ(batch("--export-marks back.txt marked.pdf"), 0) << output;
    std::ifstream exported(file("back.txt"));
    const std::string text((std::istreambuf_iterator<char>(exported)), {});
    EXPECT_NE(text.find("2\tcaf\xC3\xA9.pdf\tR\xC3\xA9sum\xC3\xA9"), std::string::npos) << text;
}

TEST_F(BatchAnswers, PageMarksWithFullPathsNeedNoTargetFolder)
{
    testsupport::PdfBuilder().pages(4).write(file("doc.pdf"));
    std::filesystem::create_directory(file("a"));
    std::filesystem::create_directory(file("b"));
    ASSERT_EQ(batch("--mark '1=" + file("a/first.pdf") + "' --mark '3=" + file("b/second.pdf") +
                    "' --save-as marked.pdf doc.pdf"),
              0)
        << output;
    // SplitOperation 1 splits at the page marks; because the marks hold full paths, the outputs go
    // to a/ and b/ with no target folder set.
    EXPECT_EQ(batch("--command QMPX_Split --set SplitOperation:int=1 --set PageMarkContainsFullPath:bool=true "
                    "--set OutputFilenameOptions:int=0 marked.pdf"),
              0)
        << output;
    EXPECT_FALSE(has("destination folder")) << output;
    EXPECT_TRUE(std::filesystem::exists(file("a/first.pdf"))) << output;
    EXPECT_TRUE(std::filesystem::exists(file("b/second.pdf"))) << output;
}

TEST_F(BatchAnswers, WithoutNavigationFixingTheOutputsKeepTheirBookmarks)
{
    std::filesystem::create_directory(file("out"));
    const std::string manual = testsupport::latexManual();
    ASSERT_EQ(batch("--command QMPX_Split --set PagesPerFile:int=10 --set UpdateNavigationalElements:bool=false "
                    "--set TargetFolderName:string=out " +
                    testsupport::shellQuoted(manual)),
              0)
        << output;
    // Ten pages per file and two outputs mean the manual has between 11 and 20 pages.
    int outputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(file("out"))) {
        std::string outline;
        // qpdf's JSON outline key must list at least one "title" for each output, so each part
        // kept a bookmark.
        ASSERT_EQ(testsupport::runCommand("qpdf --json --json-key=outlines " + testsupport::shellQuoted(entry.path().string()),
                                          outline),
                  0);
        EXPECT_NE(outline.find("\"title\""), std::string::npos) << entry.path() << " has no bookmark";
        ++outputs;
    }
    EXPECT_EQ(outputs, 2);
}

} // namespace
