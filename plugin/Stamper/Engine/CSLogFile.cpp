#include "Stamper/Engine/CSLogFile.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Services/COrvindalePrefs.h"
#include "Services/CReportsSystem.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "host/files.h"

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

void CSLogFile::Append(std::string_view line) const
{
    if (!Enabled())
        return;
    const std::string path = mLogPath.toStdString();
    // The rule of every output: no missing folder, nothing but a regular
    // file at the name. The log is appended to at a fixed name, so a link
    // there is not followed into the file it names, and a pipe never
    // blocks the run.
    std::string refusal = host::checkOutput(path, host::ExistingOutput::Keep).refusal;
    int descriptor = -1;
    if (refusal.empty()) {
        descriptor = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
        struct stat status {};
        if (descriptor < 0)
            refusal = path + (errno == ELOOP ? std::string(" is a link; the stamp log is not written through it")
                                             : ": " + std::string(std::strerror(errno)));
        else if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
            refusal = path + " is not a regular file; not writing over it";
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
    std::string bytes(line);
    bytes += "\n\r";
    for (size_t written = 0; written < bytes.size();) {
        const ssize_t n = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
    }
    ::close(descriptor);
}

void CSLogFile::Log(std::string_view line)
{
    if (!mTitleWritten && !DoesLogFileExist()) {
        mTitleWritten = true;
        const std::string rule(kRuleLength, '=');
        Append(rule);
        Append("Stamp Log");
        Append("");
        Append(rule);
    }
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

bool CSLogFile::ViewSLogFile() const
{
    Report("SLogView", "Started");
    if (!DoesLogFileExist())
        return false;
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(mLogPath))) {
        Report("SLogView", "No program to show the log");
        return false;
    }
    Report("SLogView", "Operation succesfull");
    return true;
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
