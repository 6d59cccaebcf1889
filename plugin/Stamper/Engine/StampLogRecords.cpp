/*
 * Writes the stamp log's fixed lines for a profile run and for a batch document, and each call
 * does nothing when given no log. A profile run opens with RecordBegins and its profile and file
 * lines, and ends with its result. A batch document opens with a rule and its file line, after a
 * sequence header while its run name is in DueSequences; BatchSequenceBegins adds the name and
 * BatchSequenceWritten removes it.
 */
#include "Stamper/Engine/StampLogRecords.h"

#include <set>

#include "Stamper/Engine/CSLogFile.h"

namespace stamplog {
namespace {

constexpr const char* kOk = "Processed OK";
constexpr const char* kError = "Processed Error";

// Two empty lines, a rule of "=" and the date line.
void RecordBegins(CSLogFile& log)
{
    log.Log("");
    log.Log("");
    log.LogRule('=');
    log.LogDateTime();
}

void RunLine(CSLogFile& log, const std::string& run)
{
    // An empty run name writes no line.
    if (!run.empty())
        log.Log("Batch run: " + run);
}

// The runs of this process whose sequence lines are not in the log yet.
std::set<std::string>& DueSequences()
{
    // One set for the whole process, shared by every log and every call.
    static std::set<std::string> due;
    return due;
}

} // namespace

void Line(CSLogFile* log, std::string_view text)
{
    if (log)
        log->Log(text);
}

void ProfileRunBegins(CSLogFile* log, const std::string& profileName, const std::string& documentPath)
{
    if (!log)
        return;
    RecordBegins(*log);
    log->Log("Processing Profile: " + profileName);
    log->Log("Processing File: " + documentPath);
    log->LogRule('-');
}

void ProfileRunEnds(CSLogFile* log, bool ok)
{
    if (!log)
        return;
    log->Log("");
    log->Log(ok ? kOk : kError);
    log->LogRule('-');
}

void RecordEnds(CSLogFile* log, CSLogFile::Record& record, std::vector<std::string>& notes,
                const std::function<bool()>& stop)
{
    if (!log)
        return;
    // The stop callback is passed on to End; afterwards, any problem the log reports becomes a
    // note for the caller to show.
    record.End(stop);
    if (!log->Problem().empty())
        notes.push_back("The stamp log is not written: " + log->Problem());
}

void BatchSequenceBegins(const std::string& run)
{
    // An empty name never enters the set, so a document of an unnamed run never gets a sequence
    // header.
    if (!run.empty())
        DueSequences().insert(run);
}

void BatchSequenceWritten(const std::string& run)
{
    DueSequences().erase(run);
}

void BatchDocumentBegins(CSLogFile* log, const std::string& fileName, const std::string& run)
{
    if (!log)
        return;
    // The header repeats for each document of the run until BatchSequenceWritten removes its name.
    if (DueSequences().count(run)) {
        RecordBegins(*log);
        log->Log("Batch sequence");
        RunLine(*log, run);
    }
    log->LogRule('-');
    log->Log("Processing File: " + fileName);
    RunLine(*log, run);
}

void BatchDocumentEnds(CSLogFile* log, bool ok)
{
    if (!log)
        return;
    log->Log("");
    log->LogRule('-');
    // A batch document puts its result between two rules, while a profile run puts its result
    // before a single rule.
    log->Log(ok ? kOk : kError);
    log->LogRule('-');
}

} // namespace stamplog
