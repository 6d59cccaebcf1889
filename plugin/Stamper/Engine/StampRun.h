// What a stamping run hands each of its stamps: the page counters of the
// dynamic text, how numbers are written, the clock, the placement setting,
// the stamp log, the job through which a run reports progress and asks
// whether the user cancelled, and what kind of run it is (a preview, a
// batch). Every road stamps through one run (StampingRun.h), whose pieces
// are ProfileRun::Apply and the stamps.
#pragma once

#include <QDateTime>
#include <functional>
#include <string>
#include <vector>

#include "Libraries/Corvale/Run/Job.h"
#include "Stamper/Engine/DynamicText.h"
#include "host/pd.h"

class CSLogFile;

struct StampRun {
    DynamicTextCounters counters;
    NumberStyle style;
    QDateTime now = QDateTime::currentDateTime();
    // "S:IgnorePageRotations": place against the page as displayed.
    bool ignorePageRotation = false;
    // Where failures are written; null writes nowhere.
    CSLogFile* log = nullptr;
    // Progress ("Stamping page 3 of 10", counted from 1 for each stamp)
    // and cancel; null: none.
    run::Job* job = nullptr;

    // A preview: of a document of `total` pages only the 1-based `page` is
    // drawn, onto the first page of the (one-page) target, and only by the
    // stamps whose range holds it (every stamp when `pageRange` is off).
    // Nothing is logged. `page` 0: not a preview.
    struct Preview {
        long page = 0;
        long total = 0;
        bool pageRange = true;
    } preview;
    bool IsPreview() const { return preview.page > 0; }
    // Batch numbering: the first page the run stamps fixes the start page
    // of the numbers for every later stamp and document; otherwise each
    // stamp counts from the first page of its range.
    bool runWideStart = false;
    // The record around the stamps in the stamp log (profile, file,
    // outcome); a batch writes its own.
    bool logRecord = true;
    // The record waits to hear how the document's save ended (the runner
    // saves it next: BatchLogBlocks.h), rather than being written as the
    // stamps end; `tellLater` hears what the user should know then (a
    // stamp log that could not take it).
    bool recordAwaitsSave = false;
    std::function<void(const std::string&)> tellLater;

    // How the last run ended: why it first failed (empty when it did not),
    // whether a stamp could not be put on at all (a preparation or page
    // failure, or a cancel; the lesser failures stamp all the same), and
    // whether the user cancelled.
    std::string error;
    bool stopped = false;
    bool cancelled = false;
    // What the user should be told of a run that went on all the same
    // (characters no font has, a font that is not installed, a stamp log
    // that could not be written), in the order met.
    std::vector<std::string> notes;

    // Style and placement setting from the preferences, the module's log.
    static StampRun FromPrefs();
    // The counters for stamping `doc` on its own (not in a batch).
    void StartDocument(const host::PDDoc& doc);

    // A stamp of the profile begins: its pages count from 1 again.
    void StampStarting() { mRunning = 1; }
    // One page of `doc` was stamped: the job goes on by a step and shows
    // which page of how many.
    void PageStamped(const host::PDDoc& doc);
    // Whether the user asked to stop (polled after each page, and between
    // the stamps of a run that keeps undo records).
    bool CancelRequested() const { return job && job->CancelRequested(); }

private:
    int32_t mRunning = 1;
};
