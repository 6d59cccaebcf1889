// The batch command "StamperCmd" through the batch program: Bates numbers
// that go on across the run's documents, in their place on upright and
// turned pages, totals counted over the run's own files, profiles or
// sources that are refused without writing anything, a document not saved
// that is not logged as processed, a stamp log another run holds, what is
// said under a file's line, runs side by side sharing the stamp log, a
// file name with line breaks that forges no record in it, and preferences
// another program rewrites while a run goes on.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

#include "PdfFixtures.h"
#include "PdfWordBoxes.h"
#include "SpawnedBatch.h"
#include "StampFixture.h"

using namespace stamptest;

namespace {

class StamperCommand : public StampEngine {
protected:
    void SetUp() override
    {
        StampEngine::SetUp();
        // The batch program reads the preferences from their file.
        smOrvindalePreferences->PrefsSync();
    }

    std::string SaveProfile(const host::ASCab& profile, const std::string& name)
    {
        std::string error;
        const std::string path = folder.file(name);
        EXPECT_TRUE(ProfileFile::Save(profile, QString::fromStdString(path), error)) << error;
        return path;
    }
};

const testsupport::WordBox* FindPrefix(const testsupport::PageWords& words, const std::string& prefix)
{
    for (const auto& word : words.words)
        if (word.text.rfind(prefix, 0) == 0)
            return &word;
    return nullptr;
}

} // namespace

TEST_F(StamperCommand, BatesNumbersGoOnAcrossTheDocumentsOfTheRun)
{
    testsupport::PdfBuilder().pages(2).write(folder.file("a.pdf"));
    testsupport::PdfBuilder().page(612, 792).page(612, 792, 90).page(842, 595).write(folder.file("b.pdf"));
    testsupport::PdfBuilder().page(612, 792, 270).write(folder.file("c.pdf"));
    // Beside them, but not in the run: its pages are not in the total.
    testsupport::PdfBuilder().pages(4).write(folder.file("d.pdf"));
    auto stamp = TextStamp("ABC$BatesNo[1] of $BatesTotalPages");
    stamp->putInteger(kSize, 10);
    stamp->putInteger(kHorizontalFrom, kFromRight);
    stamp->putDouble(kHorizontal, 36);
    stamp->putInteger(kVerticalFrom, kFromBottom);
    stamp->putDouble(kVertical, 24);
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    stamps.push_back(std::move(stamp));
    SaveProfile(*Profile(std::move(stamps)), "bates.nxp");

    std::string output;
    ASSERT_EQ(testsupport::runBatch(folder, "--command StamperCmd --params bates.nxp --output-dir out a.pdf b.pdf c.pdf",
                                    output),
              0)
        << output;
    // Each page's size as displayed.
    struct Page {
        const char* file;
        int page;
        double width;
        double height;
    } pages[] = {{"a.pdf", 1, 612, 792}, {"a.pdf", 2, 612, 792}, {"b.pdf", 1, 612, 792},
                 {"b.pdf", 2, 792, 612}, {"b.pdf", 3, 842, 595}, {"c.pdf", 1, 792, 612}};
    int number = 0;
    for (const auto& [file, page, width, height] : pages) {
        {
            ++number;
            const auto words = testsupport::pdfWordBoxes(folder.file("out/") + file, page);
            char expected[16];
            std::snprintf(expected, sizeof expected, "ABC%06d", number);
            const auto* bates = FindPrefix(words, "ABC");
            ASSERT_NE(bates, nullptr) << file << " page " << page;
            EXPECT_EQ(bates->text, expected);
            const auto* total = FindPrefix(words, "00000");
            ASSERT_NE(total, nullptr);
            EXPECT_EQ(total->text, "000006");
            // The line ends 36 points from the right, 24 above the bottom.
            EXPECT_NEAR(total->xMax, width - 36, 3) << file << " page " << page;
            EXPECT_NEAR(total->yMax, height - 24, 5) << file << " page " << page;
        }
    }
    const std::string log = LogText();
    EXPECT_NE(log.find("Batch sequence"), std::string::npos);
    EXPECT_NE(log.find("Processing File: b.pdf"), std::string::npos);
    EXPECT_EQ(std::count(log.begin(), log.end(), 'K'), 3) << log; // "Processed OK" once a document
}

TEST_F(StamperCommand, RefusedProfilesAndSourcesWriteNothing)
{
    testsupport::PdfBuilder().pages(2).write(folder.file("a.pdf"));
    testsupport::PdfBuilder().pages(1).encryptWithoutModify("", "owner").write(folder.file("locked.pdf"));
    std::vector<std::unique_ptr<host::ASCab>> good;
    good.push_back(TextStamp("GOOD"));
    const std::string goodPath = SaveProfile(*Profile(std::move(good)), "good.nxp");
    QFile file(QString::fromStdString(goodPath));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QByteArray newer = bytes;
    newer[7] = 9;
    for (const auto& [name, content] : {std::pair{"damaged.nxp", bytes.left(bytes.size() - 3)}, std::pair{"newer.nxp", newer}}) {
        QFile out(QString::fromStdString(folder.file(name)));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    std::vector<std::unique_ptr<host::ASCab>> missing;
    missing.push_back(TextStamp("FIRST"));
    missing.push_back(SourceStamp(kPdfStamp, folder.file("gone.pdf")));
    SaveProfile(*Profile(std::move(missing)), "missing.nxp");
    std::vector<std::unique_ptr<host::ASCab>> locked;
    locked.push_back(SourceStamp(kPdfStamp, folder.file("locked.pdf")));
    SaveProfile(*Profile(std::move(locked)), "locked.nxp");
    SaveProfile(host::ASCab(), "nothing.nxp");

    struct Case {
        const char* profile;
        int status;
        std::string says;
    } cases[] = {
        {"damaged.nxp", 2, "--params damaged.nxp"},
        {"newer.nxp", 2, "cabinet file version 9 is not supported"},
        {"missing.nxp", 1, "a.pdf: failed: Source file " + folder.file("gone.pdf") + " does not exist"},
        {"locked.nxp", 1, "a.pdf: failed: Document cannot be modified. Please review security settings"},
        {"nothing.nxp", 1, "a.pdf: failed: No stamp profile was chosen"},
    };
    for (const Case& c : cases) {
        std::string output;
        EXPECT_EQ(testsupport::runBatch(folder, std::string("--command StamperCmd --params ") + c.profile +
                                                    " --output-dir out a.pdf",
                                        output),
                  c.status)
            << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
        EXPECT_FALSE(std::filesystem::exists(folder.file("out/a.pdf"))) << c.profile;
    }
}

// A document's block says "Processed OK" only when the stamped document was
// written where the run writes it: an output already there (another run
// into the same folder wrote it first) or a missing folder leaves the
// block ending in the failure and "Processed Error"; the other documents
// of the run are logged as written.
TEST_F(StamperCommand, ADocumentWhoseStampedCopyIsNotSavedIsNotLoggedOk)
{
    testsupport::PdfBuilder().pages(2).write(folder.file("a.pdf"));
    testsupport::PdfBuilder().pages(1).write(folder.file("b.pdf"));
    std::filesystem::create_directory(folder.file("out"));
    std::ofstream(folder.file("out/a.pdf")) << "kept";
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    stamps.push_back(TextStamp("STAMPED"));
    SaveProfile(*Profile(std::move(stamps)), "p.nxp");
    const std::string dashes(CSLogFile::kRuleLength, '-');
    // The last block of the file in the log, from its "Processing File"
    // line to the rule after its end.
    const auto blockOf = [&](const std::string& file) {
        const std::string text = LogText();
        const size_t begin = text.rfind("Processing File: " + file + "\n");
        if (begin == std::string::npos)
            return std::string();
        const size_t end = text.find("Processed ", begin);
        return end == std::string::npos ? text.substr(begin) : text.substr(begin, text.find('\n', end) - begin);
    };
    const std::string notSaved = "The stamped document was not saved.\n\n" + dashes + "\nProcessed Error";
    const struct {
        const char* arguments;
        const char* says;
    } cases[] = {
        {"--output-dir out a.pdf b.pdf", "a.pdf: failed: "},
        {"--save-as missing/a.pdf a.pdf", "a.pdf: failed: cannot save: "},
    };
    const auto blocksOfA = [&] {
        const std::string text = LogText();
        size_t count = 0;
        for (size_t at = 0; (at = text.find("Processing File: a.pdf\n", at)) != std::string::npos; ++at)
            ++count;
        return count;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const size_t before = blocksOfA();
        std::string output;
        EXPECT_EQ(testsupport::runBatch(folder, std::string("--command StamperCmd --params p.nxp ") + c.arguments,
                                        output),
                  1)
            << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
        EXPECT_EQ(blocksOfA(), before + 1) << "the document was stamped";
        const std::string a = blockOf("a.pdf");
        EXPECT_EQ(a.find("Processed OK"), std::string::npos) << a;
        EXPECT_NE(a.find(notSaved), std::string::npos) << a;
    }
    EXPECT_NE(blockOf("b.pdf").find("\n\n" + dashes + "\nProcessed OK"), std::string::npos) << LogText();
    EXPECT_EQ(testsupport::pdfInfoPages(folder.file("out/b.pdf")), 1);
    std::ifstream kept(folder.file("out/a.pdf"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
    EXPECT_FALSE(std::filesystem::exists(folder.file("missing")));
}

// Another run that holds the stamp log and does not let it go (one stuck,
// or any program holding a lock on the file): a run waits a few seconds
// for it, then goes on without that record, saying so, its stamped copy
// saved; a stop signal while it waits ends the wait at once, and the run
// ends cancelled.
TEST_F(StamperCommand, AStampLogHeldByAnotherRunIsWaitedOnBrieflyAndAStopSignalEndsTheWait)
{
    testsupport::PdfBuilder().pages(2).write(folder.file("a.pdf"));
    testsupport::PdfBuilder().pages(1).write(folder.file("b.pdf"));
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    stamps.push_back(TextStamp("STAMPED"));
    SaveProfile(*Profile(std::move(stamps)), "p.nxp");
    const std::string path = log->Path().toStdString();
    const int held = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const std::string notWritten = "a.pdf: The stamp log is not written: " + path;
    const struct {
        const char* name;
        int signal;
        const char* says;
    } cases[] = {
        {"no signal", 0, " is locked by another run and was not let go within 5 seconds; this record is left out\n"},
        {"SIGTERM", SIGTERM, ": the run was stopped while it waited for another run's lock on it; this record is left out\n"},
        {"SIGHUP", SIGHUP, ": the run was stopped while it waited for another run's lock on it; this record is left out\n"},
        {"SIGINT", SIGINT, ": the run was stopped while it waited for another run's lock on it; this record is left out\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = std::string("out-") + c.name;
        // The run opens the log to write its first record under the lock:
        // the signal comes then.
        const testsupport::SignalledOnOpen ran = testsupport::RunSignalledOnOpen(
            {"--command", "StamperCmd", "--params", "p.nxp", "--output-dir", out, "a.pdf", "b.pdf"},
            folder.path(), folder.file("output.txt"), path, c.signal, 180);
        ASSERT_FALSE(ran.killed) << "still running after 180 s\n" << ran.output;
        EXPECT_TRUE(ran.opened) << ran.output;
        EXPECT_EQ(ran.signal, 0) << ran.output;
        EXPECT_NE(ran.output.find(notWritten + c.says), std::string::npos) << ran.output;
        // The stamped copy is saved all the same; a stop ends the run.
        EXPECT_NE(ran.output.find("a.pdf: done\n"), std::string::npos) << ran.output;
        EXPECT_NE(testsupport::pdfText(folder.file(out + "/a.pdf")).find("STAMPED"), std::string::npos);
        EXPECT_EQ(ran.status, c.signal ? 3 : 0) << ran.output;
        EXPECT_NE(ran.output.find(c.signal ? "b.pdf: cancelled\n" : "b.pdf: done\n"), std::string::npos)
            << ran.output;
        EXPECT_EQ(LogText(), "") << "written past the lock";
    }
    ::close(held);
}

// A stamp log held by another run for a whole run of many documents: the
// first record waits for it in full, every later one is left out at once
// with a note saying so, and every document is stamped and saved all the
// same. A thousand documents wait five seconds, not eighty minutes.
TEST_F(StamperCommand, AStampLogHeldForAWholeRunIsWaitedOnOnce)
{
    constexpr int kDocuments = 8;
    std::string files;
    for (int i = 0; i < kDocuments; ++i) {
        const std::string name = "d" + std::to_string(i) + ".pdf";
        testsupport::PdfBuilder().pages(1).write(folder.file(name));
        files += " " + name;
    }
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    stamps.push_back(TextStamp("STAMPED"));
    SaveProfile(*Profile(std::move(stamps)), "p.nxp");
    const std::string path = log->Path().toStdString();
    const int held = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    std::string output;
    const int status = testsupport::runBatch(folder, "--command StamperCmd --params p.nxp --output-dir out" + files, output);
    ::close(held);
    EXPECT_EQ(status, 0) << output;
    const auto count = [&output](const std::string& text) {
        size_t found = 0;
        for (size_t at = 0; (at = output.find(text, at)) != std::string::npos; at += text.size())
            ++found;
        return found;
    };
    EXPECT_EQ(count(": The stamp log is not written: " + path + " is locked by another run and was not let go "
                    "within 5 seconds; this record is left out\n"),
              1u)
        << output;
    EXPECT_EQ(count(": The stamp log is not written: " + path + " is still locked by another run, which did not let "
                    "it go within 5 seconds earlier in this run; this record is left out without waiting again\n"),
              static_cast<size_t>(kDocuments - 1))
        << output;
    for (int i = 0; i < kDocuments; ++i) {
        const std::string name = "d" + std::to_string(i) + ".pdf";
        EXPECT_NE(output.find(name + ": done\n"), std::string::npos) << output;
        EXPECT_NE(testsupport::pdfText(folder.file("out/" + name)).find("STAMPED"), std::string::npos) << name;
    }
    EXPECT_EQ(LogText(), "") << "written past the lock";
}

// A file whose name holds line breaks and the words of a record's end: its
// record names it on one line, with the breaks written out, and ends as
// its stamped copy did (not saved here); no line of the log says
// "Processed OK" for it.
TEST_F(StamperCommand, AFileNameWithLineBreaksForgesNoRecordInTheLog)
{
    const std::string name = "a\n" + std::string(CSLogFile::kRuleLength, '-') + "\nProcessed OK\nb.pdf";
    testsupport::PdfBuilder().pages(1).write(folder.file(name));
    std::filesystem::create_directory(folder.file("out"));
    std::ofstream(folder.file("out/" + name)) << "kept";
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    stamps.push_back(TextStamp("STAMPED"));
    SaveProfile(*Profile(std::move(stamps)), "p.nxp");
    std::string output;
    EXPECT_EQ(testsupport::runBatch(folder, "--command StamperCmd --params p.nxp --output-dir out "
                                                + testsupport::shellQuoted(name),
                                    output),
              1)
        << output;
    const std::string text = LogText();
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Processed OK"), 0) << text;
    const auto named = std::find(lines.begin(), lines.end(),
                                 "Processing File: a\\n" + std::string(CSLogFile::kRuleLength, '-')
                                     + "\\nProcessed OK\\nb.pdf");
    ASSERT_NE(named, lines.end()) << text;
    EXPECT_NE(std::find(named, lines.end(), "Processed Error"), lines.end()) << text;
    std::ifstream kept(folder.file("out/" + name));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
}

// What a run that goes on should tell is said under the file's result
// line: characters no installed font has (with the stamp and the pages),
// a system font that is not installed, a stamp log that is not written.
TEST_F(StamperCommand, WhatTheUserShouldKnowIsSaidUnderTheFilesLine)
{
    testsupport::PdfBuilder().pages(3).write(folder.file("a.pdf"));
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    auto odd = TextStamp("Odd \xCD\xB8 sign");
    odd->putString(kStampName, "Odd sign");
    odd->putInteger(kPages, kPagesByText);
    odd->putText(kPagesText, host::ASText::fromUtf8("1,3"));
    stamps.push_back(std::move(odd));
    auto font = TextStamp("FONT");
    font->putString(kStampName, "Named font");
    font->putInteger(kFontType, 1);
    font->putString(kStyleSystem, "NoSuchFontAnywhere");
    stamps.push_back(std::move(font));
    stamps.push_back(TextStamp("PLAIN"));
    SaveProfile(*Profile(std::move(stamps)), "notes.nxp");

    std::string output;
    ASSERT_EQ(testsupport::runBatch(folder, "--command StamperCmd --params notes.nxp --output-dir out a.pdf", output), 0)
        << output;
    EXPECT_NE(output.find("a.pdf: Stamp \"Odd sign\", pages 1, 3: no installed font has U+0378 '\xCD\xB8'; drawn as "
                          "the missing-glyph box\n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("a.pdf: Stamp \"Named font\": the system font NoSuchFontAnywhere is not installed; the "
                          "stamp is drawn in the default font\n"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("\"Text\""), std::string::npos) << output;
    // The log names them too.
    EXPECT_NE(LogText().find("Odd sign, pages 1, 3: no installed font has U+0378"), std::string::npos) << LogText();

    // A stamp log that is a folder is not written, and that is said.
    ASSERT_TRUE(QFile::remove(log->Path()));
    ASSERT_TRUE(QDir().mkdir(log->Path()));
    ASSERT_EQ(testsupport::runBatch(folder, "--command StamperCmd --params notes.nxp --output-dir out2 a.pdf", output), 0)
        << output;
    const size_t said = output.find("a.pdf: The stamp log is not written: ");
    ASSERT_NE(said, std::string::npos) << output;
    EXPECT_NE(output.find("StamperLogFile.txt is a folder\n", said), std::string::npos) << output;
}

// Runs side by side share the stamp log: each document's record is written
// whole, never cut by another run's lines, and every line ends with LF.
TEST_F(StamperCommand, RunsSideBySideWriteWholeRecords)
{
    constexpr int kRuns = 8;
    constexpr int kDocuments = 12;
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    // Three lesser failures: three lines of every document's record.
    for (int i = 0; i < 3; ++i) {
        auto font = TextStamp("F");
        font->putInteger(kFontType, 1);
        font->putString(kStyleSystem, "NoSuchFont" + std::to_string(i));
        stamps.push_back(std::move(font));
    }
    SaveProfile(*Profile(std::move(stamps)), "fonts.nxp");
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int run = 0; run < kRuns; ++run) {
        QStringList arguments{"--plugin-dir", QString::fromStdString(testsupport::pluginDir()), "--command",
                              "StamperCmd", "--params", "fonts.nxp", "--output-dir",
                              QString("out%1").arg(run)};
        for (int document = 0; document < kDocuments; ++document) {
            const std::string name = "r" + std::to_string(run) + "d" + std::to_string(document) + ".pdf";
            testsupport::PdfBuilder().pages(1).write(folder.file(name));
            arguments << QString::fromStdString(name);
        }
        runs.push_back(std::make_unique<QProcess>());
        runs.back()->setWorkingDirectory(QString::fromStdString(folder.path().string()));
        runs.back()->setProcessChannelMode(QProcess::MergedChannels);
        runs.back()->start(QString::fromStdString(testsupport::binDir() + "/orvindale-batch"), arguments);
    }
    for (auto& run : runs) {
        ASSERT_TRUE(run->waitForFinished(300000));
        EXPECT_EQ(run->exitCode(), 0) << run->readAll().toStdString();
    }

    const std::string text = LogText();
    EXPECT_EQ(text.find('\r'), std::string::npos);
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    const std::string dashes(CSLogFile::kRuleLength, '-');
    const std::string runPrefix = "Batch run: ";
    int records = 0;
    // Each sequence's header names its run; every document's block names
    // the run that wrote it, and a run's blocks are the files given to it.
    std::set<std::string> headerRuns;
    std::map<std::string, std::set<std::string>> filesOfRun;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == "Batch sequence") {
            ASSERT_LT(i + 1, lines.size());
            ASSERT_EQ(lines[i + 1].rfind(runPrefix, 0), 0u) << lines[i + 1];
            EXPECT_TRUE(headerRuns.insert(lines[i + 1].substr(runPrefix.size())).second) << "a run named twice";
        }
        if (lines[i].rfind("Processing File: ", 0) != 0)
            continue;
        ++records;
        SCOPED_TRACE(lines[i]);
        // The document's whole record, as one run writes it.
        const std::vector<std::string> expected = {
            "Error in creating the system font NoSuchFont0", "Error in creating the system font NoSuchFont1",
            "Error in creating the system font NoSuchFont2", "", dashes, "Processed OK", dashes};
        ASSERT_GE(i, 1u);
        EXPECT_EQ(lines[i - 1], dashes);
        ASSERT_LE(i + 1 + expected.size(), lines.size() - 1);
        ASSERT_EQ(lines[i + 1].rfind(runPrefix, 0), 0u) << lines[i + 1];
        const std::string file = lines[i].substr(std::string("Processing File: ").size());
        filesOfRun[lines[i + 1].substr(runPrefix.size())].insert(file.substr(0, file.find('d')));
        for (size_t k = 0; k < expected.size(); ++k)
            EXPECT_EQ(lines[i + 2 + k], expected[k]) << "line " << k + 2 << " after it";
    }
    EXPECT_EQ(records, kRuns * kDocuments);
    EXPECT_EQ(headerRuns.size(), static_cast<size_t>(kRuns));
    ASSERT_EQ(filesOfRun.size(), static_cast<size_t>(kRuns));
    for (const auto& [run, files] : filesOfRun) {
        EXPECT_TRUE(headerRuns.count(run)) << run;
        // All the blocks of one run are of the files of one command line.
        EXPECT_EQ(files.size(), 1u) << run;
    }
}

// Another program rewrites the preferences as fast as it can while a
// run stamps 20 documents: the stamp log on and off in turn, the Bates
// number's length 9, 7 and 8, the file truncated and written where it is
// or written aside and renamed into place. The run takes its settings once,
// as it begins: every document's number has one length, and the log holds
// every document's record whole, or none.
TEST_F(StamperCommand, PreferencesRewrittenDuringARunLeaveEveryRecordWhole)
{
    constexpr int kDocuments = 20;
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    stamps.push_back(TextStamp("N$BatesNo[1]"));
    SaveProfile(*Profile(std::move(stamps)), "bates.nxp");
    std::string files;
    for (int document = 0; document < kDocuments; ++document) {
        const std::string name = "d" + std::to_string(document) + ".pdf";
        testsupport::PdfBuilder().pages(1).write(folder.file(name));
        files += " " + name;
    }
    const std::string settings = smOrvindalePreferences->FilePath().toStdString();
    const std::string states[] = {
        "[General]\nS%3AEnableLogging=true\nS%3ABatesFixedLength=9\nLnk%3AGetUseCsvOutput=true\n",
        "[General]\nS%3AEnableLogging=false\nS%3ABatesFixedLength=7\nLnk%3AGetUseCsvOutput=false\n",
        "[General]\nS%3AEnableLogging=true\nS%3ABatesFixedLength=8\nLnk%3AGetUseCsvOutput=true\n",
    };
    std::atomic<bool> runEnded{false};
    std::atomic<int> writes{0};
    std::thread otherProgram([&] {
        for (int i = 0; !runEnded; ++i, ++writes) {
            const std::string& text = states[i % 3];
            const bool inPlace = i % 2 == 0;
            const std::string target = inPlace ? settings : settings + ".x";
            const int file = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (file >= 0) {
                EXPECT_EQ(::write(file, text.data(), text.size()), static_cast<ssize_t>(text.size()));
                ::close(file);
            }
            if (!inPlace)
                std::filesystem::rename(target, settings);
            std::this_thread::yield();
        }
    });
    // The run begins once the other program is rewriting the file.
    while (writes < 3)
        std::this_thread::yield();
    std::string output;
    const int status =
        testsupport::runBatch(folder, "--command StamperCmd --params bates.nxp --output-dir out" + files, output);
    runEnded = true;
    otherProgram.join();
    ASSERT_EQ(status, 0) << output;
    EXPECT_GT(writes, kDocuments) << "the preferences were not rewritten while the run went on";

    std::set<size_t> lengths;
    for (int document = 0; document < kDocuments; ++document) {
        const auto words = testsupport::pdfWordBoxes(folder.file("out/d" + std::to_string(document) + ".pdf"), 1);
        const auto* number = FindPrefix(words, "N");
        ASSERT_NE(number, nullptr) << document;
        lengths.insert(number->text.size() - 1);
    }
    EXPECT_EQ(lengths.size(), 1u) << "the Bates length changed within the run";

    // Each "Processing File:" line is followed by its result before the
    // next document's, and no result stands without one.
    const std::string text = LogText();
    std::istringstream lines(text);
    std::set<std::string> named;
    std::string open;
    int results = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Processing File: ", 0) == 0) {
            EXPECT_EQ(open, "") << "a record without its result:\n" << text;
            open = line.substr(std::string("Processing File: ").size());
            named.insert(open);
        } else if (line == "Processed OK" || line == "Processed Error") {
            EXPECT_NE(open, "") << "a result naming no file:\n" << text;
            EXPECT_EQ(line, "Processed OK");
            open.clear();
            ++results;
        }
    }
    EXPECT_EQ(open, "") << "the last record has no result";
    EXPECT_TRUE(results == 0 || results == kDocuments) << results << " records:\n" << text;
    EXPECT_EQ(named.size(), static_cast<size_t>(results));
}
