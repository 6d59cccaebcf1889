// What a stamping run hands each of its stamps: the page counters of the
// dynamic text, how numbers are written, the clock, the placement setting,
// the stamp log, and the job through which the interactive road reports
// progress and asks whether the user cancelled.
#pragma once

#include <QDateTime>

#include "Stamper/Engine/DynamicText.h"
#include "host/pd.h"

class CSLogFile;

class StampJob {
public:
    virtual ~StampJob() = default;
    // One page of `doc` was stamped.
    virtual void PageStamped(const host::PDDoc& doc) { (void)doc; }
    // Polled after each page while undo records are kept.
    virtual bool CancelRequested() { return false; }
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

    // Style and placement setting from the preferences, the module's log.
    static StampRun FromPrefs();
    // The counters for stamping `doc` on its own (not in a batch).
    void StartDocument(const host::PDDoc& doc);
};
