/*
 * Builds a run from the preferences, resets the dynamic-text counters for one document, and
 * reports each stamped page to the job. StampStarting sets the running number to 1, and
 * PageStamped shows it and then counts it on.
 */
#include "Stamper/Engine/StampRun.h"

#include "Services/COrvindalePrefs.h"
#include "Stamper/Engine/CSLogFile.h"
#include "Stamper/Engine/StampProgress.h"

StampRun StampRun::FromPrefs()
{
    StampRun run;
    run.style = NumberStyle::FromPrefs();
    run.ignorePageRotation = smOrvindalePreferences && smOrvindalePreferences->SGetIgnorePageRotations();
    run.log = USAppInfo::StampLog();
    return run;
}

void StampRun::StartDocument(const host::PDDoc& doc)
{
    // A null document counts 0 pages; the continuous count starts equal to the page count.
    const int32_t pages = doc.isNull() ? 0 : host::pageCount(doc);
    counters = DynamicTextCounters{};
    counters.doc = doc;
    counters.pageCount = pages;
    counters.continuousCount = pages;
    counters.startOnPage = 0;
}

void StampRun::PageStamped(const host::PDDoc& doc)
{
    if (!job)
        return;
    job->Advance(1);
    job->SetText(USProgressMonitor::StatusText(true, mRunning, doc.isNull() ? 0 : host::pageCount(doc)));
    ++mRunning;
}
