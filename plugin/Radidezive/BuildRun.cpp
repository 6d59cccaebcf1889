/*
 * Runs one bookmark build over a whole document. ApplyBookmarkSettings opens the monitor's
 * operation, creates one CAPIBookmarkBuilder and gives it every page in order, checking the stop
 * flag and the user's cancel before each page, then calls Finish and redraws the outline. RunGuard
 * is declared before the builder, so on any exit the builder is destroyed first and the guard then
 * ends the operation and sets builderTerminated.
 */
#include "Radidezive/BuildRun.h"

#include <QCoreApplication>

#include <exception>
#include <string>

#include "Radidezive/APIBookmarkBuilder.h"
#include "host/outlines.h"
#include "host/text.h"

namespace {

// Ends the monitor's operation and leaves the stop flag set, however the
// run ends.
class RunGuard {
public:
    RunGuard(host::ASProgressMonitor monitor, void* clientData) : mMonitor(monitor), mClientData(clientData) {}
    // Runs on every way out of the run, including a stop or a thrown exception, so the monitor's
    // operation is always ended.
    ~RunGuard()
    {
        builderTerminated = true;
        if (mMonitor && mMonitor->endOperation)
            mMonitor->endOperation(mClientData);
    }

private:
    host::ASProgressMonitor mMonitor;
    void* mClientData;
};

void Refresh(const host::PDDoc& doc)
{
    const host::PDBookmark root = host::outlineRoot(doc);
    // Closing and reopening the root makes the viewer show the outline again; an outline without
    // children has nothing to redraw.
    if (host::bookmarkHasChildren(root)) {
        host::setBookmarkOpen(root, false);
        host::setBookmarkOpen(root, true);
    }
}

} // namespace

void ProcessMessages()
{
    // Only with a Qt application object, since without one there is no event loop to run.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

int ApplyBookmarkSettings(const host::ASCab* cabinet, const host::PDDoc& doc, host::ASProgressMonitor monitor,
                          void* clientData, bool* stopped, int* headingsMade)
{
    if (stopped)
        *stopped = false;
    if (headingsMade)
        *headingsMade = 0;
    if (!cabinet || doc.isNull())
        return -1;
    try {
        const int pages = host::pageCount(doc);
        if (monitor && monitor->beginOperation)
            monitor->beginOperation(clientData);
        RunGuard guard(monitor, clientData);
        if (monitor && monitor->setDuration)
            monitor->setDuration(pages, clientData);
        if (monitor && monitor->setCurrValue)
            monitor->setCurrValue(0, clientData);
        CAPIBookmarkBuilder builder(doc, cabinet);
        // Progress counts from 1: with 10 pages, page index 2 shows value 3 and "Building page 3
        // of 10".
        for (int page = 0; page < pages; ++page) {
            ProcessMessages();
            if (builderTerminated || host::cancelRequested()) {
                if (stopped)
                    *stopped = true;
                // Returning here destroys the builder without Finish, which removes what it made,
                // so the outline stays as it was.
                return pages;
            }
            if (monitor && monitor->setCurrValue)
                monitor->setCurrValue(page + 1, clientData);
            if (monitor && monitor->setText) {
                const host::ASText text = host::ASText::fromUtf8("Building page " + std::to_string(page + 1) + " of " +
                                                                 std::to_string(pages));
                monitor->setText(&text, clientData);
            }
            builder.BuildPageBookmarks(page);
        }
        builder.Finish();
        if (headingsMade)
            *headingsMade = builder.HeadingsMade();
        Refresh(doc);
        return pages;
    } catch (const std::exception&) {
        return -1;
    }
}
