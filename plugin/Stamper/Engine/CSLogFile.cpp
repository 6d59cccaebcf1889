#include "Stamper/Engine/CSLogFile.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "Services/COrvindalePrefs.h"
#include "Services/CReportsSystem.h"
#include "Services/UOrvindaleUtilsFolders.h"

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
    QFile file(mLogPath);
    if (!file.open(QIODevice::Append | QIODevice::WriteOnly))
        return;
    file.write(line.data(), static_cast<qint64>(line.size()));
    file.write("\n\r", 2);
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

void CSLogFile::ViewSLogFile() const
{
    Report("SLogView", "Started");
    if (!DoesLogFileExist())
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(mLogPath));
    Report("SLogView", "Operation succesfull");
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
