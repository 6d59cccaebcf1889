// The stamp log: "StamperLogFile.txt" in the settings folder, appended to
// by every stamping run while "S:EnableLogging" is on. Each line ends with
// LF. A new file begins with a title block (74 "=", "Stamp Log", an empty
// line, 74 "="), written once while the plug-in is loaded.
//
// Runs side by side share the file: the lines of a record (a Record in
// scope) are written together, in one append under an exclusive lock, so
// that no other run's lines come between them; a line outside a record is
// a record of its own. A lock another run holds is waited on for a few
// seconds (host::lockwait::kSeconds), and a stop asked for meanwhile ends the
// wait; the record is then left out and Problem() says why. Once a whole
// wait has run out, the later records of the run (until RunBegins) try the
// lock once, without waiting: each is left out while the lock stays held,
// and written as soon as it is free, after which a held lock is waited on
// again.
//
// Lines are taken as they are: a path or name holding '%' is text, never a
// format; control characters in them (a line break in a file name) are
// written out as the result lines write them (host::quoteControls), so a
// line of the log is always one line. The file follows the rule of every output: anything but a regular
// file at its name (a folder, a pipe, a device, a link) is left alone and
// nothing is written; the application log says why, once.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <string_view>

class CSLogFile {
public:
    static constexpr const char* kFileName = "/StamperLogFile.txt";
    static constexpr int kRuleLength = 74;
    static constexpr const char* kLineEnd = "\n";

    // The log in the settings folder; `path` instead for a test.
    CSLogFile();
    explicit CSLogFile(QString path);

    // Holds the lines logged while it lives and writes them as one record
    // when it goes (records may nest: the outermost writes). A null log
    // is allowed and writes nothing.
    class Record {
    public:
        explicit Record(CSLogFile* log);
        ~Record();
        Record(const Record&) = delete;
        Record& operator=(const Record&) = delete;
        // Writes what is held now rather than when the record goes;
        // `stop` ends a wait for the log's lock (by default a stop the run
        // was asked for: host::cancelRequested).
        void End(const std::function<bool()>& stop = {});
        // Ends the record without writing it: answers the lines held (each
        // with its line end) for LogHeld to write later. An inner record
        // takes nothing; the outermost one holds the lines.
        std::string Take();

    private:
        CSLogFile* mLog;
    };

    // A run begins (a batch sequence, a stamping of the front document): a
    // lock another run holds is waited on in full again.
    void RunBegins() { mLockGivenUp = false; }

    // One line (the title block first on a new file).
    void Log(std::string_view line);
    // Lines a record took (Record::Take), into the open record or as a
    // record of their own.
    void LogHeld(const std::string& lines);
    // "Information: dd/MM/yy hh:mm:ss", the current local time.
    void LogDateTime();
    // 74 "=" or 74 "-".
    void LogRule(char c) { Log(std::string(kRuleLength, c)); }

    bool DoesLogFileExist() const;
    // Hands the log to the desktop's program for text files; `notShown` is
    // called when the log is missing or no program could show it (at once,
    // or later from the event loop: desktopopen::Open).
    void ViewSLogFile(std::function<void()> notShown) const;
    void DeleteSLogFile() const;
    const QString& Path() const { return mLogPath; }
    // Why the last record could not be written (something other than a
    // regular file at the name, a missing folder, a lock another run did
    // not let go in time); empty when it was.
    const std::string& Problem() const { return mProblem; }

private:
    static bool Enabled();
    // Keeps the line for the open record, or writes it as a record.
    void Append(std::string_view line);
    // Appends the lines, each with its line end, in one write under an
    // exclusive lock; the title block first when the file is empty and no
    // title was written since the plug-in was loaded. `stop`: as for
    // Record::End.
    void Write(const std::string& lines, const std::function<bool()>& stop = {});

    QString mLogPath;
    bool mTitleWritten = false;
    // The lines of the open record, and how deeply records are open.
    std::string mHeld;
    int mOpenRecords = 0;
    std::string mProblem;
    // A whole wait for another run's lock ran out in this run, and the lock
    // has not been had since: the next record does not wait for it.
    bool mLockGivenUp = false;
};

// The module's one stamp log, made at start-up; null before and after.
namespace USAppInfo {
CSLogFile* StampLog();
void SetStampLog(CSLogFile* log);
} // namespace USAppInfo
