// Keys a command reads without starting with them (the heading levels of
// "TocCmd", "ZeroesCount" of the split) are known to the runner: --set
// passes them without a warning and checks their type, while a misspelt
// key still draws one. The dialogs --exec runs hold given values against
// the keys they read in the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "PdfContent.h"
#include "PdfFixtures.h"
#include "SavedAnnots.h"
#include "TestPaths.h"

namespace {

class SettingKeys : public ::testing::Test {
protected:
    int batch(const std::string& arguments)
    {
        output.clear();
        return testsupport::runBatch(folder, arguments, output);
    }
    bool has(const std::string& text) const { return output.find(text) != std::string::npos; }

    testsupport::ScratchFolder folder;
    std::string output;
};

// Every command names the keys it reads and their kinds: a misspelt key is
// warned about with the key meant, before any file is opened, and a key it
// reads given as another kind is refused (exit 2, no file started).
TEST_F(SettingKeys, EveryCommandWarnsOfAMisspeltKeyAndRefusesAnotherKind)
{
    testsupport::PdfBuilder().pages(2).write(folder.file("doc.pdf"));
    const struct Case {
        std::string command;
        std::string misspelt; // KEY:TYPE=VALUE
        std::string meant;    // the key the warning names; empty: none
        std::string otherKind;
        std::string refusal; // empty: the command reads no key at all
    } cases[] = {
        {"QMPX_Split", "PagesPerFlie:int=2", "PagesPerFile", "PagesPerFile:string=2", "as int, not string"},
        {"QMPX_PageMarks", "RemoveMark:bool=true", "RemoveMarks", "RemoveMarks:int=1", "as bool, not int"},
        {"StamperCmd", "kNumberOfStamp:int=1", "kNumberOfStamps", "kNumberOfStamps:bool=true", "as int, not bool"},
        {"ZEMO_CreatePageLinksCmd", "kPILLinkZoomTyp:int=0", "kPILLinkZoomType", "kPILLinkZoomType:bool=true",
         "as int, not bool"},
        {"ZEMO_CreateKeywordLinksCmd", "kKWActionTyp:int=0", "kKWActionType", "kKWActionType:bool=true",
         "as int, not bool"},
        {"DeleteLinksCmd", "kPILDeleteLinkTyp:bool=true", "kPILDeleteLinkType", "kPILDeleteLinkType:int=1",
         "as bool, not int"},
        {"ChangeLinkFilesCmd", "kPILFindTyp:int=0", "kPILFindType", "kPILFindType:bool=true", "as int, not bool"},
        {"EditBookmarkCmd", "mtreeInsertio:int=0", "mtreeInsertion", "mtreeInsertion:bool=true", "as int, not bool"},
        {"FindBookmarkCmd", "mcaseSensitiv:bool=true", "mcaseSensitive", "mcaseSensitive:int=1", "as bool, not int"},
        {"DeleteBookmarkCmd", "mtext:text=A", "", "", ""},
        {"BuilderCmd", "mfontSzie1:double=24", "mfontSize1", "mfontSize1:int=24", "as double, not int"},
        {"SortBookmarkCmd", "msortAscendng:bool=false", "msortAscending", "msortAscending:int=0", "as bool, not int"},
        {"TocCmd", "mfontSizeTl0:double=0.2", "mfontSizeTol0", "mfontSize0:bool=true", "as double, not bool"},
    };
    std::map<std::string, const Case*> byCommand;
    for (const Case& c : cases)
        byCommand[c.command] = &c;
    // The report commands share their keys.
    const Case report{"", "Lnk:GetUseCsvOutpt:bool=true", "Lnk:GetUseCsvOutput", "Lnk:GetUseCsvOutput:int=1",
                      "as bool, not int"};

    // Every registered command has its case: the listed ones and the
    // page-mark command, which is made by name only.
    ASSERT_EQ(batch("--list-commands"), 0) << output;
    std::vector<std::string> commands = {"QMPX_PageMarks"};
    std::istringstream listed(output);
    for (std::string line; std::getline(listed, line);)
        if (!line.empty())
            commands.push_back(line.substr(0, line.find(' ')));
    ASSERT_GE(commands.size(), 23u) << output;
    for (const std::string& command : commands) {
        const bool reports = command.rfind("Report", 0) == 0;
        ASSERT_TRUE(reports || byCommand.count(command)) << command << " has no case";
        const Case& c = reports ? report : *byCommand[command];
        const std::string key = c.misspelt.substr(0, c.misspelt.rfind(':'));

        batch("--command " + command + " --set " + c.misspelt + " doc.pdf");
        EXPECT_TRUE(has("warning: --set " + key + ": " + command + " has no parameter \"" + key + "\"" +
                        (c.meant.empty() ? " (" : "; did you mean \"" + c.meant + "\"?")))
            << command << "\n" << output;

        if (c.otherKind.empty())
            continue;
        const std::string given = c.otherKind.substr(0, c.otherKind.rfind(':'));
        EXPECT_EQ(batch("--command " + command + " --set " + c.otherKind + " doc.pdf"), 2) << command << "\n" << output;
        EXPECT_TRUE(has("--set " + given + ": " + command + " takes \"" + given + "\" " + c.refusal)) << output;
        EXPECT_FALSE(has("doc.pdf:")) << command << ": no file was started\n" << output;
    }
}

// A sequence file's "set" lines are held against the keys each step's
// command reads, as --set is, before any step runs: a misspelt key is warned
// about with the key meant, naming the file and line, and the run goes on; a
// key given as another kind than it is read as is refused (exit 2) and no
// step runs, not even one before it.
TEST_F(SettingKeys, ASequencesSetLinesAreHeldAgainstTheKeysAsSetIs)
{
    testsupport::PdfBuilder().pages(3).bookmark("B", 1).bookmark("A", 0).write(folder.file("doc.pdf"));
    std::filesystem::create_directory(folder.file("parts"));
    const std::string split = "command QMPX_Split\nset PagesPerFile:int=1\nset TargetFolderName:string=parts\n";
    const struct Case {
        std::string steps; // after the header line
        int exit;
        std::string says; // empty: no warning at all
    } cases[] = {
        {"command SortBookmarkCmd\nset mtext:text=L1\nset msortAscendng:bool=false\n", 0,
         "warning: --sequence run.seq, line 4: set msortAscendng: SortBookmarkCmd has no parameter "
         "\"msortAscendng\"; did you mean \"msortAscending\"?"},
        {split + "command SortBookmarkCmd\nset mtext:text=L1\nset msortAscending:int=0\n", 2,
         "--sequence run.seq, line 7: set msortAscending: SortBookmarkCmd takes \"msortAscending\" as bool, not int"},
        {split + "command SortBookmarkCmd\nset mtext:text=L1\nset msortAscending:bool=false\n", 0, ""},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(folder.file("parts"));
        std::filesystem::create_directory(folder.file("parts"));
        std::ofstream(folder.file("run.seq")) << "orvindale-sequence 1\n" << c.steps;
        EXPECT_EQ(batch("--sequence run.seq doc.pdf"), c.exit) << c.steps << "\n" << output;
        if (c.says.empty()) {
            EXPECT_FALSE(has("warning")) << c.steps << "\n" << output;
        } else {
            EXPECT_TRUE(has(c.says)) << c.steps << "\n" << output;
            EXPECT_LT(output.find(c.says), output.find("doc.pdf")) << "named before any step ran\n" << output;
        }
        if (c.exit == 2) {
            EXPECT_FALSE(has("doc.pdf:")) << "no file was started\n" << output;
            EXPECT_TRUE(std::filesystem::is_empty(folder.file("parts"))) << "the split before it did not run";
        } else {
            EXPECT_TRUE(has("doc.pdf: done")) << output;
        }
    }
}

TEST_F(SettingKeys, HeadingLevelsOfTheContentsAreKnownAndWork)
{
    std::filesystem::copy_file(testsupport::latexManual(), folder.file("manual.pdf"));
    // Contents from the headings of the manual set in CMBX12.
    const std::string headings = "--command TocCmd --set kBuildTextSource:int=1 --set mtype0:int=0 "
                                 "--set misFontName0:bool=true --set mfontName0:text=CMBX12 "
                                 "--set misFontSize0:bool=false --set mIgnoreHeadings0:bool=false ";
    ASSERT_EQ(batch(headings + "--output-dir out manual.pdf"), 0) << output;
    EXPECT_FALSE(has("warning")) << output;
    EXPECT_TRUE(has("manual.pdf: done")) << output;
    std::string text;
    testsupport::runCommand("pdftotext -l 1 " + folder.file("out/manual.pdf") + " -", text);
    EXPECT_NE(text.find("1.1 Unpacking"), std::string::npos) << "the level keys were used: " << text;

    // A misspelt level key is still named, with the key meant.
    EXPECT_EQ(batch(headings + "--set mfontSizeTl0:double=0.2 --output-dir again manual.pdf"), 0) << output;
    EXPECT_TRUE(has("warning: --set mfontSizeTl0: TocCmd has no parameter \"mfontSizeTl0\"")) << output;

    // A known level key of the wrong type is refused before any work.
    EXPECT_NE(batch("--command TocCmd --set mfontSize0:bool=true manual.pdf"), 0) << output;
    EXPECT_TRUE(has("--set mfontSize0: TocCmd takes \"mfontSize0\" as double, not bool")) << output;
}

TEST_F(SettingKeys, TheSplitsZeroesCountIsKnown)
{
    testsupport::PdfBuilder().pages(3).write(folder.file("doc.pdf"));
    std::filesystem::create_directory(folder.file("out"));
    ASSERT_EQ(batch("--command QMPX_Split --set TargetFolderName:string=out --set ZeroesCount:int=3 doc.pdf"), 0)
        << output;
    EXPECT_FALSE(has("warning")) << output;
    EXPECT_TRUE(std::filesystem::exists(folder.file("out/doc_0001.pdf"))) << "the zeros asked for";
}

// A text given for a string a command starts with is that string: the
// split by a page range given as a text makes what the same range given as
// a string makes, and the contents and link commands take a text for their
// string parameters.
TEST_F(SettingKeys, ATextGivenForACommandsStringParameterIsThatString)
{
    testsupport::PdfBuilder()
        .labelPrefix("P")
        .pages(6)
        .bookmark("First", 0)
        .bookmark("Fifth", 4)
        .linkToDest(0, 4)
        .write(folder.file("doc.pdf"));
    const auto split = [this](const std::string& kind) {
        const std::string out = "out-" + kind;
        std::filesystem::create_directory(folder.file(out));
        EXPECT_EQ(batch("--command QMPX_Split --set SplitOperation:int=3 --set PageRange:" + kind
                        + "=1-3,5 --set TargetFolderName:string=" + out + " doc.pdf"),
                  0)
            << output;
        EXPECT_FALSE(has("warning")) << output;
        std::vector<std::string> made;
        for (const auto& entry : std::filesystem::directory_iterator(folder.file(out)))
            made.push_back(entry.path().filename().string() + ": " + testsupport::pdfText(entry.path().string()));
        std::sort(made.begin(), made.end());
        return made;
    };
    const std::vector<std::string> asString = split("string");
    ASSERT_FALSE(asString.empty());
    EXPECT_NE(asString.front().find("P1 P2 P3"), std::string::npos) << asString.front();
    EXPECT_EQ(split("text"), asString);

    for (const std::string run : {"--command TocCmd --set kCustomText:text=Contents",
                                  "--command ChangeLinkFilesCmd --set kPILStrFind:text=doc.pdf "
                                  "--set kPILStrRepl:text=other.pdf"}) {
        EXPECT_EQ(batch(run + " doc.pdf"), 0) << run << "\n" << output;
        EXPECT_FALSE(has("not text")) << run << "\n" << output;
    }

    // In a sequence file too: the file a link opens is found and replaced
    // as given, by either kind.
    std::ofstream(folder.file("raw.pdf")) << "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                                             "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
                                             "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] "
                                             "/Annots [4 0 R] >> endobj\n"
                                             "4 0 obj << /Type /Annot /Subtype /Link /Rect [10 10 100 50] "
                                             "/A << /S /GoToR /F (old.pdf) /D [0 /Fit] >> >> endobj\n"
                                             "trailer << /Root 1 0 R >>\n%%EOF\n";
    std::string repaired;
    testsupport::runCommand("qpdf " + folder.file("raw.pdf") + " " + folder.file("remote.pdf"), repaired);
    for (const std::string kind : {"string", "text"}) {
        const std::string sequence = folder.file("replace-" + kind + ".seq");
        std::ofstream(sequence) << "orvindale-sequence 1\ncommand ChangeLinkFilesCmd\n  set kPILFindLinks:bool=true\n"
                                << "  set kPILStrFind:" << kind << "=old.pdf\n  set kPILStrRepl:" << kind
                                << "=new.pdf\n";
        const std::string out = "replaced-" + kind + ".pdf";
        ASSERT_EQ(batch("--sequence " + sequence + " --save-as " + out + " remote.pdf"), 0) << kind << "\n" << output;
        std::string content;
        testsupport::runCommand("qpdf --qdf " + folder.file(out) + " -", content);
        EXPECT_NE(content.find("/F (new.pdf)"), std::string::npos) << kind << "\n" << output;
    }
}

// Each dialog --exec runs refuses a value of a kind its key is not read as
// (exit 2, the key and both kinds named, nothing written) and takes the
// same key given as its kind.
TEST_F(SettingKeys, ExecRefusesAValueOfAnotherKindAndTakesTheRightOne)
{
    testsupport::PdfBuilder().pages(3).linkToDest(0, 1).linkToDest(2, 0).write(folder.file("doc.pdf"));
    std::filesystem::create_directory(folder.file("tree"));
    testsupport::PdfBuilder().pages(1).write(folder.file("tree/one.pdf"));
    const std::string tree = testsupport::shellQuoted(folder.file("tree"));
    const struct Case {
        std::string item;
        std::string wrong;
        std::string says;
        std::string right;
    } cases[] = {
        {"Tolvek::LNDeleteLinksMenuItemIName", "--set kPILDeleteLinkType:int=1",
         "\"kPILDeleteLinkType\" is read as bool, not int", "--set kPILDeleteLinkType:bool=false"},
        {"Tolvek::LNSetBaseURLMenuItemIName", "--set kPILBaseURL:int=5", "\"kPILBaseURL\" is read as string, not int",
         "--set kPILBaseURL:string=https://example.org/ --set kPILBaseURLDoc:bool=true"},
        {"Tolvek::LNSetLinksPropertiesMenuItemIName", "--set kPILStyleType:bool=true",
         "\"kPILStyleType\" is read as int, not bool", "--set kPILStyleType:int=0"},
        {"Tolvek::BMBookmarkFolderMenuItemIName", "--set mRootFolder:string=" + tree + " --set mAddTree:int=1",
         "\"mAddTree\" is read as bool, not int", "--set mRootFolder:string=" + tree + " --set mAddTree:bool=true"},
        {"Tolvek::BMAddBookmarksMenuItemIName", "--set mtreeIniState:int=3 --set userRange:int=1",
         "\"userRange\" is read as string, not int", "--set mtreeIniState:int=3 --set userRange:string=1"},
        {"Tolvek::SMSplitMenuItemIName", "--set PagesPerFile:string=2", "\"PagesPerFile\" is read as int, not string",
         "--set PagesPerFile:int=2 --set SaveAsSource:bool=false --set TargetFolderName:string=" +
             testsupport::shellQuoted(folder.file("split"))},
    };
    std::filesystem::create_directory(folder.file("split"));
    for (const Case& c : cases) {
        const std::string exec = "--exec " + c.item + " ";
        EXPECT_EQ(batch(exec + c.wrong + " --save-as out.pdf doc.pdf"), 2) << c.item << "\n" << output;
        EXPECT_TRUE(has(c.says)) << c.item << "\n" << output;
        EXPECT_FALSE(std::filesystem::exists(folder.file("out.pdf"))) << c.item;
        EXPECT_TRUE(std::filesystem::is_empty(folder.file("split"))) << c.item;

        EXPECT_EQ(batch(exec + c.right + " --save-as out.pdf doc.pdf"), 0) << c.item << "\n" << output;
        EXPECT_FALSE(has("is read as")) << c.item << "\n" << output;
        EXPECT_FALSE(has("warning: --set")) << "every key given is read: " << c.item << "\n" << output;
        std::filesystem::remove(folder.file("out.pdf"));
    }
    EXPECT_FALSE(std::filesystem::is_empty(folder.file("split"))) << "the split took PagesPerFile";
}

// A key no dialog of the item reads is named, with the key meant, as
// --command names a key its command does not read, as soon as the dialog is
// reached: before the item's work says anything (the split's alert naming
// the files it wrote). An item that opens no dialog that reads keys (one
// that only asks a question) is said to read none. The item still runs.
TEST_F(SettingKeys, ExecWarnsOfAKeyItsDialogDoesNotReadBeforeTheItemWorks)
{
    testsupport::PdfBuilder().pages(3).linkToDest(0, 1).bookmark("A", 0).write(folder.file("doc.pdf"));
    const struct Case {
        std::string run;
        std::string says;
    } cases[] = {
        {"--exec Tolvek::LNDeleteLinksMenuItemIName --set kPILDeleteLinkTyp:bool=false",
         "warning: --set kPILDeleteLinkTyp: the dialog \"Delete Links\" does not read \"kPILDeleteLinkTyp\"; "
         "did you mean \"kPILDeleteLinkType\"?"},
        {"--exec Tolvek::LNSetBaseURLMenuItemIName --set kPILBaseURL:string=https://example.org/ "
         "--set NoSuchKey:int=1",
         "warning: --set NoSuchKey: the dialog"},
        {"--exec Tolvek::SMSplitMenuItemIName --set PagesPerFile:int=1 --set PagesPerFlie:int=2",
         "warning: --set PagesPerFlie: the dialog \"Split File\" does not read \"PagesPerFlie\"; "
         "did you mean \"PagesPerFile\"?"},
        {"--exec Tolvek::BMDeleteAllBookmarksMenuItemIName --answer 1 --set mtext:text=A",
         "warning: --set mtext: the menu item \"Delete Bookmarks\" opens no dialog that reads settings"},
        {"--exec Tolvek::SMRemovePageMarksMenuItemIName --set RemoveMarks:bool=true",
         "warning: --set RemoveMarks: the menu item \"Remove Page Marks\" opens no dialog that reads settings"},
    };
    // Page marks for the item that removes them.
    ASSERT_EQ(batch("--mark 2=second --save doc.pdf"), 0) << output;
    for (const Case& c : cases) {
        std::filesystem::remove(folder.file("out.pdf"));
        EXPECT_EQ(batch(c.run + " --save-as out.pdf doc.pdf"), 0) << c.run << "\n" << output;
        EXPECT_TRUE(has(c.says)) << c.run << "\n" << output;
        EXPECT_TRUE(has("doc.pdf: done")) << output;
        // A dialog's warning is the first thing the run says.
        if (c.says.find("the dialog") != std::string::npos)
            EXPECT_EQ(output.rfind("orvindale-batch: " + c.says, 0), 0u) << c.run << "\n" << output;
    }
}

// The link commands name the keys they read: a key a command does not read
// is named in a warning (the page-link command works on every page, so its
// page keys are ignored), a read key of another kind is refused, and a text
// given for a string the command reads is used as that string.
TEST_F(SettingKeys, TheLinkCommandsNameTheKeysTheyIgnore)
{
    testsupport::PdfBuilder().pages(3).text("see page 2 and the keyword").write(folder.file("doc.pdf"));
    const struct Case {
        std::string run;
        int exit;
        std::string says; // empty: no warning at all
    } cases[] = {
        {"--command ZEMO_CreatePageLinksCmd --set kPILPagesRange:string=1-2", 0,
         "warning: --set kPILPagesRange: ZEMO_CreatePageLinksCmd has no parameter \"kPILPagesRange\""},
        {"--command ZEMO_CreatePageLinksCmd --set kPILStyleType:int=1 --set kPILStyleColorValue0:int=255", 0, ""},
        {"--command ZEMO_CreatePageLinksCmd --set kPILLinkZoomType:bool=true", 2,
         "ZEMO_CreatePageLinksCmd takes \"kPILLinkZoomType\" as int, not bool"},
        {"--command ZEMO_CreateKeywordLinksCmd --set kPILStrFind:text=keyword --set kKWActionType:int=0", 0, ""},
        {"--command ChangeLinkFilesCmd --set kPILFindType:int=0 --set kPILFindStr:bool=true", 0, ""},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(folder.file("out.pdf"));
        EXPECT_EQ(batch(c.run + " --save-as out.pdf doc.pdf"), c.exit) << c.run << "\n" << output;
        if (c.says.empty())
            EXPECT_FALSE(has("warning")) << c.run << "\n" << output;
        else
            EXPECT_TRUE(has(c.says)) << c.run << "\n" << output;
    }
    // The keyword given as a text was searched for: its word is linked.
    std::filesystem::remove(folder.file("out.pdf"));
    ASSERT_EQ(batch("--command ZEMO_CreateKeywordLinksCmd --set kPILStrFind:text=keyword --save-as out.pdf doc.pdf"),
              0)
        << output;
    std::ifstream in(folder.file("out.pdf"), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    size_t links = 0;
    for (int page = 0; page < 3; ++page)
        links += testsupport::savedAnnots(bytes.str(), page).size();
    EXPECT_EQ(links, 1u);
}

// A text given where a dialog reads a string is the same characters: the
// value is used, never read as absent (which would run the dialog's
// default, as all pages for a deletion).
TEST_F(SettingKeys, ExecReadsATextWhereAStringIsReadAsTheSameCharacters)
{
    testsupport::PdfBuilder().pages(3).linkToDest(0, 1).linkToDest(1, 2).linkToDest(2, 0).write(folder.file("doc.pdf"));
    std::ofstream(folder.file("list.csv")) << "0,Start,3,1\n0,End,3,3\n";
    const auto links = [this](const std::string& name) {
        std::ifstream in(folder.file(name), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        std::vector<std::vector<testsupport::SavedAnnot>> pages;
        for (int page = 0; page < 3; ++page)
            pages.push_back(testsupport::savedAnnots(bytes.str(), page));
        return pages;
    };
    const auto before = links("doc.pdf");
    const struct Case {
        std::string run;
        std::function<void(const std::string& content)> check;
    } cases[] = {
        {"--exec Tolvek::LNDeleteLinksMenuItemIName --set kPILPagesRange:text=2",
         [&](const std::string&) {
             const auto after = links("out.pdf");
             EXPECT_EQ(after[0].size(), 1u) << "page 1 is outside the range";
             EXPECT_TRUE(after[1].empty()) << "page 2 is the range";
             EXPECT_EQ(after[2].size(), 1u) << "page 3 is outside the range";
         }},
        {"--exec Tolvek::LNSetLinksPropertiesMenuItemIName --set kPILPagesRange:text=2 --set kLineColorC:int=255",
         [&](const std::string&) {
             const auto after = links("out.pdf");
             ASSERT_EQ(after[1].size(), 1u);
             EXPECT_TRUE(after[1][0].keys.count("C")) << "the link of page 2 took the colour";
             EXPECT_EQ(after[0][0].keys, before[0][0].keys) << "page 1 is outside the range";
             EXPECT_EQ(after[2][0].keys, before[2][0].keys) << "page 3 is outside the range";
         }},
        {"--exec Tolvek::LNSetBaseURLMenuItemIName --set kPILBaseURL:text=https://example.org/docs/ "
         "--set kPILBaseURLDoc:bool=true",
         [](const std::string& content) {
             EXPECT_NE(content.find("https://example.org/docs/"), std::string::npos) << content;
         }},
        {"--exec Tolvek::BMAddBookmarksMenuItemIName --set mtreeInsertion:int=0 --set mtreeIniState:int=1 "
         "--set mtreeIniFile:text=" + testsupport::shellQuoted(folder.file("list.csv")),
         [](const std::string& content) {
             EXPECT_NE(content.find("(Start)"), std::string::npos) << content;
             EXPECT_NE(content.find("(End)"), std::string::npos) << content;
         }},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(folder.file("out.pdf"));
        ASSERT_EQ(batch(c.run + " --save-as out.pdf doc.pdf"), 0) << c.run << "\n" << output;
        c.check(testsupport::pdfContent(folder.file("out.pdf")));
    }
}

} // namespace
