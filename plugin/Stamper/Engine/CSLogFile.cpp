#include "Stamper/Engine/CSLogFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Services/COrvindalePrefs.h"
#include "Services/CReportsSystem.h"
#include "Services/DesktopOpen.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "host/files.h"
#include "host/lock_wait.h"
#include "host/text_controls.h"
#include "host/view_progress.h"
#include "host/core.h"

namespace {
CSLogFile* sgStampLog = nullptr;

void Report(const char* category, const char* status)
{
    CReportsSystem& log = UOrvindaleUtils::gReportsSystem;
    log.UpdateLog(log.ConstructLogInfo(QString::fromLatin1(category), QString::fromLatin1(status)));
}
} // namespace

CSLogFile* USAppInfo::StampLog()
{
    return sgStampLog;
}

void USAppInfo::SetStampLog(CSLogFile* log)
{
    sgStampLog = log;
}

CSLogFile::CSLogFile() : mLogPath(UOrvindaleUtils::GetSettingsFolder() + kFileName) {}

CSLogFile::CSLogFile(QString path) : mLogPath(std::move(path)) {}

bool CSLogFile::Enabled()
{
    return smOrvindalePreferences && smOrvindalePreferences->SGetEnableLogging();
}

CSLogFile::Record::Record(CSLogFile* log) : mLog(log)
{
    if (mLog)
        ++mLog->mOpenRecords;
}

CSLogFile::Record::~Record()
{
    host::releaseInDestructor([this] { End(); });
}

void CSLogFile::Record::End(const std::function<bool()>& stop)
{
    if (!mLog)
        return;
    CSLogFile* log = mLog;
    mLog = nullptr;
    if (--log->mOpenRecords > 0)
        return;
    std::string held;
    held.swap(log->mHeld);
    if (!held.empty())
        log->Write(held, stop);
}

std::string CSLogFile::Record::Take()
{
    if (!mLog)
        return {};
    CSLogFile* log = mLog;
    mLog = nullptr;
    if (--log->mOpenRecords > 0)
        return {};
    std::string held;
    held.swap(log->mHeld);
    return held;
}

void CSLogFile::LogHeld(const std::string& lines)
{
    if (lines.empty() || !Enabled())
        return;
    if (mOpenRecords > 0)
        mHeld += lines;
    else
        Write(lines);
}

void CSLogFile::Append(std::string_view line)
{
    if (!Enabled())
        return;
    // A line break in a file name or a stamp's text cannot forge a line.
    std::string withEnd = host::quoteControls(line);
    withEnd += kLineEnd;
    if (mOpenRecords > 0)
        mHeld += withEnd;
    else
        Write(withEnd);
}

void CSLogFile::Write(const std::string& lines, const std::function<bool()>& stop)
{
    const std::string path = mLogPath.toStdString();
    const std::function<bool()> stopping = host::lockwait::StopFromNowOn(stop ? stop : host::cancelRequested);
    // The rule of every output: no missing folder, nothing but a regular
    // file at the name. The log is appended to at a fixed name, so a link
    // there is not followed into the file it names, and a pipe never
    // blocks the run.
    std::string refusal = host::checkOutput(path, host::ExistingOutput::Keep).refusal;
    int descriptor = -1;
    struct stat status {};
    if (refusal.empty()) {
        descriptor = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
        if (descriptor < 0)
            refusal = path + (errno == ELOOP ? std::string(" is a link; the stamp log is not written through it")
                                             : ": " + std::string(std::strerror(errno)));
        else if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
            refusal = path + " is not a regular file; not writing over it";
    }
    // Runs side by side take turns: one record at a time. A run that
    // holds the log for long (or for ever) is waited on for a few seconds
    // only, and a stop asked for meanwhile ends the wait: the record is
    // then left out, with a note. After one whole wait ran out, the
    // records that follow take the lock only when it is free at once: a
    // thousand documents do not wait a thousand times.
    if (refusal.empty()) {
        int lockError = 0;
        const bool givenUp = mLockGivenUp;
        const host::lockwait::Outcome waited = host::lockwait::Wait(
            [descriptor, &lockError] {
                if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
                    return host::lockwait::Attempt::Taken;
                lockError = errno;
                return lockError == EWOULDBLOCK || lockError == EINTR ? host::lockwait::Attempt::Held
                                                                       : host::lockwait::Attempt::Failed;
            },
            stopping, givenUp ? 0 : host::lockwait::kSeconds);
        if (waited == host::lockwait::Outcome::Taken)
            mLockGivenUp = false;
        if (waited == host::lockwait::Outcome::Failed)
            refusal = path + ": cannot be locked for writing: " + std::strerror(lockError);
        else if (waited == host::lockwait::Outcome::TimedOut && givenUp)
            refusal = path + " is still locked by another run, which did not let it go within "
                      + std::to_string(host::lockwait::kSeconds)
                      + " seconds earlier in this run; this record is left out without waiting again";
        else if (waited == host::lockwait::Outcome::TimedOut)
            refusal = path + " is locked by another run and was not let go within "
                      + std::to_string(host::lockwait::kSeconds) + " seconds; this record is left out";
        else if (waited == host::lockwait::Outcome::Stopped)
            refusal = path + ": the run was stopped while it waited for another run's lock on it; this record is "
                             "left out";
        else if (::fstat(descriptor, &status) != 0)
            refusal = path + ": " + std::strerror(errno);
        if (waited == host::lockwait::Outcome::TimedOut)
            mLockGivenUp = true;
    }
    if (!refusal.empty()) {
        if (descriptor >= 0)
            ::close(descriptor);
        if (refusal != mProblem) {
            mProblem = refusal;
            Report("SLog", ("The stamp log is not written: " + refusal).c_str());
        }
        return;
    }
    mProblem.clear();
    std::string bytes;
    const bool title = !mTitleWritten && status.st_size == 0;
    if (title) {
        mTitleWritten = true;
        const std::string rule(kRuleLength, '=');
        bytes = rule + kLineEnd + "Stamp Log" + kLineEnd + kLineEnd + rule + kLineEnd;
    }
    bytes += lines;
    for (size_t written = 0; written < bytes.size();) {
        const ssize_t n = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            mProblem = path + ": " + (n < 0 ? std::strerror(errno) : "nothing more could be written");
            // No torn record: what went in of it is cut off again (the
            // lock keeps other runs from writing after it meanwhile).
            if (written > 0 && ::ftruncate(descriptor, status.st_size) != 0)
                mProblem += "; part of the record stays in the log: " + std::string(std::strerror(errno));
            else if (title)
                mTitleWritten = false; // the title went with it
            Report("SLog", ("The stamp log is not written: " + mProblem).c_str());
            break;
        }
        written += static_cast<size_t>(n);
    }
    ::close(descriptor);
}

void CSLogFile::Log(std::string_view line)
{
    Append(line);
}

void CSLogFile::LogDateTime()
{
    Append("Information: " + QDateTime::currentDateTime().toString("dd/MM/yy hh:mm:ss").toStdString());
}

bool CSLogFile::DoesLogFileExist() const
{
    return QFileInfo(mLogPath).isFile();
}

void CSLogFile::ViewSLogFile(std::function<void()> notShown) const
{
    Report("SLogView", "Started");
    if (!DoesLogFileExist()) {
        notShown();
        return;
    }
    Report("SLogView", "Operation succesfull");
    desktopopen::Open(mLogPath, [notShown = std::move(notShown)] {
        Report("SLogView", "No program to show the log");
        notShown();
    });
}

void CSLogFile::DeleteSLogFile() const
{
    Report("SLogDelete", "Started");
    if (DoesLogFileExist()) {
        QFile::remove(mLogPath);
        Report("SLogDelete", "Operation succesful");
    } else {
        Report("SLogDelete", "Operation unsuccesful");
    }
}
