/*
 * Exports and imports the page marks of a whole document. The export collects every mark, formats
 * each as one record, and writes the file in a single atomic write unless a cancel came in first.
 * The import reads and parses the file, then checks each given mark and the document's permission.
 * Only then does it begin the job's stage and change the document. Host errors raised along the
 * way become failure results.
 */
#include "SM/Engine/PageMarks/PageMarkRun.h"

#include <algorithm>

#include "Libraries/Corvale/Run/Job.h"
#include "SM/Engine/PageMarks/PageMarkDocument.h"
#include "SM/Engine/PageMarks/PageMarkTextFile.h"
#include "Services/DelimitedRecords.h"
#include "host/files.h"

namespace pagemark {
namespace {

// A mark to place and the steps of the stage it takes.
struct Placing {
    Record record;
    // A given mark weighs one step. A file's mark weighs its line's characters plus two, so the
    // stage's total tracks the file's byte count.
    long steps = 1;
};

// A failure with no bad line. badLine stays 0, so the message names no line of the file.
ImportResult Refused(const std::string& why)
{
    ImportResult refused;
    refused.result = run::Result::Failure(why);
    return refused;
}

} // namespace

run::Result RunExport(const ExportOptions& options, run::Job& job)
{
    try {
        if (!HasAnyMark(options.document)) {
            run::Result nothing;
            nothing.outcome = run::Outcome::NothingDone;
            nothing.messages.push_back(kNoMarks);
            return nothing;
        }
        const std::vector<Record> marks = CollectMarks(options.document);
        std::string text;
        for (const Record& mark : marks)
            text += FormatRecord(mark);
        if (job.CancelRequested())
            return run::Result::Cancel();
        host::writeFileAtomically(host::ASPathName(options.file), text);
        run::Result done;
        done.SetCount("marks", static_cast<long>(marks.size()));
        done.outputs.push_back(options.file);
        return done;
    } catch (const host::HostError& error) {
        return run::Result::Failure(error.what());
    }
}

ImportResult RunImport(const ImportOptions& options, run::Job& job)
{
    const host::PDDoc& doc = options.document;
    std::vector<Placing> placing;
    long steps = 0;
    try {
        const int pageCount = host::pageCount(doc);
        if (!options.file.empty()) {
            std::string text;
            try {
                const host::ASPathName path(options.file);
                // Only a regular file is measured. Anything else goes on to readWholeFile, whose
                // HostError becomes the refusal. Shifting by 20 turns the byte limit into whole
                // megabytes.
                if (host::whyNotARegularFile(path).empty() && host::fileSize(path) > kMaxDelimitedFileBytes)
                    return Refused(options.file + ": larger than " + std::to_string(kMaxDelimitedFileBytes >> 20)
                                   + " MB");
                text = host::readWholeFile(path);
            } catch (const host::HostError& error) {
                return Refused(options.file + ": " + error.what());
            }
            std::vector<ImportLine> lines;
            ImportResult bad;
            if (!ParseText(text, pageCount, lines, bad.badLine, bad.reason)) {
                bad.result = run::Result::Failure(options.file + ", line " + std::to_string(bad.badLine) + ": " +
                                                  bad.reason);
                return bad;
            }
            for (ImportLine& line : lines)
                placing.push_back({std::move(line.record), line.length + 2});
            // The stage counts the file's bytes, not its lines. Skipped lines, such as the empty
            // line each record end leaves, add bytes but no Placing.
            steps += static_cast<long>(text.size());
        }
        int number = 0;
        for (Record mark : options.marks) {
            ++number;
            std::string reason;
            if (!CheckImportedRecord(mark, pageCount, reason))
                return Refused("mark " + std::to_string(number) + ": " + reason);
            placing.push_back({std::move(mark), 1});
            ++steps;
        }
        // Removing alone also changes the document, so it needs permission too. With nothing to
        // place and no removal, the document is left untouched and no permission is asked.
        if ((options.removeFirst || !placing.empty()) && !MayChangeMarks(doc))
            return Refused(kNoPermissionMessage);

        ImportResult done;
        job.Begin(steps, kImporting);
        // Everything was checked: the marks go on whole, and a stop is no
        // longer offered.
        job.CannotStop(kImporting);
        if (options.removeFirst)
            RemoveAllMarks(doc);
        // The first step marks the removal as done before any mark is placed.
        job.Reach(1);
        long reached = 0;
        for (const Placing& mark : placing) {
            reached += mark.steps;
            // A last line without its line end can count more than its bytes. For example, "5\tx"
            // is 3 bytes but weighs 5, so the progress is held at the total.
            job.Reach(std::min(reached, steps));
            // A failed write stops here. The marks already written on earlier pages stay.
            if (!WriteMark(doc, mark.record)) {
                job.End();
                return Refused("page " + std::to_string(mark.record.page) + " could not be marked");
            }
        }
        job.End();
        done.result.SetCount("marks", static_cast<long>(placing.size()));
        return done;
    } catch (const host::HostError& error) {
        job.End();
        return Refused(error.what());
    }
}

} // namespace pagemark
