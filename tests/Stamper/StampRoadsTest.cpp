// One stamping run behind every road: the same profile through the batch
// command, through a "Stamp Document" item run by --exec, through the
// profile manager's Stamp button and through its preview gives the same
// pages; an --exec item or the command whose profile is damaged or whose
// source is gone fails with the reason, a cancelled one ends as cancelled,
// and neither writes anything; an --exec item logs "Processed OK" only for
// a stamped copy that was saved.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTreeView>
#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/file.h>
#include <unistd.h>

#include "DialogDriving.h"
#include "Libraries/Pdf/Pdf/CPDFElementUndoController.h"
#include "PageContents.h"
#include "PdfContent.h"
#include "PdfFixtures.h"
#include "Services/Widgets/CHostModalDlg.h"
#include "Services/Widgets/CPreviewWidget.h"
#include "ScriptSamples.h"
#include "StampFixture.h"
#include "Stamper/Commands/StamperCommand.h"
#include "Stamper/Ui/CStampsManagerDlg.h"
#include "Stamper/Ui/CTextStampDlg.h"
#include "Stamper/Ui/StamperMenus.h"
#include "TestPaths.h"
#include "host/batch_sequence.h"
#include "host/menus.h"
#include "host/render.h"
#include "host/view_alerts.h"
#include "host/view_progress.h"

using namespace stamptest;

namespace {

class StampRoads : public StampEngine {
protected:
    void SetUp() override
    {
        StampEngine::SetUp();
        // The batch program reads the preferences from their file.
        smOrvindalePreferences->PrefsSync();
    }

    static void SaveProfile(const std::string& name, std::vector<std::unique_ptr<host::ASCab>> stamps)
    {
        std::string error;
        ASSERT_TRUE(ProfileFile::Save(*Profile(std::move(stamps)), ProfileFile::PathFor(QString::fromStdString(name)),
                                      error))
            << error;
    }

    // What a reader sees of each page: its text and its picture.
    struct Page {
        std::string text;
        QImage picture;
        std::vector<std::string> contents;
    };
    static Page ReadPage(const std::string& file, int page)
    {
        Page read;
        read.text = testsupport::pdfText(file, page, page);
        host::PDDoc doc = host::openDocument(host::ASPathName(file));
        read.picture = host::renderPage(doc, page - 1, 0.5);
        read.contents = testsupport::contentTexts(host::acquirePage(doc, page - 1).dict());
        host::closeDocument(doc);
        return read;
    }
};

} // namespace

TEST_F(StampRoads, EveryRoadGivesTheSamePages)
{
    testsupport::PdfBuilder().labelPrefix("P").pages(3).write(folder.file("a.pdf"));
    testsupport::PdfBuilder().page().text("LETTERHEAD").write(folder.file("letterhead.pdf"));
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    stamps.push_back(TextStamp("Page $PageNo[1] of $TotalPages", 72, 700));
    auto odd = TextStamp("ODD", 300, 400);
    odd->putInteger(kPages, kPagesByText);
    odd->putString(kPagesText, "1,3");
    stamps.push_back(std::move(odd));
    stamps.push_back(SourceStamp(kPdfStamp, folder.file("letterhead.pdf"), 200, 200));
    // The batch counters each road sets up: the same numbers for one file.
    stamps.push_back(TextStamp("B$BatesNo[1] of $BatchTotalPages", 300, 700));
    SaveProfile("Agree", std::move(stamps));
    const std::string profilePath = ProfileFile::PathFor("Agree").toStdString();

    std::string output;
    ASSERT_EQ(testsupport::runBatch(folder, "--command StamperCmd --params \"" + profilePath +
                                                "\" --output-dir command a.pdf",
                                    output),
              0)
        << output;
    ASSERT_EQ(testsupport::runBatch(folder, "--exec Tolvek:StampAgree --save-as exec.pdf a.pdf", output), 0)
        << output;

    // The manager, driven through its widgets, stamps the front document
    // and previews page 2.
    const std::string front = folder.file("front.pdf");
    std::filesystem::copy_file(folder.file("a.pdf"), front);
    host::AVDoc* shown = host::openDocFromFile(host::ASPathName(front));
    ASSERT_NE(shown, nullptr);
    const std::string preview = folder.file("preview.pdf");
    {
        CStampsManagerDlg manager(nullptr, {}, false);
        manager.show();
        QStandardItem* profile = manager.Model()->findItems("Agree").value(0);
        ASSERT_NE(profile, nullptr);
        testsupport::Child<QTreeView>(manager, "profilesTree")->setCurrentIndex(profile->index());
        testsupport::Child<QPushButton>(manager, "showPreviewBtn")->click();
        testsupport::Child<QSpinBox>(manager, "previewPageSpinBox")->setValue(2);
        auto* drawn = testsupport::Child<CPreviewWidget>(manager, "previewDrawWidget");
        ASSERT_FALSE(drawn->mpPreviewDoc.isNull());
        ASSERT_TRUE(host::saveDocumentAsNewFile(drawn->mpPreviewDoc, host::ASPathName(preview), host::saveflags::Full));
        auto* stamp = testsupport::Child<QPushButton>(manager, "stampBtn");
        ASSERT_TRUE(stamp->isEnabled());
        stamp->click();
        EXPECT_EQ(manager.result(), QDialog::Accepted);
    }
    const std::string dialog = folder.file("dialog.pdf");
    ASSERT_TRUE(host::saveDocumentAsNewFile(shown->pdDoc(), host::ASPathName(dialog), host::saveflags::Full));
    host::closeAllDocs();

    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const Page byCommand = ReadPage(folder.file("command/a.pdf"), page);
        EXPECT_NE(byCommand.text.find("Page " + std::to_string(page) + " of 3"), std::string::npos) << byCommand.text;
        EXPECT_EQ(byCommand.text.find("ODD") != std::string::npos, page != 2) << byCommand.text;
        EXPECT_NE(byCommand.text.find("LETTERHEAD"), std::string::npos) << byCommand.text;
        EXPECT_NE(byCommand.text.find("B00000" + std::to_string(page) + " of 3"), std::string::npos) << byCommand.text;
        for (const std::string& other : {folder.file("exec.pdf"), dialog}) {
            SCOPED_TRACE(other);
            const Page byOther = ReadPage(other, page);
            EXPECT_EQ(byOther.text, byCommand.text);
            EXPECT_EQ(byOther.contents, byCommand.contents);
            EXPECT_TRUE(byOther.picture == byCommand.picture);
        }
    }
    // The preview draws page 2 as the runs stamp it.
    const Page previewed = ReadPage(preview, 1);
    const Page second = ReadPage(dialog, 2);
    EXPECT_EQ(previewed.text, second.text);
    EXPECT_TRUE(previewed.picture == second.picture);
}

TEST_F(StampRoads, AnUnattendedItemThatCannotStampFailsWithItsReason)
{
    testsupport::PdfBuilder().pages(2).write(folder.file("a.pdf"));
    std::vector<std::unique_ptr<host::ASCab>> missing;
    missing.push_back(TextStamp("FIRST"));
    missing.push_back(SourceStamp(kPdfStamp, folder.file("gone.pdf")));
    SaveProfile("Missing", std::move(missing));
    std::vector<std::unique_ptr<host::ASCab>> good;
    good.push_back(TextStamp("GOOD"));
    SaveProfile("Damaged", std::move(good));
    {
        QFile file(ProfileFile::PathFor("Damaged"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QByteArray bytes = file.readAll();
        file.resize(0);
        file.write(bytes.left(bytes.size() - 3));
    }

    struct Case {
        const char* item;
        std::string says;
    } cases[] = {
        {"Tolvek:StampMissing", "a.pdf: failed: Source file " + folder.file("gone.pdf") + " does not exist"},
        {"Tolvek:StampDamaged", "a.pdf: failed: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        std::string output;
        EXPECT_EQ(testsupport::runBatch(folder, std::string("--exec ") + c.item + " --save-as out.pdf a.pdf", output), 1)
            << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
        EXPECT_EQ(output.find("done"), std::string::npos) << output;
        EXPECT_FALSE(std::filesystem::exists(folder.file("out.pdf")));
    }
}

// A "Stamp Document" item run by --exec says "Processed OK" in the stamp
// log, as the batch command does, only when the stamped copy was written
// where the run writes it: a name already taken in the --output-dir, a
// --save-as into a folder that is not there, or (stamping a new document)
// a --save-as naming a file that is no PDF ends the record saying the copy
// was not saved, and "Processed Error".
TEST_F(StampRoads, AnExecStampWhoseCopyIsNotSavedIsNotLoggedOk)
{
    testsupport::PdfBuilder().pages(2).write(folder.file("a.pdf"));
    std::filesystem::create_directory(folder.file("taken"));
    std::ofstream(folder.file("taken/a.pdf")) << "kept";
    std::ofstream(folder.file("notes.txt")) << "kept";
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    stamps.push_back(TextStamp("STAMPED"));
    SaveProfile("Logged", std::move(stamps));
    const std::string dashes(CSLogFile::kRuleLength, '-');
    // The last record of the profile in the log, from its "Processing
    // Profile" line to its "Processed" line.
    const auto lastRecord = [&] {
        const std::string text = LogText();
        const size_t begin = text.rfind("Processing Profile: Logged\n");
        if (begin == std::string::npos)
            return std::string();
        const size_t end = text.find("Processed ", begin);
        return end == std::string::npos ? text.substr(begin) : text.substr(begin, text.find('\n', end) - begin);
    };
    const std::string notSaved = "\nThe stamped document was not saved.\n\nProcessed Error";
    const struct {
        const char* arguments;
        bool newFile;
        int status;
        const char* says;
        std::string ends;
    } cases[] = {
        {"--output-dir taken", false, 1, "a.pdf: failed: ", notSaved},
        {"--save-as missing/a.pdf", false, 1, "a.pdf: failed: cannot save: ", notSaved},
        {"--save-as notes.txt", true, 1, "a.pdf: failed: cannot save: ", notSaved},
        {"--output-dir written", false, 0, "a.pdf: done", "\n\nProcessed OK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        smOrvindalePreferences->SSetWriteToNewFile(c.newFile);
        smOrvindalePreferences->PrefsSync();
        std::string output;
        EXPECT_EQ(testsupport::runBatch(folder, std::string("--exec Tolvek:StampLogged ") + c.arguments + " a.pdf",
                                        output),
                  c.status)
            << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
        // A new document has no file of its own yet.
        const std::string file = c.newFile ? std::string() : folder.file("a.pdf");
        EXPECT_EQ(lastRecord(), "Processing Profile: Logged\nProcessing File: " + file + "\n" + dashes + c.ends)
            << LogText();
    }
    EXPECT_NE(testsupport::pdfText(folder.file("written/a.pdf")).find("STAMPED"), std::string::npos);
    for (const char* kept : {"taken/a.pdf", "notes.txt"}) {
        std::ifstream in(folder.file(kept));
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept") << kept;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.file("missing")));
}

// A stamp log another run holds is waited on while the window stays alive:
// the run's job is asked after each try (it lets the window's events
// through, so that its Cancel can be pressed), and a Cancel pressed then
// ends the wait; the stamps stay on, the record is left out and the run
// says so.
TEST_F(StampRoads, AWindowsCancelEndsTheWaitForAStampLogAnotherRunHolds)
{
    const std::string path = log->Path().toStdString();
    // Cancel is pressed once the run has the log open to write its record
    // (it holds nothing of it while it stamps).
    struct CancelWhileTheLogIsOpen : run::Job {
        std::string log;
        int asked = 0;
        bool CancelRequested() override
        {
            ++asked;
            int open = 0;
            for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
                std::error_code error;
                open += std::filesystem::read_symlink(entry.path(), error).string() == log;
            }
            return open >= 2;
        }
    } job;
    job.log = path;
    const int held = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    testsupport::PdfBuilder().pages(2).write(folder.file("a.pdf"));
    host::PDDoc doc = host::openDocument(host::ASPathName(folder.file("a.pdf")));
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    stamps.push_back(TextStamp("STAMPED"));
    StampRun run = StampRun::FromPrefs();
    run.StartDocument(doc);
    run.job = &job;
    EXPECT_TRUE(ProfileRun::Apply(*Profile(std::move(stamps)), "Held", doc, false, run));
    EXPECT_FALSE(run.cancelled);
    EXPECT_EQ(run.notes, std::vector<std::string>{"The stamp log is not written: " + path
                                                  + ": the run was stopped while it waited for another run's lock on "
                                                    "it; this record is left out"});
    EXPECT_GT(job.asked, 0);
    EXPECT_EQ(LogText(), "");
    const std::string stamped = folder.file("stamped.pdf");
    host::saveDocument(doc, host::ASPathName(stamped), host::saveflags::Full, host::SaveMode::WriteCopy);
    host::closeDocument(doc);
    EXPECT_NE(testsupport::pdfText(stamped).find("STAMPED"), std::string::npos);
    ::close(held);
}

// Text typed into the text stamp dialog, in scripts beyond the standard
// fonts' reach (the table of ten scripts too), is what a reader finds on the
// stamped pages, line by line, drawn with subsets that carry ToUnicode maps.
TEST_F(StampRoads, TextTypedInTheDialogIsReadBackFromTheStampedPages)
{
    testsupport::PdfBuilder().pages(2).write(folder.file("a.pdf"));
    std::filesystem::create_directories(folder.file("out"));
    std::vector<std::string> lines = {
        "Draft \xE2\x80\x93 \xE2\x80\x9C" "final\xE2\x80\x9D \xE2\x82\xAC 12",
        "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1",
        "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C",
    };
    for (const testsupport::ScriptSample& sample : testsupport::scriptSamples())
        lines.push_back(sample.text);
    std::unique_ptr<host::ASCab> stamp = TextStamp("", 72, 200);
    {
        CTextStampDlg dialog(stamp.get(), nullptr, {}, true);
        std::string typed;
        for (const std::string& line : lines)
            typed += (typed.empty() ? "" : "\n") + line;
        testsupport::Child<QPlainTextEdit>(dialog, "stampTextEdit")->setPlainText(QString::fromStdString(typed));
        testsupport::Child<QPushButton>(dialog, "okButton")->click();
    }
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    stamps.push_back(std::move(stamp));
    SaveProfile("Typed", std::move(stamps));
    std::string output;
    ASSERT_EQ(testsupport::runBatch(folder, "--command StamperCmd --params \"" +
                                                ProfileFile::PathFor("Typed").toStdString() +
                                                "\" --output-dir out a.pdf",
                                    output),
              0)
        << output;
    for (int page = 1; page <= 2; ++page) {
        const std::vector<std::string> read = testsupport::pdfTextLines(folder.file("out/a.pdf"), page, page);
        for (const std::string& line : lines)
            EXPECT_NE(std::find(read.begin(), read.end(), line), read.end()) << "page " << page << " lacks " << line;
    }
    const testsupport::CompositeFonts fonts = testsupport::pdfCompositeFonts(folder.file("out/a.pdf"));
    EXPECT_GE(fonts.lines.size(), 3u);
    EXPECT_TRUE(fonts.lacking.empty()) << fonts.lacking.front();
    EXPECT_TRUE(fonts.sharedTags.empty()) << fonts.sharedTags.front();
}

// The two unattended roads end alike whatever stops them: a source that is
// gone and a damaged profile fail the file with the reason, a cancel (the
// runner's Ctrl+C, here after a few pages) ends it as cancelled, never as
// a failure; none of them writes anything. The runner's own calls, as
// --exec Tolvek:Stamp<Name> and --command StamperCmd make them.
TEST_F(StampRoads, BothUnattendedRoadsFailOrCancelAlikeAndWriteNothing)
{
    host::AVMenu* submenu = host::menuNew("Stamp Document", USProfilesMenu::kSubmenuName);
    host::menubar().addMenu(submenu);
    PIInitializeStampCommandHandler();
    // What the plug-in's start-up makes: the stamps are recorded for undo.
    const auto undo = std::make_unique<CPDFElementUndoController>();
    testsupport::PdfBuilder().pages(6).write(folder.file("a.pdf"));
    const std::string original = testsupport::pdfContent(folder.file("a.pdf"));

    std::vector<std::unique_ptr<host::ASCab>> missing;
    missing.push_back(TextStamp("FIRST"));
    missing.push_back(SourceStamp(kPdfStamp, folder.file("gone.pdf")));
    SaveProfile("Missing", std::move(missing));
    // Three stamps said, two there.
    std::vector<std::unique_ptr<host::ASCab>> damaged;
    damaged.push_back(TextStamp("ONE"));
    damaged.push_back(TextStamp("TWO"));
    auto damagedProfile = Profile(std::move(damaged));
    damagedProfile->putInteger(kNumberOfStamps, 3);
    {
        std::string error;
        ASSERT_TRUE(ProfileFile::Save(*damagedProfile, ProfileFile::PathFor("Damaged"), error)) << error;
    }
    std::vector<std::unique_ptr<host::ASCab>> numbers;
    numbers.push_back(TextStamp("Page $PageNo[1]"));
    SaveProfile("Numbers", std::move(numbers));
    USProfilesMenu::RefreshStampDocMenuItems();

    enum class Road { Exec, Command };
    struct Case {
        const char* profile;
        int cancelAfterSteps;
        host::FileOutcome outcome;
        std::string exec;    // what the reason holds (--exec)
        std::string command; // (--command)
    } cases[] = {
        {"Missing", 0, host::FileOutcome::Failed, "Source file " + folder.file("gone.pdf") + " does not exist",
         "Source file " + folder.file("gone.pdf") + " does not exist"},
        {"Damaged", 0, host::FileOutcome::Failed, "The stamp profile Damaged.nxp cannot be read: stamp 3 of 3 is missing",
         "The stamp profile cannot be used: stamp 3 of 3 is missing"},
        {"Numbers", 3, host::FileOutcome::Cancelled, "", ""},
    };
    CHostModalDlg::RunUnattended(nullptr);
    for (const Case& c : cases) {
        for (const Road road : {Road::Exec, Road::Command}) {
            const std::string name = std::string(c.profile) + (road == Road::Exec ? " by --exec" : " by --command");
            SCOPED_TRACE(name);
            const std::string out = folder.file("out");
            std::filesystem::remove_all(out);
            host::clearRecordedAlerts();
            host::requestCancelAfterSteps(c.cancelAfterSteps);
            host::FileResult result;
            if (road == Road::Exec) {
                host::BatchRunOptions options;
                options.save = host::ChangedDocuments::SaveAs;
                options.saveTarget = out + ".pdf";
                result = host::executeMenuItemOnFile(std::string("Tolvek:Stamp") + c.profile, folder.file("a.pdf"),
                                                     options);
            } else {
                // The profile's cabinet as --params gives it (the damaged one
                // is no file the profile reader would take).
                std::string error;
                host::BatchSequence sequence;
                sequence.steps.push_back({kStamperCommandName, std::string(c.profile) == "Damaged"
                                                                   ? damagedProfile->duplicate()
                                                                   : ProfileFile::Load(ProfileFile::PathFor(c.profile), error)});
                ASSERT_TRUE(sequence.steps.back().params) << error;
                host::BatchRunOptions options;
                options.save = host::ChangedDocuments::SaveIntoFolder;
                options.saveTarget = out;
                const std::vector<host::FileResult> results = host::runSequence(sequence, {folder.file("a.pdf")}, options);
                ASSERT_EQ(results.size(), 1u);
                result = results.front();
            }
            host::requestCancelAfterSteps(0);
            host::clearCancel();
            EXPECT_EQ(result.outcome, c.outcome) << result.reason;
            const std::string& says = road == Road::Exec ? c.exec : c.command;
            EXPECT_NE(result.reason.find(says), std::string::npos) << result.reason;
            // A cancel says nothing through an error alert.
            const auto& alerts = host::recordedAlerts();
            const bool errorAlert = std::any_of(alerts.begin(), alerts.end(), [](const host::AlertRecord& alert) {
                return alert.request.icon == host::AlertIconError;
            });
            EXPECT_EQ(errorAlert, road == Road::Exec && c.outcome == host::FileOutcome::Failed);
            EXPECT_FALSE(std::filesystem::exists(out + ".pdf"));
            EXPECT_FALSE(std::filesystem::exists(out + "/a.pdf"));
            EXPECT_EQ(testsupport::pdfContent(folder.file("a.pdf")), original) << "the input is left alone";
        }
    }
    CHostModalDlg::StopUnattended();
    PITerminateStampCommandHandler();
    host::menubar().removeMenu(submenu);
}
