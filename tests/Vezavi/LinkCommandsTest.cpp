// The four link batch commands the way a user runs them: through
// orvindale-batch, on the LaTeX manual and on small sets of documents, the
// outputs read back with qpdf; and their parameter descriptions and page
// steps through the host's command calls.
#include <algorithm>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <qpdf/QPDF.hh>

#include "AppDataScope.h"
#include "DamagedPdf.h"
#include "LinkFixture.h"
#include "PdfFixtures.h"
#include "PlantedLinks.h"
#include "TestPaths.h"
#include "Vezavi/Engine/FindReplace/CFindReplace.h"
#include "Vezavi/Ui/FindReplace/CFindReplaceDlg.h"
#include "Vezavi/Commands/VezaviCommandHandler.h"
#include "host/batch.h"
#include "host/files.h"
#include "host/text.h"
#include "host/view_progress.h"

using linktest::Planted;

namespace {

// Path to the manual inside the source tree. Tests copy it, or plant links into a copy, in the
// scratch folder, and every batch output is written there.
std::string Manual() { return testsupport::sourceDir() + "/tests/SM/SplitNavigation/data/manual.pdf"; }

// Each test gets its own scratch folder. The batch runs inside it, so the file names in arguments
// and in CountLinks are relative to that folder.
class LinkCommands : public ::testing::Test {
protected:
    // Returns the batch exit status and fills output with its text. Tests treat 0 as success and 1
    // as a document the command refused.
    int Run(const std::string& arguments) { return testsupport::runBatch(folder, arguments, output); }
    // Sums the per-page action lists that LinkActions reads back. The result is the number of
    // links on all pages of the named file.
    size_t CountLinks(const std::string& name)
    {
        size_t count = 0;
        for (const auto& page : linktest::LinkActions(folder.file(name)))
            count += page.size();
        return count;
    }
    testsupport::ScratchFolder folder;
    std::string output;
};

TEST_F(LinkCommands, AreListedWithTheirGroup)
{
    // Each command must appear as its name, two spaces, the group in parentheses, then a newline.
    // This pins the exact line format of the listing, not only the presence of the name.
    ASSERT_EQ(Run("--list-commands"), 0) << output;
    for (const char* name : {kCommandCreatePageLinks, kCommandCreateKeywordLinks, kCommandDeleteLinks,
                             kCommandFindReplaceLinks})
        EXPECT_NE(output.find(std::string(name) + "  (Tolvek PDF Links)\n"), std::string::npos) << output;
}

TEST_F(LinkCommands, DeadOnlyDeletionOnTheManualRemovesExactlyThePlantedDeadLinks)
{
    // Plants two links that cannot resolve: on page index 2 a GoToR to a file that is not there,
    // and on page index 4 a GoTo to page 40. All other links of the manual are left as they are.
    linktest::PlantLinks(Manual(), folder.file("manual.pdf"),
                         {{2, "/Contents (dead file) /A << /S /GoToR /F (gone.pdf) /D [0 /Fit] >>"},
                          {4, "/Contents (dead page) /A << /S /GoTo /D [40 /Fit] >>"}});
    // The snapshot is taken from the planted copy, so it includes the two dead links the run
    // should remove.
    const auto before = linktest::LinkActions(folder.file("manual.pdf"));
    ASSERT_EQ(Run("--command DeleteLinksCmd --set kPILDeleteLinkType:bool=true --save-as out.pdf manual.pdf"), 0)
        << output;
    std::string report;
    ASSERT_TRUE(testsupport::qpdfCheck(folder.file("out.pdf"), &report)) << report;
    auto after = linktest::LinkActions(folder.file("out.pdf"));
    // The expectation drops the last entry on pages 2 and 4. It therefore relies on planted links
    // coming last in a page's list, and on the run keeping the order of every other link.
    auto expected = before;
    expected[2].pop_back();
    expected[4].pop_back();
    EXPECT_EQ(after, expected);
    EXPECT_EQ(CountLinks("out.pdf"), CountLinks("manual.pdf") - 2);
    // Deleting links must not touch page content, so the text of the output must match the
    // unplanted manual.
    EXPECT_EQ(testsupport::pdfText(folder.file("out.pdf")), testsupport::pdfText(Manual()));

    // Without kPILDeleteLinkType the same command deletes every link, not only the dead ones.
    ASSERT_EQ(Run("--command DeleteLinksCmd --save-as none.pdf manual.pdf"), 0) << output;
    EXPECT_EQ(CountLinks("none.pdf"), 0u);
}

TEST_F(LinkCommands, LinkPropertiesOnPagesThreeToFiveOfTheManualChangeOnlyTheirLinks)
{
    std::filesystem::copy_file(Manual(), folder.file("manual.pdf"));
    // 16711680 is 0xFF0000. The test expects that high byte to land in the third colour component,
    // scaled by 1/256, giving 255/256 ≈ 0.99609, with the first two components at 0.
    ASSERT_EQ(Run("--exec Tolvek::LNSetLinksPropertiesMenuItemIName --set kPILPagesRange:string=3-5 "
                  "--set kLineColorC:int=16711680 --save-as blue.pdf manual.pdf"),
              0)
        << output;
    const auto before = linktest::readLinks(folder.file("manual.pdf"));
    const auto after = linktest::readLinks(folder.file("blue.pdf"));
    ASSERT_EQ(after.size(), before.size());
    size_t changed = 0;
    // Page indices are zero-based, so indices 2 to 4 are the pages 3-5 named in kPILPagesRange.
    for (size_t page = 0; page < before.size(); ++page) {
        ASSERT_EQ(after[page].size(), before[page].size()) << "page " << page + 1;
        for (size_t i = 0; i < before[page].size(); ++i) {
            // Rectangles must stay the same on every page, inside the range or not. Only the
            // colour may change.
            EXPECT_EQ(after[page][i].rect, before[page][i].rect);
            if (page >= 2 && page <= 4) {
                ++changed;
                ASSERT_EQ(after[page][i].color.size(), 3u);
                EXPECT_EQ(after[page][i].color[0], 0);
                EXPECT_EQ(after[page][i].color[1], 0);
                EXPECT_NEAR(after[page][i].color[2], 255.0 / 256, 1e-4);
            } else {
                EXPECT_EQ(after[page][i].color, before[page][i].color) << "page " << page + 1;
            }
        }
    }
    // Guards against a vacuous pass: if no link lay on pages 3-5, every colour check above would
    // be skipped.
    EXPECT_GT(changed, 0u) << "the manual has links on those pages";
}

TEST_F(LinkCommands, ChangeLinkFilesRewritesTheFileNamesAcrossASetOfDocuments)
{
    const std::vector<std::string> names = {"ch1.pdf", "ch2.pdf", "ch3.pdf"};
    // A two-page base, so each chapter has a page 0 for the web link and the GoTo, and a page 1
    // for the file links.
    testsupport::PdfBuilder().pages(2).write(folder.file("base.pdf"));
    for (const std::string& name : names) {
        std::vector<Planted> links;
        // Each chapter gets a GoToR to each of the other two on page 1. Each link carries a
        // filespec with both /F and /UF, so both entries must be rewritten.
        for (const std::string& other : names)
            if (other != name)
                links.push_back({1, "/A << /S /GoToR /F << /Type /Filespec /F (" + other + ") /UF (" + other +
                                        ") >> /D [0 /Fit] >>"});
        // A web link whose address contains ch1.pdf. The test expects it unchanged, so the rename
        // must apply only to file links.
        links.push_back({0, "/A << /S /URI /URI (http://example.org/ch1.pdf) >>"});
        links.push_back({0, "/A << /S /GoTo /D [{page 1} /Fit] >>"});
        linktest::PlantLinks(folder.file("base.pdf"), folder.file(name), links);
    }
    // The sequence format: a header line, a command line, then indented set lines written as
    // name:type=value. It replaces ch with part in the links' file names.
    std::ofstream(folder.file("rename.seq")) << "orvindale-sequence 1\n"
                                                "command ChangeLinkFilesCmd\n"
                                                "  set kPILFindType:int=0\n"
                                                "  set kPILStrFind:string=ch\n"
                                                "  set kPILStrRepl:string=part\n"
                                                "  set kPILFindLinks:bool=true\n";
    std::filesystem::create_directory(folder.file("out"));
    // With --output-dir each input is written under its own name into out.
    ASSERT_EQ(Run("--sequence rename.seq --output-dir out ch1.pdf ch2.pdf ch3.pdf"), 0) << output;
    for (const std::string& name : names) {
        const auto actions = linktest::LinkActions(folder.file("out/" + name));
        ASSERT_EQ(actions[1].size(), 2u) << name;
        for (const std::string& action : actions[1]) {
            EXPECT_EQ(action.find("(ch"), std::string::npos) << action;
            EXPECT_NE(action.find("/F (part"), std::string::npos) << action;
            // /UF is expected as a hex UTF-16BE string starting with the FEFF byte-order mark and
            // spelling part. /F stays a plain literal string.
            EXPECT_NE(action.find("/UF <feff0070006100720074"), std::string::npos) << action;
        }
        // actions[0][0] is the first link planted on page 0, which is the web link.
        EXPECT_NE(actions[0][0].find("(http://example.org/ch1.pdf)"), std::string::npos) << "web links stay";
    }
    // Renamed as the links now say, the set works: no link of it is dead.
    std::filesystem::create_directory(folder.file("moved"));
    for (const std::string& name : names)
        std::filesystem::rename(folder.file("out/" + name), folder.file("moved/part" + name.substr(2)));
    std::filesystem::create_directory(folder.file("checked"));
    // Dead-only deletion serves as a checker: if every rewritten link resolves, nothing is
    // deleted.
    ASSERT_EQ(Run("--command DeleteLinksCmd --set kPILDeleteLinkType:bool=true --output-dir checked "
                  "moved/part1.pdf moved/part2.pdf moved/part3.pdf"),
              0)
        << output;
    for (const char* name : {"part1.pdf", "part2.pdf", "part3.pdf"}) {
        // Uses the output in checked when one was written, and otherwise the moved input itself.
        const std::string checked = std::filesystem::exists(folder.file(std::string("checked/") + name))
                                        ? "checked/" + std::string(name)
                                        : "moved/" + std::string(name);
        // Four links means the two file links, the web link and the GoTo all survived, so none of
        // them counted as dead.
        EXPECT_EQ(CountLinks(checked), 4u) << name;
    }
}

TEST_F(LinkCommands, TheCreationCommandsLinkThePageNumbersAndKeywordsOfTheManual)
{
    std::filesystem::copy_file(Manual(), folder.file("manual.pdf"));
    const size_t before = CountLinks("manual.pdf");

    // Keyword links on section, with action type 0 and kKWActionPageNum 2.
    ASSERT_EQ(Run("--command ZEMO_CreateKeywordLinksCmd --set kPILStrFind:string=section "
                  "--set kKWActionType:int=0 --set kKWActionPageNum:int=2 --save-as keyword.pdf manual.pdf"),
              0)
        << output;
    std::string report;
    ASSERT_TRUE(testsupport::qpdfCheck(folder.file("keyword.pdf"), &report)) << report;
    // One new link over every occurrence of the keyword, whatever its case.
    std::string text = testsupport::pdfText(Manual());
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    size_t occurrences = 0;
    // Searching again from at + 1 counts each occurrence once. The expected link count is the old
    // count plus one link per occurrence.
    for (size_t at = text.find("section"); at != std::string::npos; at = text.find("section", at + 1))
        ++occurrences;
    ASSERT_GT(occurrences, 0u);
    EXPECT_EQ(CountLinks("keyword.pdf"), before + occurrences);

    ASSERT_EQ(Run("--command ZEMO_CreatePageLinksCmd --save-as pages.pdf manual.pdf"), 0) << output;
    ASSERT_TRUE(testsupport::qpdfCheck(folder.file("pages.pdf"), &report)) << report;
    // Page links only need to add some links. Their exact count depends on how many page numbers
    // the manual's text has, so the test only requires more than before.
    EXPECT_GT(CountLinks("pages.pdf"), before);
    EXPECT_EQ(testsupport::pdfText(folder.file("pages.pdf")), testsupport::pdfText(Manual()));
}

TEST_F(LinkCommands, ADocumentWhoseSecurityForbidsChangesIsRefusedByEveryLinkCommand)
{
    // Two pages, two links and the word section, so each command has something to act on. The file
    // is encrypted without permission to modify.
    testsupport::PdfBuilder()
        .pages(2)
        .text("see section 2")
        .linkToDest(0, 1)
        .linkToDest(1, 0)
        .encryptWithoutModify("", "owner")
        .write(folder.file("locked.pdf"));
    const std::string before = testsupport::pdfText(folder.file("locked.pdf"));
    // One run per link command. ChangeLinkFilesCmd gets enough settings to have real work, so the
    // refusal must come from the security check.
    const char* runs[] = {
        "--command DeleteLinksCmd",
        "--command ChangeLinkFilesCmd --set kPILFindType:int=2 --set kPILFindAll:bool=true "
        "--set kPILConvTo:bool=true --set kPILFindLinks:bool=true",
        "--command ZEMO_CreatePageLinksCmd",
        "--command ZEMO_CreateKeywordLinksCmd --set kPILStrFind:string=section --set kKWActionType:int=0",
    };
    for (const char* run : runs) {
        // Each run must exit with 1 and report the file name, failed and the security message. It
        // must also leave no out.pdf behind.
        EXPECT_EQ(Run(std::string(run) + " --save-as out.pdf locked.pdf"), 1) << run << "\n" << output;
        EXPECT_NE(output.find("locked.pdf: failed: The document's security does not allow its links to be changed."),
                  std::string::npos)
            << run << "\n" << output;
        EXPECT_FALSE(std::filesystem::exists(folder.file("out.pdf"))) << run;
    }
    // The locked input itself keeps both its links after all four runs.
    EXPECT_EQ(CountLinks("locked.pdf"), 2u);
}

TEST_F(LinkCommands, AnUnattendedRunRefusesABadPageRangeWithTheRangesOwnMessage)
{
    // Three pages, so the ranges 9-12 and 2-7 both reach past the last page.
    testsupport::PdfBuilder().pages(3).linkToDest(0, 1).linkToDest(2, 0).write(folder.file("doc.pdf"));
    const struct {
        const char* run;
        const char* message;
    } cases[] = {
        {"--exec Tolvek::LNSetLinksPropertiesMenuItemIName --set kPILPagesRange:string=9-12 --set kLineColorC:int=255",
         "The page range 9-12 must be well defined."},
        {"--exec Tolvek::LNDeleteLinksMenuItemIName --set kPILPagesRange:string=2-7",
         "The page range 2-7 must be well defined."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(std::string(c.run) + " --save-as out.pdf doc.pdf"), 1) << c.run << "\n" << output;
        // The failure names the dialog that refused the values, followed by the range's own
        // message.
        EXPECT_NE(output.find(std::string("doc.pdf: failed: The dialog \"")), std::string::npos) << output;
        EXPECT_NE(output.find(std::string("was not accepted: its values were refused: ") + c.message),
                  std::string::npos)
            << c.run << "\n" << output;
        EXPECT_FALSE(std::filesystem::exists(folder.file("out.pdf"))) << c.run;
    }
}

TEST_F(LinkCommands, ADocumentWhosePagesCannotBeListedFailsWithWhatIsWrong)
{
    // A page tree that refers back to itself, so its pages cannot be listed.
    testsupport::writePageTreeLoopPdf(folder.file("loop.pdf"));
    EXPECT_EQ(Run("--command DeleteLinksCmd --save-as out.pdf loop.pdf"), 1) << output;
    EXPECT_NE(output.find("loop.pdf: failed: the pages of the document cannot be read: "), std::string::npos) << output;
    // The reader's own detail is appended after the fixed prefix.
    EXPECT_NE(output.find("Loop detected"), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.pdf")));
}

// In the process: the host's calls, as a sequence window makes them.
class LinkCommandCalls : public ::testing::Test {
protected:
    // Registers the command handler once for the whole suite, before any test creates a command.
    static void SetUpTestSuite() { PIInitializeVezaviCommandHandler(); }
    // The description lines of a command with these parameters.
    std::vector<std::string> Describe(const char* name, const host::ASCab& params)
    {
        // Creates the command by name and sets the given parameters. It then reads the description
        // lines from the props' description cabinet under the keys 1, 2 and so on, and destroys
        // the command before returning.
        host::AVCommand command = host::commandNew(host::atomFromString(name));
        host::commandSetParams(command, params);
        host::ASCab props;
        host::commandGetProps(command, props);
        std::vector<std::string> lines;
        // With no description cabinet the result is empty. Reading stops at the first missing key,
        // so the lines must be numbered without gaps.
        if (const host::ASCab* desc = props.getCabinet(host::CommandParamsDescCab))
            for (size_t i = 1; desc->isKnown(std::to_string(i)); ++i)
                lines.push_back(desc->getText(std::to_string(i))->utf8());
        host::commandDestroy(command);
        return lines;
    }
    testsupport::AppDataScope scope;
};

TEST_F(LinkCommandCalls, DescriptionsReadAsTheSequenceWindowShowsThem)
{
    host::ASCab pageLinks;
    pageLinks.putInteger("kPILStyleType", 1);
    pageLinks.putInteger("kPILStyleWidth", 2);
    pageLinks.putInteger("kPILStyleStyle", 1);
    // Zoom type 1 together with kPILPLinkZoom 150 is shown as Custom (150 %).
    pageLinks.putInteger("kPILLinkZoomType", 1);
    pageLinks.putInteger("kPILPLinkZoom", 150);
    pageLinks.putString("kPILPagesRange", "1-3");
    EXPECT_EQ(Describe(kCommandCreatePageLinks, pageLinks),
              (std::vector<std::string>{"Link Type: Visible rectangle", "Line Thickness: Thick", "Line Style: Dashed",
                                        "Magnification: Custom (150 %)", "Pages: 1-3"}));
    host::ASCab lastPages;
    // kPILPagesDefined 4 is shown as Last Pages. With no style set, the link is an invisible
    // rectangle and no thickness or style lines appear.
    lastPages.putInteger("kPILPagesDefined", 4);
    EXPECT_EQ(Describe(kCommandCreatePageLinks, lastPages),
              (std::vector<std::string>{"Link Type: Invisible rectangle", "Magnification: Inherit zoom",
                                        "Pages: Last Pages"}));
    // An empty cabinet still gives five lines. Each unset value shows as not specified or as its
    // default.
    EXPECT_EQ(Describe(kCommandCreateKeywordLinks, host::ASCab()),
              (std::vector<std::string>{"Keyword: --Not specified--", "Match all: --Not specified--",
                                        "Action: Not specified", "Link Type: Invisible rectangle",
                                        "Magnification: Inherit zoom"}));
    host::ASCab keyword;
    keyword.putInteger("kKWActionType", 0);
    // The page number is stored zero-based and shown one-based, so 4 reads as Go to Page 5.
    keyword.putInteger("kKWActionPageNum", 4);
    EXPECT_EQ(Describe(kCommandCreateKeywordLinks, keyword).at(2), "Action: Go to Page 5");
    // Once a named destination is set, it takes the action line even though kKWActionPageNum is
    // still 4.
    keyword.putString("kKWActionNamedDest", "Intro");
    EXPECT_EQ(Describe(kCommandCreateKeywordLinks, keyword).at(2), "Action: Go to Dest: 'Intro'");
    host::ASCab dead;
    dead.putBoolean("kPILDeleteLinkType", true);
    EXPECT_EQ(Describe(kCommandDeleteLinks, dead), (std::vector<std::string>{"Delete dead links only"}));
    EXPECT_EQ(Describe(kCommandDeleteLinks, host::ASCab()), (std::vector<std::string>{"Delete all links"}));
    host::ASCab find;
    // Find type 1 is described as WWW Address, and the search targets are joined with a comma.
    find.putInteger("kPILFindType", 1);
    find.putBoolean("kPILFindAll", true);
    find.putBoolean("kPILFindLinks", true);
    find.putBoolean("kPILFindBmks", true);
    EXPECT_EQ(Describe(kCommandFindReplaceLinks, find),
              (std::vector<std::string>{"WWW Address", "Find all of this type", "Match case: No", "Match all: No",
                                        "Search: Links, Bookmarks"}));
    find.putBoolean("kPILConvTo", true);
    find.putInteger("kPILFindType", 3);
    // With kPILConvTo set and find type 3, the fifth line names the conversion.
    EXPECT_EQ(Describe(kCommandFindReplaceLinks, find).at(4), "Convert to GoTo page");
    // With no parameters at all, the command yields no description lines.
    EXPECT_TRUE(Describe(kCommandFindReplaceLinks, host::ASCab()).empty());
}

// The command's set-up dialog shows the parameters; OK stores the form as
// the new parameters, Cancel keeps them.
TEST_F(LinkCommandCalls, ChangeLinkFilesSetUpDialogEditsTheParameters)
{
    host::AVCommand command = host::commandNew(host::atomFromString(kCommandFindReplaceLinks));
    host::ASCab params;
    params.putInteger(kPILFindType, kFindExternalFile);
    params.putBoolean(kPILFindStr, true);
    params.putString(kPILStrFind, "old.pdf");
    params.putString(kPILStrRepl, "new.pdf");
    params.putBoolean(kPILFindLinks, true);
    host::commandSetParams(command, params);
    // The timer fires only once commandShowDialog's modal loop runs. It checks that the stored
    // replace text is shown, changes that text and ticks bookmarks, then clicks findNextButton as
    // OK or cancelButton. ASSERT_NE leaves only the lambda.
    auto answer = [](bool ok) {
        QTimer::singleShot(0, [ok] {
            auto* dialog = qobject_cast<CFindReplaceDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* replace = dialog->findChild<QLineEdit*>("replaceWithLineEdit");
            EXPECT_EQ(replace->text(), "new.pdf");
            replace->setText("newer.pdf");
            dialog->findChild<QCheckBox*>("bookmarksCheckBox")->click();
            if (ok)
                dialog->findChild<QPushButton*>("findNextButton")->click();
            else
                dialog->findChild<QPushButton*>("cancelButton")->click();
        });
    };
    answer(false);
    // Cancel still returns CommandReady. The test tells the two outcomes apart only by the
    // parameters read back afterwards.
    EXPECT_EQ(host::commandShowDialog(command), host::CommandReady);
    host::ASCab kept;
    host::commandGetParams(command, kept);
    EXPECT_EQ(std::string(kept.getString(kPILStrRepl, "")), "new.pdf");
    // After Cancel the edits are gone: the replace text is still new.pdf and bookmarks are still
    // off.
    EXPECT_FALSE(kept.getBoolean(kPILFindBmks, false));

    answer(true);
    EXPECT_EQ(host::commandShowDialog(command), host::CommandReady);
    host::ASCab stored;
    host::commandGetParams(command, stored);
    EXPECT_EQ(std::string(stored.getString(kPILStrFind, "")), "old.pdf");
    EXPECT_EQ(std::string(stored.getString(kPILStrRepl, "")), "newer.pdf");
    // OK stores the form: the untouched find text, the edited replace text, the newly ticked
    // bookmarks and the links flag.
    EXPECT_TRUE(stored.getBoolean(kPILFindBmks, false));
    EXPECT_TRUE(stored.getBoolean(kPILFindLinks, false));
    host::commandDestroy(command);
}

TEST_F(LinkCommandCalls, ARunWorksOnePagePerCall)
{
    class Values : public host::ProgressPresenter {
    public:
        // Installs itself as the progress presenter for its lifetime and removes itself on
        // destruction, so no later test reports into a dead object.
        Values() { host::setProgressPresenter(this); }
        ~Values() override { host::setProgressPresenter(nullptr); }
        void changed(const host::ProgressState& state) override
        {
            // Records only values reported while running, and skips a value equal to the one just
            // recorded.
            if (state.running && (values.empty() || values.back() != state.value))
                values.push_back(state.value);
        }
        std::vector<int> values;
    };
    testsupport::ScratchFolder folder;
    testsupport::PdfBuilder().pages(3).write(folder.file("in.pdf"));
    const host::PDDoc doc = host::openDocument(host::ASPathName(folder.file("in.pdf")));
    host::AVCommand command = host::commandNew(host::atomFromString(kCommandDeleteLinks));
    Values progress;
    EXPECT_EQ(host::commandRunOnDocument(command, doc, nullptr), host::CommandDone);
    // Three pages give 0 then 1, 2 and 3: one step for each page after the start.
    EXPECT_EQ(progress.values, (std::vector<int>{0, 1, 2, 3}));
    // After the run the command holds no CommandState cabinet.
    EXPECT_EQ(host::commandGetCab(command, "CommandState", false), nullptr) << "the run's state is dropped";
    host::commandDestroy(command);
    host::closeDocument(doc);
}

} // namespace
