// What a stamping run hands each of its stamps: the page counters of the
// dynamic text, how numbers are written, the clock, the placement setting,
// the stamp log, the job through which a run reports progress and asks
// whether the user cancelled, and what kind of run it is (a preview, a
// batch). Every road stamps through one run, ProfileRun::Apply.
#pragma once

#include <QDateTime>
#include <string>
#include <vector>

#include "Stamper/Engine/DynamicText.h"
#include "host/pd.h"

class CSLogFile;

class StampJob {
public:
    virtual ~StampJob() = default;
    // One page of `doc` was stamped.
    virtual void PageStamped(const host::PDDoc& doc) { (void)doc; }
    // Polled after each page, and between stamps.
    virtual bool CancelRequested() { return false; }
    // A stamp of the profile begins.
    virtual void StampStarting() {}
};

struct StampRun {
    DynamicTextCounters counters;
    NumberStyle style;
    QDateTime now = QDateTime::currentDateTime();
    // "S:IgnorePageRotations": place against the page as displayed.
    bool ignorePageRotation = false;
    // Where failures are written; null writes nowhere.
    CSLogFile* log = nullptr;
    StampJob* job = nullptr;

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
};
