// The page-mark options of orvindale-batch, run as a user would, with the
// outputs read back by qpdf.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "PdfFixtures.h"
#include "SavedAnnots.h"
#include "SM/Engine/PageMarks/PageMarkFormat.h"
#include "TestPaths.h"

namespace {

using testsupport::SavedAnnot;

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps the exported "\n\r\n" endings byte for byte.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

class PageMarkBatch : public ::testing::Test {
protected:
    // Runs orvindale-batch in the scratch folder; stdout and stderr
    // together go to `out`. Answers the exit status.
    int Batch(const std::string& arguments, std::string& out)
    {
        // The command first changes into the scratch folder, so relative names in the arguments
        // resolve there. "2>&1" merges stderr into out.
        return testsupport::runCommand("cd '" + folder.path().string() + "' && " + testsupport::binDir() +
                                           "/orvindale-batch --plugin-dir '" + testsupport::pluginDir() + "' " +
                                           arguments + " 2>&1",
                                       out);
    }
    std::string Pdf(const std::string& name, int pages = 6)
    {
        // Each PDF has a link from page 1 to page 2, so the tests can check that outputs keep
        // annotations that are not marks.
        testsupport::PdfBuilder().pages(pages).linkToDest(0, 1).write(folder.file(name));
        return name;
    }
    // The marks of every page, page by page (1-based page, values).
    std::vector<std::pair<int, pagemark::Values>> Marks(const std::string& name)
    {
        const std::string bytes = ReadFile(folder.file(name));
        std::vector<std::pair<int, pagemark::Values>> marks;
        // The page count comes from pdfInfoPages, and the annotations from the bytes read once
        // above.
        for (int page = 0; page < testsupport::pdfInfoPages(folder.file(name)); ++page)
            for (const SavedAnnot& annot : testsupport::savedAnnots(bytes, page))
                if (annot.subtype == pagemark::kSubtype) {
                    pagemark::Values values;
                    for (int i = 0; i < pagemark::kValueCount; ++i)
                        values[i] = annot.strings.at(pagemark::kKeys[i]);
                    marks.emplace_back(page + 1, values);
                }
        return marks;
    }
    testsupport::ScratchFolder folder;
};

const char* const kAuthor = "Anne M\xC3\xBCller";

// The exported bytes of marks on pages 1 and 5.
const std::string kExported = std::string("1\tintro.pdf\tIntro\tSujet\t") + kAuthor + "\tk1, k2\n\r\n" +
                              "5\tpart2.pdf\t\t\t\t\n\r\n";

} // namespace

TEST_F(PageMarkBatch, MarksAreWrittenExportedAsExactBytesAndImportedIntoAFreshCopy)
{
    Pdf("doc.pdf");
    std::string out;
    // --mark-info gives the title, subject, author and keywords, separated by '|', for the page
    // before '='. --save-as writes a new file and leaves doc.pdf as it was.
    ASSERT_EQ(Batch(std::string("--mark 1=intro.pdf --mark-info '1=Intro|Sujet|") + kAuthor +
                        "|k1, k2' --mark 5=part2.pdf --save-as marked.pdf doc.pdf",
                    out),
              0)
        << out;
    EXPECT_NE(out.find("doc.pdf: done\n"), std::string::npos) << out;
    const auto marked = Marks("marked.pdf");
    ASSERT_EQ(marked.size(), 2u);
    EXPECT_EQ(marked[0], (std::pair<int, pagemark::Values>{1, {"intro.pdf", "Intro", "Sujet", kAuthor, "k1, k2"}}));
    EXPECT_EQ(marked[1], (std::pair<int, pagemark::Values>{5, {"part2.pdf", "", "", "", ""}}));
    EXPECT_TRUE(Marks("doc.pdf").empty()) << "the input stays as it was";
    EXPECT_TRUE(testsupport::qpdfCheck(folder.file("marked.pdf")));

    // The export writes a text file and must not report that marked.pdf was left changed.
    ASSERT_EQ(Batch("--export-marks marks.txt marked.pdf", out), 0) << out;
    EXPECT_EQ(ReadFile(folder.file("marks.txt")), kExported);
    EXPECT_EQ(out.find("changed but not saved"), std::string::npos) << "exporting changes nothing: " << out;

    Pdf("fresh.pdf");
    // Import and export run in one command, so the export reads the marks just imported before
    // --save writes fresh.pdf.
    ASSERT_EQ(Batch("--import-marks marks.txt --export-marks again.txt --save fresh.pdf", out), 0) << out;
    EXPECT_EQ(Marks("fresh.pdf"), marked);
    // The second export matches the first byte for byte, so the round trip loses nothing.
    EXPECT_EQ(ReadFile(folder.file("again.txt")), kExported);
}

TEST_F(PageMarkBatch, RemovalRunsFirstAndTheRestOfThePageStays)
{
    Pdf("doc.pdf");
    std::string out;
    ASSERT_EQ(Batch("--mark 1=a.pdf --mark 3=b.pdf --save doc.pdf", out), 0) << out;
    // Removal runs before the new mark in the same command, so the marks on pages 1 and 3 go and
    // the new one on page 2 stays.
    ASSERT_EQ(Batch("--remove-marks --mark 2=c.pdf --save doc.pdf", out), 0) << out;
    const auto marks = Marks("doc.pdf");
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].first, 2);
    // Page 1 (index 0) keeps its link as its only annotation.
    EXPECT_EQ(testsupport::savedAnnots(ReadFile(folder.file("doc.pdf")), 0).size(), 1u) << "the link stays";
}

TEST_F(PageMarkBatch, ImportedFileNamesAreCleanedForTheSplit)
{
    Pdf("doc.pdf");
    WriteFile(folder.file("marks.txt"),
              "1\t../../outside.pdf\tT\n2\tsub/a:b.pdf\n3\t/srv/out/full.pdf\n4\tx\\y.pdf\n");
    std::string out;
    // A backslash is part of the name, as the README says: "x\y.pdf" is
    // written as "x_y.pdf", from an import and from --mark alike.
    ASSERT_EQ(Batch("--import-marks marks.txt --mark '5=sub\\part.pdf' --save doc.pdf", out), 0) << out;
    const auto marks = Marks("doc.pdf");
    ASSERT_EQ(marks.size(), 5u);
    // As the expected values show, the upward path keeps only its last part, separators and colons
    // inside a relative name become underscores, and an absolute path is kept whole.
    EXPECT_EQ(marks[0].second[pagemark::FileName], "outside.pdf");
    EXPECT_EQ(marks[1].second[pagemark::FileName], "a_b.pdf");
    EXPECT_EQ(marks[2].second[pagemark::FileName], "/srv/out/full.pdf");
    EXPECT_EQ(marks[3].second[pagemark::FileName], "x_y.pdf");
    EXPECT_EQ(marks[4].second[pagemark::FileName], "sub_part.pdf");
}

// Values longer than a mark keeps (1023 bytes) lose whole characters only:
// in the mark, in its export and in the Title of the output the split makes.
TEST_F(PageMarkBatch, LongValuesAreCutBetweenWholeCharactersInTheMarkItsExportAndTheSplitOutput)
{
    // क्ष (ka, virama, ssa; 9 bytes) 120 times: by code points the cut
    // would end in a bare virama.
    std::string conjuncts;
    // 120 × 9 = 1080 bytes, more than the 1023 a mark keeps.
    for (int i = 0; i < 120; ++i)
        conjuncts += "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7";
    // កា (ka and its vowel sign aa; 6 bytes) 180 times: by code points the
    // last letter would lose its sign.
    std::string khmer;
    // 180 × 6 = 1080 bytes as well.
    for (int i = 0; i < 180; ++i)
        khmer += "\xE1\x9E\x80\xE1\x9E\xB6";
    const auto kept = [](const std::string& text, size_t characterBytes) {
        // This rounds 1023 down to whole clusters: 1023 / 9 = 113, giving 1017 bytes for the
        // title, and 1023 / 6 = 170, giving 1020 bytes for the subject.
        return text.substr(0, 1023 / characterBytes * characterBytes);
    };
    const std::string title = kept(conjuncts, 9);
    const std::string subject = kept(khmer, 6);

    Pdf("doc.pdf", 2);
    std::string out;
    ASSERT_EQ(Batch("--mark '1=" + conjuncts + ".pdf' --mark-info '1=" + conjuncts + "|" + khmer +
                        "|a|k' --save-as marked.pdf doc.pdf",
                    out),
              0)
        << out;
    const auto marks = Marks("marked.pdf");
    ASSERT_EQ(marks.size(), 1u);
    // The file name, conjuncts plus ".pdf", is cut like the title to the same 1017 bytes, so its
    // ".pdf" ending is lost as well.
    EXPECT_EQ(marks[0].second, (pagemark::Values{title, title, subject, "a", "k"}));

    ASSERT_EQ(Batch("--export-marks marks.txt marked.pdf", out), 0) << out;
    EXPECT_EQ(ReadFile(folder.file("marks.txt")),
              "1\t" + title + "\t" + title + "\t" + subject + "\ta\tk\n\r\n");

    std::filesystem::create_directories(folder.file("out"));
    // Splits marked.pdf into the out folder by the settings named here. With the single mark on
    // page 1, exactly one output is expected.
    ASSERT_EQ(Batch("--command QMPX_Split --set SplitOperation:int=1 --set OutputFilenameOptions:int=0 "
                    "--set TargetFolderName:string=out marked.pdf",
                    out),
              0)
        << out;
    std::vector<std::string> outputs;
    for (const auto& entry : std::filesystem::directory_iterator(folder.file("out")))
        outputs.push_back(entry.path().string());
    ASSERT_EQ(outputs.size(), 1u) << out;
    std::string info;
    testsupport::runCommand("pdfinfo '" + outputs[0] + "'", info);
    // pdfinfo pads each field name to a fixed column, and the split output's Title and Subject
    // must be the cut values.
    EXPECT_NE(info.find("Title:           " + title + "\nSubject:         " + subject + "\n"), std::string::npos)
        << info;
}

TEST_F(PageMarkBatch, ARefusedRunSaysWhyAndChangesNothing)
{
    Pdf("doc.pdf", 5);
    std::string out;
    ASSERT_EQ(Batch("--mark 2=keep.pdf --save doc.pdf", out), 0) << out;
    // These are the bytes after the first saved mark; every refused run below must leave them
    // identical.
    const std::string before = ReadFile(folder.file("doc.pdf"));

    WriteFile(folder.file("bad.txt"), "1\tgood.pdf\n\r\n4\t\tno name\n");
    struct Case {
        std::string arguments;
        std::string reason;
    };
    // Each case removes marks or imports before it fails. Exit status 1 with unchanged bytes shows
    // that nothing done earlier in the run was saved. The third reason stops after the file name,
    // so the system's own message text is not compared.
    const Case cases[] = {
        {"--remove-marks --mark 9=x.pdf", "doc.pdf: failed: mark 1: page 9 is not in this document\n"},
        {"--remove-marks --import-marks bad.txt", "doc.pdf: failed: bad.txt, line 3: no usable file name\n"},
        {"--import-marks missing.txt", "doc.pdf: failed: missing.txt: "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Batch(c.arguments + " --save doc.pdf", out), 1) << c.arguments;
        EXPECT_NE(out.find(c.reason), std::string::npos) << c.arguments << "\n" << out;
        EXPECT_EQ(ReadFile(folder.file("doc.pdf")), before) << c.arguments;
    }

    Pdf("plain.pdf");
    // With no marks to export, the run fails and creates no file.
    EXPECT_EQ(Batch("--export-marks none.txt plain.pdf", out), 1);
    EXPECT_NE(out.find("plain.pdf: failed: There are no Page Marks in this Document!"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(folder.file("none.txt")));
}

TEST_F(PageMarkBatch, MenuItemsRunUnattendedOnADocumentWithoutMarksFailAndSayWhy)
{
    Pdf("plain.pdf");
    const struct {
        const char* item;
        const char* reason;
    } cases[] = {
        {"Tolvek::SMExportPageMarkMenuItemIName", "plain.pdf: failed: There are no Page Marks in this Document!"},
        {"Tolvek::SMRemovePageMarksMenuItemIName",
         "plain.pdf: failed: There are no page marks in this document; nothing was removed."},
    };
    for (const auto& c : cases) {
        std::string out;
        // --exec runs a menu item with no dialog, and each item must fail with its own reason.
        EXPECT_EQ(Batch(std::string("--exec ") + c.item + " plain.pdf", out), 1) << c.item << "\n" << out;
        EXPECT_NE(out.find(c.reason), std::string::npos) << c.item << "\n" << out;
    }
}

TEST_F(PageMarkBatch, ADocumentThatForbidsChangingNotesIsNotMarked)
{
    // The file is encrypted with an empty user password and without permission to modify.
    testsupport::PdfBuilder().pages(2).encryptWithoutModify("", "owner").write(folder.file("locked.pdf"));
    std::string out;
    EXPECT_EQ(Batch("--mark 1=a.pdf --save locked.pdf", out), 1);
    EXPECT_NE(out.find(std::string("locked.pdf: failed: ") + pagemark::kNoPermissionMessage), std::string::npos)
        << out;
}

TEST_F(PageMarkBatch, MalformedOptionsAreUsageErrors)
{
    Pdf("a.pdf");
    Pdf("b.pdf");
    // Here marks.txt is a PDF, used as the input that the export case must refuse to overwrite.
    Pdf("marks.txt");
    struct Case {
        const char* arguments;
        const char* problem;
    };
    const Case cases[] = {
        {"--mark-info '2=T' a.pdf", "--mark-info for page 2 needs a --mark for that page"},
        {"--mark 0=x.pdf a.pdf", "--mark takes PAGE=..., PAGE a page number from 1: 0=x.pdf"},
        {"--mark two=x.pdf a.pdf", "--mark takes PAGE=..., PAGE a page number from 1: two=x.pdf"},
        {"--mark 2= a.pdf", "--mark needs a file name: 2="},
        {"--mark 2=x.pdf --mark 2=y.pdf a.pdf", "--mark names page 2 twice"},
        {"--mark 1=x.pdf --mark-info '1=a|b|c|d|e' a.pdf", "--mark-info takes at most four values"},
        {"--export-marks m.txt a.pdf b.pdf", "--export-marks takes one input file"},
        // ".txt" is added first, as the window's export does.
        {"--export-marks marks marks.txt", "--export-marks would write over the input marks.txt"},
        {"--mark 1=x.pdf --command QMPX_PageMarks a.pdf", "the page-mark options are an action of their own"},
        {"--remove-marks", "no input file"},
    };
    for (const Case& c : cases) {
        std::string out;
        // Usage errors exit with 2, apart from the 1 of a document that failed.
        EXPECT_EQ(Batch(c.arguments, out), 2) << c.arguments;
        EXPECT_NE(out.find(std::string("orvindale-batch: ") + c.problem), std::string::npos) << c.arguments << "\n"
                                                                                             << out;
    }
    std::string help;
    ASSERT_EQ(Batch("--help", help), 0);
    // The help text has to list each page-mark option with its arguments.
    for (const char* option : {"--remove-marks", "--import-marks TEXTFILE", "--mark PAGE=NAME",
                               "--mark-info PAGE=TITLE|SUBJECT|AUTHOR|KEYWORDS", "--export-marks TEXTFILE"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}
