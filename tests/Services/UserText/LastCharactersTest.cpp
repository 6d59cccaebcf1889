// The readers of a user's text file (a merge control file, a page-mark
// file, a bookmark list, the two keyword lists, a sequence file) read UTF-16 with its byte-order mark, in either
// byte order, as they read UTF-8: none of them tells the user to save the
// file as what it already is. UTF-16 with a code unit that is not, or with
// a NUL character, is refused with the line that holds it. A keyword list
// its reader refuses fails the run that reads it with the reader's words,
// in the batch runner as in the run the window calls, and changes nothing.
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Libraries/Corvale/Run/Job.h"
#include "PdfFixtures.h"
#include "Radidezive/Engine/BookmarkList.h"
#include "Radidezive/Engine/BuildLevels.h"
#include "SM/Engine/Merge/MergeRun.h"
#include "SM/Engine/PageMarks/PageMarkTextFile.h"
#include "TOC/Engine/CLevelEntry.h"
#include "TOC/Engine/ContentsRun.h"
#include "TOC/Engine/TocKeys.h"
#include "TestPaths.h"
#include "TextPdf.h"
#include "host/batch_sequence.h"
#include "host/core.h"
#include "host/pd.h"
#include "host/view_documents.h"
#include "TextBytes.h"

namespace {

namespace fs = std::filesystem;

// What the readers said when they told the user to save a file as UTF-16
// with its mark: right for a file without one, never for a file with it.
constexpr const char* kSaveAsUtf16 = "as UTF-16 with the mark";

std::u16string Units(const std::string& utf8) { return QString::fromStdString(utf8).toStdU16String(); }

// A reader of one kind of file: what it reads of `path` (one text a
// record, a keyword, a step...), and what it said of it.
struct Reader {
    const char* name;
    const char* file;
    std::string text; // UTF-8
    std::vector<std::string> read;
    std::function<std::vector<std::string>(const std::string& path, std::string& said)> readFile;
};

// Each reader, with a file of its own kind that holds letters beyond ASCII.
// The control file's inputs lie in `folder`.
std::vector<Reader> Readers(const testsupport::ScratchFolder& folder)
{
    testsupport::PdfBuilder().labelPrefix("A").pages(2).write(folder.file("Zoë.pdf"));
    testsupport::PdfBuilder().labelPrefix("B").pages(3).write(folder.file("b.pdf"));
    return {
        {"a control file", "control.txt", "-f merged.pdf\nZoë.pdf\n2-3\tb.pdf\n", {"A1 A2 B2 B3"},
         [&folder](const std::string& path, std::string& said) -> std::vector<std::string> {
             const std::string out = folder.file("merged.pdf");
             fs::remove(out);
             run::Job job;
             const merge::ControlFileResult ended = merge::RunControlFileMerge({path, -1}, job);
             said = ended.result.Message();
             if (ended.result.outcome != run::Outcome::Done || !fs::exists(out))
                 return {};
             return {testsupport::pdfText(out)};
         }},
        {"a page-mark file", "marks.txt", "2\tintro.pdf\tZoë's part\tHandbook\t\t\n\r\n3\tend.pdf\tÜber\t\t\t\n\r\n",
         {"2 intro.pdf Zoë's part", "3 end.pdf Über"},
         [](const std::string& path, std::string& said) {
             std::ifstream in(path, std::ios::binary);
             const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
             std::vector<pagemark::ImportLine> lines;
             int badLine = 0;
             std::vector<std::string> read;
             if (!pagemark::ParseText(bytes, 3, lines, badLine, said)) {
                 said = "Line " + std::to_string(badLine) + ": " + said;
                 return read;
             }
             for (const pagemark::ImportLine& line : lines)
                 read.push_back(std::to_string(line.record.page) + " " + line.record.values[pagemark::FileName] + " "
                                + line.record.values[pagemark::Title]);
             return read;
         }},
        {"a bookmark list", "list.csv", "0,Zoë,0,1,100\n1,Über,1,2\n", {"0 Zoë", "1 Über"},
         [](const std::string& path, std::string& said) {
             const BookmarkListReading reading = ReadBookmarkList(QString::fromStdString(path), 3);
             said = (reading.error + reading.messages.join('\n')).toStdString();
             std::vector<std::string> read;
             for (const BookmarkListRow& row : reading.rows)
                 read.push_back(std::to_string(row.level) + " " + row.title);
             return read;
         }},
        {"the bookmark build's keyword list", "keywords.txt", "Zoë\r\nIntroduction\r\n", {"Zoë", "Introduction"},
         [](const std::string& path, std::string& said) {
             _t_LevelEntryRec level;
             if (!SetKeywordList(level, path, true, &said))
                 return std::vector<std::string>();
             return level.keywords;
         }},
        {"the contents' keyword list", "keywords.txt", "Zoë,1\nIntroduction,2\n", {"Zoë", "Introduction"},
         [](const std::string& path, std::string& said) {
             CLevelEntry level;
             const bool read = level.SetKeywordList(path.c_str());
             said = level.mKeywordListRefusal;
             std::vector<std::string> keywords;
             for (const CString& keyword : level.mKeywords)
                 keywords.emplace_back(static_cast<const char*>(keyword));
             return read ? keywords : std::vector<std::string>();
         }},
        {"a sequence file", "steps.seq", "orvindale-sequence 1\ncommand Test_Stamp\nset Text:string=Zoë\n",
         {"Test_Stamp Zoë"},
         [](const std::string& path, std::string& said) -> std::vector<std::string> {
             try {
                 const host::BatchSequence sequence = host::readSequenceFile(host::ASPathName(path));
                 const char* text = sequence.steps.at(0).params->getString("Text");
                 return {sequence.steps[0].command + " " + (text ? text : "")};
             } catch (const host::HostError& error) {
                 said = error.what();
                 return {};
             }
         }},
    };
}

const char* OrderName(bool bigEndian) { return bigEndian ? "UTF-16 BE" : "UTF-16 LE"; }

TEST(LastCharacters, Utf16WithItsMarkIsReadByEveryReader)
{
    testsupport::ScratchFolder folder;
    for (const Reader& reader : Readers(folder)) {
        for (const bool bigEndian : {false, true}) {
            SCOPED_TRACE(std::string(reader.name) + ", " + OrderName(bigEndian));
            const std::string path = folder.file(reader.file);
            testsupport::writeBytes(path, testsupport::utf16WithMark(Units(reader.text), bigEndian));
            std::string said;
            EXPECT_EQ(reader.readFile(path, said), reader.read) << said;
            EXPECT_EQ(said.find(kSaveAsUtf16), std::string::npos) << said;
            EXPECT_EQ(said.find("NUL"), std::string::npos) << said;
        }
    }
}

// UTF-16 with its mark is read strictly: the first code unit that is not
// UTF-16, or a NUL character, refuses the file, named with its line and
// what it is; nothing of the file is read.
TEST(LastCharacters, Utf16ThatIsNotTextIsRefusedNamingItsLine)
{
    const struct {
        const char* what;
        std::u16string lastLine;
        const char* oddByte;
        std::string says;
    } faults[] = {
        {"a high surrogate alone", u"x \xD800 y", nullptr,
         "the code unit 0xD800 is not UTF-16 (a high surrogate without a low one after it)"},
        {"a low surrogate alone", u"x \xDC00 y", nullptr,
         "the code unit 0xDC00 is not UTF-16 (a low surrogate without a high one before it)"},
        {"a file cut inside a code unit", u"x y", "A", "the last byte 0x41 is not UTF-16"},
        {"a NUL character", std::u16string(u"x \0 y", 5), nullptr, "the character U+0000 (NUL) is not text"},
    };
    testsupport::ScratchFolder folder;
    for (const Reader& reader : Readers(folder)) {
        int lines = 1;
        for (const char c : reader.text)
            lines += c == '\n' ? 1 : 0;
        for (const auto& fault : faults) {
            for (const bool bigEndian : {false, true}) {
                SCOPED_TRACE(std::string(reader.name) + ", " + fault.what + ", " + OrderName(bigEndian));
                const std::string path = folder.file(reader.file);
                std::string bytes = testsupport::utf16WithMark(Units(reader.text) + fault.lastLine, bigEndian);
                if (fault.oddByte)
                    bytes += fault.oddByte;
                testsupport::writeBytes(path, bytes);
                std::string said;
                EXPECT_TRUE(reader.readFile(path, said).empty());
                // "Line 3: ...", or within a sentence "... line 3: ...".
                EXPECT_NE(said.find("ine " + std::to_string(lines) + ": " + fault.says), std::string::npos) << said;
                EXPECT_EQ(said.find(kSaveAsUtf16), std::string::npos) << said;
            }
        }
    }
    EXPECT_FALSE(fs::exists(folder.file("merged.pdf")));
}

// orvindale-batch --merge-control, as the readme runs it, on a control file
// saved as UTF-16 with its mark: the outputs it names are written with the
// pages it names, read back with qpdf, pdfinfo and pdftotext.
TEST(LastCharacters, AControlFileInUtf16IsMergedByTheBatchRunner)
{
    testsupport::ScratchFolder folder;
    testsupport::PdfBuilder().labelPrefix("A").pages(3).write(folder.file("Zoë.pdf"));
    testsupport::PdfBuilder().labelPrefix("B").pages(4).write(folder.file("b.pdf"));
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(OrderName(bigEndian));
        for (const char* out : {"all.pdf", "odd.pdf"})
            fs::remove(folder.file(out));
        testsupport::writeBytes(folder.file("control.txt"),
                                testsupport::utf16WithMark(Units("-f all.pdf\r\nZoë.pdf\r\n2-3\tb.pdf\r\n-f odd.pdf\r\nodd\tb.pdf\r\n"),
                                              bigEndian));
        std::string output;
        ASSERT_EQ(testsupport::runBatch(folder, "--merge-control control.txt", output), 0) << output;
        EXPECT_EQ(output.find(kSaveAsUtf16), std::string::npos) << output;
        for (const char* out : {"all.pdf: done\n", "odd.pdf: done\n"})
            EXPECT_NE(output.find(out), std::string::npos) << output;
        for (const auto& [out, text, pages] : {std::tuple<const char*, const char*, int>{"all.pdf", "A1 A2 A3 B2 B3", 5},
                                               {"odd.pdf", "B1 B3", 2}}) {
            std::string report;
            EXPECT_TRUE(testsupport::qpdfCheck(folder.file(out), &report)) << out << ": " << report;
            EXPECT_EQ(testsupport::pdfInfoPages(folder.file(out)), pages) << out;
            EXPECT_EQ(testsupport::pdfText(folder.file(out)), text) << out;
        }
    }
}

// A document of two pages, each with a heading in 18-point bold.
void WriteHeadingsDocument(const std::string& path)
{
    std::vector<testsupport::TextPdfPage> pages;
    for (const char* heading : {"Introduction", "Results"}) {
        testsupport::TextPdfPage page;
        page.fonts = {{"F1", "Helvetica"}, {"F2", "Helvetica-Bold"}};
        page.content = testsupport::showText("F2", 18, 72, 740, heading) +
                       testsupport::showText("F1", 10, 72, 700, "Body text");
        pages.push_back(page);
    }
    testsupport::writeBytes(path, testsupport::buildTextPdf(pages));
}

// A keyword list with a NUL byte on its second line fails each run that
// reads it, saying the reader's words with the line: the contents run as
// the build dialog and the preview call it and as "TocCmd" runs in the batch
// runner, and the bookmark build's "BuilderCmd" beside it. Nothing is
// written and the document keeps its pages.
TEST(LastCharacters, ContentsRefusesANulKeywordListNamingItsLine)
{
    testsupport::ScratchFolder folder;
    const std::string keywords = folder.file("keywords.txt");
    testsupport::writeBytes(keywords, std::string("Introduction\nRes\0ults\n", 23));
    const std::string says = "The keyword list " + keywords + " was not read. Line 2: the byte 0x00 (NUL) is not text.";
    const std::string document = folder.file("doc.pdf");
    WriteHeadingsDocument(document);

    // The run the window calls: the settings alone, on the front document;
    // the preview asks it for the tree first.
    for (const bool preview : {false, true}) {
        SCOPED_TRACE(preview ? "the preview" : "the build dialog");
        host::AVDoc* front = host::openDocFromFile(host::pathFromText(document));
        ASSERT_NE(front, nullptr);
        host::ASCab settings;
        settings.putInteger(toc::kBuildTextSource, toc::kSourceHeadings);
        settings.putInteger(toc::kBuildType, toc::kTypeDocument);
        settings.putBoolean(toc::kBuildCurrentFile, true);
        CLevelEntry level;
        level.mType = 0;
        level.mFontName = "Helvetica-Bold";
        level.mFontSize = host::fixedFromDouble(18);
        level.mIsKeywordList = true;
        level.mKeywordList = keywords.c_str();
        level.mIgnoreHeadings = false;
        level.SaveToASCab(0, &settings);
        ContentsOptions options;
        options.settings = &settings;
        options.treeOnly = preview;
        run::Job job;
        const ContentsOutcome outcome = toc::RunContents(options, job);
        EXPECT_EQ(outcome.result.outcome, run::Outcome::Failed);
        EXPECT_NE(outcome.result.Message().find(says), std::string::npos) << outcome.result.Message();
        EXPECT_EQ(outcome.tree, nullptr);
        EXPECT_EQ(outcome.document, nullptr);
        EXPECT_EQ(host::pageCount(front->pdDoc()), 2);
        host::closeAllDocs();
    }

    // The batch runner: the file fails with the reader's words, no output.
    const struct {
        const char* command;
        std::string settings;
    } commands[] = {
        {"TocCmd", "--set kBuildTextSource:int=1 --set mtype0:int=0 --set misFontName0:bool=true "
                   "--set mfontName0:text=Helvetica-Bold --set misKeywordList0:bool=true --set minclude0:bool=true "
                   "--set mkeywordList0:text=" + testsupport::shellQuoted(keywords)},
        {"BuilderCmd", "--set mtype1:int=0 --set misFontName1:bool=true --set mfontName1:text=Helvetica-Bold "
                       "--set misKeywordList1:bool=true --set minclude1:bool=true "
                       "--set mkeywordList1:text=" + testsupport::shellQuoted(keywords)},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.command);
        std::string output;
        EXPECT_EQ(testsupport::runBatch(folder, std::string("--command ") + command.command + " " + command.settings +
                                                    " --save-as out.pdf doc.pdf",
                                        output),
                  1)
            << output;
        EXPECT_NE(output.find("doc.pdf: failed: "), std::string::npos) << output;
        EXPECT_NE(output.find(says), std::string::npos) << output;
        EXPECT_EQ(output.find("There are no entries to write."), std::string::npos) << output;
        EXPECT_FALSE(fs::exists(folder.file("out.pdf")));
        EXPECT_EQ(testsupport::pdfInfoPages(document), 2);
    }
}

} // namespace
