// The stamp log: written only while logging is on, a title block on a new
// file once per load, every line ending LF, records written whole, and
// text taken as text, control characters written out; a batch sequence's
// lines with its first block written; a lock another run keeps waited on
// once in a run.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "AppDataScope.h"
#include "Services/COrvindalePrefs.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Stamper/Engine/BatchLogBlocks.h"
#include "Stamper/Engine/CSLogFile.h"
#include "Stamper/Engine/StampLogRecords.h"

namespace {

class StampLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        UOrvindaleUtils::SetupAppDataFolders();
        smOrvindalePreferences = new COrvindalePrefs;
    }
    void TearDown() override
    {
        delete smOrvindalePreferences;
        smOrvindalePreferences = nullptr;
    }
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    testsupport::AppDataScope scope;
};

const QByteArray kRuleEq(74, '=');

} // namespace

TEST_F(StampLog, NothingIsWrittenWhileLoggingIsOff)
{
    smOrvindalePreferences->SSetEnableLogging(false);
    CSLogFile log;
    log.Log("Processing Profile: x");
    log.LogDateTime();
    EXPECT_FALSE(log.DoesLogFileExist());
    EXPECT_TRUE(log.Path().endsWith("/StamperLogFile.txt"));
}

TEST_F(StampLog, ANewFileStartsWithTheTitleBlockAndLinesEndLf)
{
    smOrvindalePreferences->SSetEnableLogging(true);
    CSLogFile log;
    log.Log("Source file /tmp/100%s.pdf does not exist");
    log.LogDateTime();
    const QByteArray text = Read(log.Path());
    EXPECT_TRUE(text.startsWith(kRuleEq + "\nStamp Log\n\n" + kRuleEq + "\n"));
    EXPECT_TRUE(text.contains("Source file /tmp/100%s.pdf does not exist\nInformation: "));
    EXPECT_TRUE(text.endsWith("\n"));
    EXPECT_FALSE(text.contains('\r'));

    // Cleared while loaded: the next line starts a file without a title.
    log.DeleteSLogFile();
    EXPECT_FALSE(log.DoesLogFileExist());
    log.Log("Processed OK");
    EXPECT_EQ(Read(log.Path()), QByteArray("Processed OK\n"));

    // A log made when the file existed already writes its title once it is gone.
    CSLogFile later;
    later.Log("first");
    QFile::remove(later.Path());
    later.Log("second");
    EXPECT_TRUE(Read(later.Path()).startsWith(kRuleEq));
}

TEST_F(StampLog, OnlyARegularFileAtItsNameIsWritten)
{
    smOrvindalePreferences->SSetEnableLogging(true);
    const QString path = CSLogFile().Path();
    const std::string name = path.toStdString();
    const QString other = path + ".other";
    {
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* says;
    } cases[] = {
        // A pipe no one reads would block the run.
        {"fifo", [&] { ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0); }, "is not a regular file; not writing over it"},
        {"link to a file", [&] { ASSERT_EQ(::symlink(other.toStdString().c_str(), name.c_str()), 0); },
         "is a link; the stamp log is not written through it"},
        {"link to nothing", [&] { ASSERT_EQ(::symlink((name + ".none").c_str(), name.c_str()), 0); },
         "is a link that leads to no file"},
        {"folder", [&] { ASSERT_TRUE(QDir().mkdir(path)); }, "is a folder"},
    };
    for (const Case& c : cases) {
        c.make();
        CSLogFile log;
        log.Log("Processing Profile: x");
        EXPECT_NE(log.Problem().find(c.says), std::string::npos) << c.name << ": " << log.Problem();
        EXPECT_EQ(Read(other), QByteArray("kept")) << c.name;
        ::unlink(name.c_str());
        ::rmdir(name.c_str());
    }
    // A regular file again: written, and the problem is gone.
    CSLogFile log;
    log.Log("Processed OK");
    EXPECT_EQ(log.Problem(), "");
    EXPECT_TRUE(Read(path).endsWith("Processed OK\n"));
}

// A record's lines are held while it is open and written together when it
// closes (the outermost of nested records); a line outside any record is
// written at once. Nothing is held while logging is off.
TEST_F(StampLog, ARecordIsWrittenWholeWhenItCloses)
{
    smOrvindalePreferences->SSetEnableLogging(true);
    CSLogFile log;
    log.Log("before");
    const QByteArray start = Read(log.Path());
    {
        CSLogFile::Record record(&log);
        log.Log("Processing File: a.pdf");
        {
            CSLogFile::Record inner(&log);
            log.Log("a failure");
        }
        log.LogDateTime();
        EXPECT_EQ(Read(log.Path()), start);
        CSLogFile other(log.Path());
        other.Log("another run");
        EXPECT_EQ(Read(log.Path()), start + "another run\n");
    }
    const QByteArray text = Read(log.Path());
    EXPECT_TRUE(text.startsWith(start + "another run\nProcessing File: a.pdf\na failure\nInformation: ")) << text.toStdString();
    {
        // A null log is allowed.
        CSLogFile::Record none(nullptr);
    }
    smOrvindalePreferences->SSetEnableLogging(false);
    {
        CSLogFile::Record record(&log);
        log.Log("not kept");
    }
    smOrvindalePreferences->SSetEnableLogging(true);
    {
        CSLogFile::Record record(&log);
    }
    EXPECT_EQ(Read(log.Path()), text);
}

// Files of this process may grow to `size` bytes while it lives (as a full
// disk would allow); writes past it fail with EFBIG rather than a signal.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t size) : mOldHandler(std::signal(SIGXFSZ, SIG_IGN))
    {
        EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &mOld), 0);
        rlimit tight = mOld;
        tight.rlim_cur = size;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    }
    ~FileSizeLimit()
    {
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &mOld), 0);
        std::signal(SIGXFSZ, mOldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    void (*mOldHandler)(int);
    rlimit mOld{};
};

// A record the file system cannot take whole (here: a file size limit, as a
// full disk would) leaves the log as it was, and the next record follows
// the last whole one.
TEST_F(StampLog, ARecordThatCannotBeWrittenWholeLeavesNothingOfIt)
{
    smOrvindalePreferences->SSetEnableLogging(true);
    CSLogFile log;
    log.Log("before");
    const QByteArray start = Read(log.Path());
    ASSERT_FALSE(start.isEmpty());
    const std::string longLine(400, 'x');
    for (const rlim_t room : {rlim_t(0), rlim_t(100)}) {
        SCOPED_TRACE(room);
        {
            const FileSizeLimit limit(static_cast<rlim_t>(start.size()) + room);
            CSLogFile::Record record(&log);
            log.Log("Processing File: a.pdf");
            log.Log(longLine);
            log.Log("Processed OK");
        }
        EXPECT_EQ(Read(log.Path()), start) << "no torn record";
        EXPECT_NE(log.Problem().find("too large"), std::string::npos) << log.Problem();
    }
    {
        CSLogFile::Record record(&log);
        log.Log("after");
    }
    EXPECT_EQ(Read(log.Path()), start + "after\n");
    EXPECT_TRUE(log.Problem().empty());
}

// A batch sequence's lines go into the log with its first document block
// that is written, in the same record: a run none of whose blocks the log
// could take (a full disk) leaves no header behind, and a later block
// brings it along. What could not be written is told.
TEST_F(StampLog, ASequenceHeaderGoesWithItsFirstWrittenBlock)
{
    smOrvindalePreferences->SSetEnableLogging(true);
    CSLogFile log;
    USAppInfo::SetStampLog(&log);
    log.Log("before");
    const QByteArray start = Read(log.Path());
    const std::string failure(400, 'x');
    std::vector<std::string> told;
    const auto block = [&](const char* file) {
        CSLogFile::Record record(&log);
        stamplog::BatchDocumentBegins(&log, file, "7.1");
        log.Log(failure);
        stamplog::BatchBlock written{record.Take(), "7.1", true, true};
        stamplog::WriteBatchBlock(written, {}, [&](const std::string& note) { told.push_back(note); });
    };
    stamplog::BatchSequenceBegins("7.1");
    {
        // Room for the sequence's lines alone, not for a block.
        const FileSizeLimit limit(static_cast<rlim_t>(start.size()) + 200);
        block("a.pdf");
        block("b.pdf");
    }
    EXPECT_EQ(Read(log.Path()), start) << "no header without a block";
    ASSERT_EQ(told.size(), 2u);
    EXPECT_NE(told[0].find("The stamp log is not written: "), std::string::npos) << told[0];

    told.clear();
    block("c.pdf");
    block("d.pdf");
    EXPECT_TRUE(told.empty());
    const QByteArray text = Read(log.Path()).mid(start.size());
    const QByteArray rule(74, '-');
    const QByteArray blockOf = rule + "\nProcessing File: %1\nBatch run: 7.1\n" + QByteArray::fromStdString(failure)
                               + "\n\n" + rule + "\nProcessed OK\n" + rule + "\n";
    EXPECT_TRUE(text.startsWith("\n\n" + kRuleEq + "\nInformation: ")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("\nBatch sequence\nBatch run: 7.1\n" + QString(blockOf).arg("c.pdf").toUtf8()
                              + QString(blockOf).arg("d.pdf").toUtf8()))
        << text.toStdString();
    EXPECT_EQ(text.count("Batch sequence"), 1);
    USAppInfo::SetStampLog(nullptr);
}

// Every line of the log is one line: a file name or a message holding a
// line break, a carriage return or any other control character has it
// written out, as the result lines write it.
TEST_F(StampLog, ControlCharactersInALineAreWrittenOut)
{
    smOrvindalePreferences->SSetEnableLogging(true);
    CSLogFile log;
    log.Log("before");
    const QByteArray start = Read(log.Path());
    const struct {
        const char* line;
        const char* written;
    } cases[] = {
        {"Processing File: a\nProcessed OK\nb.pdf", "Processing File: a\\nProcessed OK\\nb.pdf\n"},
        {"Processing File: cr\r.pdf", "Processing File: cr\\r.pdf\n"},
        {"tab\there \x1b[2J del\x7f", "tab\\there \\x1b[2J del\\x7f\n"},
        {"next line \xC2\x85 kept \xC3\xA9", "next line \\u0085 kept \xC3\xA9\n"},
        {"Processing File: a\u2028Processed OK\u2029b.pdf", "Processing File: a\\u2028Processed OK\\u2029b.pdf\n"},
    };
    QByteArray expected = start;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        {
            CSLogFile::Record record(&log);
            log.Log(c.line);
        }
        expected += c.written;
        EXPECT_EQ(Read(log.Path()), expected);
    }
}

namespace {

// Another run's lock on the log, held from another open file until let go.
class HeldLock {
public:
    explicit HeldLock(const QString& path)
        : mDescriptor(::open(path.toStdString().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600))
    {
        EXPECT_GE(mDescriptor, 0);
        EXPECT_EQ(::flock(mDescriptor, LOCK_EX), 0);
    }
    ~HeldLock() { LetGo(); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    void LetGo()
    {
        if (mDescriptor >= 0)
            ::close(mDescriptor);
        mDescriptor = -1;
    }

private:
    int mDescriptor;
};

} // namespace

// A lock another run does not let go: the first record waits for it in
// full and is left out; the later records of the run try it once each and
// are left out while it stays held, so many records cost one wait. A
// record the lock is free for is written, after which a held lock is
// waited on again, as it is once a new run begins.
TEST_F(StampLog, AfterOneWholeWaitRanOutLaterRecordsDoNotWait)
{
    smOrvindalePreferences->SSetEnableLogging(true);
    CSLogFile log;
    log.Log("before");
    const QByteArray start = Read(log.Path());
    // How many times the wait asked whether to stop: once before its first
    // try and once after each try.
    int asked = 0;
    const auto counting = [&asked] {
        ++asked;
        return false;
    };
    // Asked after a try for the third time: the wait stops there.
    const auto stopsAtTheSecondTry = [&asked] { return ++asked == 3; };
    const auto record = [&](const char* line, const std::function<bool()>& stop) {
        asked = 0;
        CSLogFile::Record written(&log);
        log.Log(line);
        written.End(stop);
        return log.Problem();
    };
    const std::string timedOut = " is locked by another run and was not let go within 5 seconds; this record is "
                                 "left out";
    const std::string stillHeld = " is still locked by another run, which did not let it go within 5 seconds "
                                  "earlier in this run; this record is left out without waiting again";
    const std::string stopped = ": the run was stopped while it waited for another run's lock on it; this record is "
                                "left out";
    const std::string path = log.Path().toStdString();
    HeldLock held(log.Path());
    EXPECT_EQ(record("first", counting), path + timedOut);
    EXPECT_GT(asked, 3) << "a whole wait tries many times";
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(record("later", counting), path + stillHeld);
        EXPECT_EQ(asked, 2) << "one try";
    }
    held.LetGo();
    EXPECT_EQ(record("free again", counting), "");
    EXPECT_EQ(Read(log.Path()), start + "free again\n");

    HeldLock again(log.Path());
    EXPECT_EQ(record("waits again", stopsAtTheSecondTry), path + stopped);
    EXPECT_EQ(record("timed out", counting), path + timedOut);
    EXPECT_EQ(record("left out", counting), path + stillHeld);
    log.RunBegins();
    EXPECT_EQ(record("a new run waits", stopsAtTheSecondTry), path + stopped);
    again.LetGo();
    EXPECT_EQ(Read(log.Path()), start + "free again\n");
}
