#include "Stamper/Engine/ProfileRun.h"

#include "Stamper/Engine/BatchLogBlocks.h"
#include "Stamper/Engine/CSLogFile.h"
#include "Stamper/Engine/CStamp.h"
#include "Stamper/Engine/ProfileFile.h"
#include "Stamper/Engine/StampLogRecords.h"
#include "Stamper/Engine/StampRun.h"
#include "host/core.h"
#include "host/files.h"
#include "host/view_progress.h"

namespace ProfileRun {

bool Apply(const host::ASCab& profile, const std::string& profileName, const host::PDDoc& doc, bool undo,
           StampRun& run)
{
    run.error.clear();
    run.stopped = false;
    run.cancelled = false;
    run.notes.clear();
    CSLogFile* log = run.IsPreview() || !run.logRecord ? nullptr : run.log;
    // The run's lines go into the log together, whatever other runs write.
    CSLogFile::Record record(log);
    bool result = true;
    if (log) {
        std::string path;
        try {
            path = host::documentPath(doc).path();
        } catch (const host::HostError&) {
        }
        stamplog::ProfileRunBegins(log, profileName, path);
    }
    auto failed = [&](const std::string& why) {
        result = false;
        if (run.error.empty())
            run.error = why.empty() ? std::string("Cannot stamp this document") : why;
    };
    // A stop the user asked for ends the run where it is heard.
    auto stoppedByUser = [&] {
        const std::string why = "Process was stoped by user";
        stamplog::Line(log ? log : run.IsPreview() ? nullptr : run.log, why);
        run.cancelled = run.stopped = true;
        failed(why);
    };
    // The stamps read the cabinet; a copy keeps the caller's untouched.
    const auto stamps = profile.duplicate();
    try {
        const int count = ProfileFile::StampCount(*stamps);
        for (int i = 0; i < count; ++i) {
            // Before each stamp is prepared (a stop asked for while the
            // pages were made ready is heard here, before the first).
            if (run.CancelRequested()) {
                stoppedByUser();
                break;
            }
            std::unique_ptr<CStamp> stamp = CStamp::Make(ProfileFile::Stamp(*stamps, i), false);
            if (!stamp)
                continue;
            stamp->SetRun(&run);
            run.StampStarting();
            if (!stamp->ApplyStamp(doc, undo))
                failed(stamp->GetError());
            // The preview draws what it can: a stamp that cannot be put on
            // is left out of the picture and the next one follows.
            if (!stamp->CanContinue() && run.IsPreview() && !run.cancelled) {
                failed(stamp->GetError());
                continue;
            }
            if (!stamp->CanContinue() || run.cancelled) {
                run.stopped = true;
                failed(stamp->GetError());
                break;
            }
            // Between stamps too (the job lets a window's Cancel through).
            if (undo && run.CancelRequested()) {
                stoppedByUser();
                break;
            }
        }
    } catch (const std::exception& error) {
        run.stopped = true;
        failed(host::exceptionMessage(error));
    }
    if (log && run.recordAwaitsSave) {
        stamplog::BatchBlock block;
        block.lines = record.Take();
        block.stampingRan = true;
        block.stamped = result;
        block.profileRun = true;
        stamplog::WriteWhenDocumentEnds(doc, std::move(block), run.tellLater, run.notes);
        return result;
    }
    stamplog::ProfileRunEnds(log, result);
    // A window's Cancel or a stop signal ends a wait for another run's lock
    // on the log (the job lets the window's events through meanwhile).
    stamplog::RecordEnds(log, record, run.notes, [&run] { return run.CancelRequested() || host::cancelRequested(); });
    return result;
}

} // namespace ProfileRun
