// The stamp log: "StamperLogFile.txt" in the settings folder, appended to
// by every stamping run while "S:EnableLogging" is on. Each line ends with
// LF then CR. A new file begins with a title block (74 "=", "Stamp Log",
// an empty line, 74 "="), written once while the plug-in is loaded.
//
// Lines are taken as they are: a path or name holding '%' is text, never a
// format. The file follows the rule of every output: anything but a regular
// file at its name (a folder, a pipe, a device, a link) is left alone and
// nothing is written; the application log says why, once.
#pragma once

#include <QString>
#include <string>
#include <string_view>

class CSLogFile {
public:
    static constexpr const char* kFileName = "/StamperLogFile.txt";
    static constexpr int kRuleLength = 74;

    // The log in the settings folder; `path` instead for a test.
    CSLogFile();
    explicit CSLogFile(QString path);

    // One line (the title block first on a new file).
    void Log(std::string_view line);
    // "Information: dd/MM/yy hh:mm:ss", the current local time.
    void LogDateTime();
    // 74 "=" or 74 "-".
    void LogRule(char c) { Log(std::string(kRuleLength, c)); }

    bool DoesLogFileExist() const;
    // Hands the log to the desktop's program for text files; false when the
    // log is missing or no program could be started.
    bool ViewSLogFile() const;
    void DeleteSLogFile() const;
    const QString& Path() const { return mLogPath; }
    // Why the last line could not be written (something other than a
    // regular file at the name, a missing folder); empty when it was.
    const std::string& Problem() const { return mProblem; }

private:
    static bool Enabled();
    void Append(std::string_view line) const;

    QString mLogPath;
    bool mTitleWritten = false;
    mutable std::string mProblem;
};

// The module's one stamp log, made at start-up; null before and after.
namespace USAppInfo {
CSLogFile* StampLog();
void SetStampLog(CSLogFile* log);
} // namespace USAppInfo
