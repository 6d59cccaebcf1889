#include "Stamper/Engine/StampDocument.h"

#include <QCoreApplication>
#include <memory>

#include "Libraries/Corvale/Run/HostJob.h"
#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "Libraries/Pdf/Pdf/CPDFElementUndoController.h"
#include "Libraries/Pdf/Pdf/CPDFElementUndoData.h"
#include "Services/COrvindalePrefs.h"
#include "Services/UOrvindaleUtilsStampAbort.h"
#include "Stamper/Engine/ProfileRun.h"
#include "Stamper/Engine/StampProgress.h"
#include "Stamper/Engine/StampRun.h"
#include "host/pd.h"
#include "host/view_documents.h"
#include "host/view_progress.h"

namespace {

constexpr const char* kRefusedBySecurity = "Document cannot be modified. Please review security settings";

// Progress in the host's document progress monitor; the window stays
// responsive between pages, so that a Cancel button can be pressed.
class FrontDocumentJob : public StampJob {
public:
    void StampStarting() override { USProgressMonitor::SetRunningNumber(1); }
    void PageStamped(const host::PDDoc& doc) override
    {
        USProgressMonitor::UpdateProgressInc(1, doc);
        QCoreApplication::processEvents();
    }
    bool CancelRequested() override { return UOrvindaleUtils::CheckStampAbort() || host::cancelRequested(); }
};

// Takes back the newest records until `keep` remain. Answers how many
// were taken back.
int UndoDownTo(host::AVDoc* doc, int32_t keep, bool progress)
{
    const int32_t records = CPDFElementUndoController::GetUndoActions(doc);
    if (progress)
        USProgressMonitor::StartProcess(records - keep);
    int undone = 0;
    CUndoManagerData* record = nullptr;
    try {
        while (CPDFElementUndoController::GetUndoActions(doc) > keep &&
               CPDFElementUndoController::PopLastAction(doc, &record)) {
            std::unique_ptr<CUndoManagerData> owned(record);
            ++undone;
            static_cast<CPDFElementUndoData*>(record)->Undo();
            if (progress)
                USProgressMonitor::UpdateProgressInc(1, host::PDDoc());
        }
    } catch (const std::exception&) {
        // An error while undoing ends the undo.
    }
    if (progress)
        USProgressMonitor::EndProcess();
    return undone;
}

} // namespace

namespace USUtils {

bool CheckEnabled()
{
    const host::PDDoc doc = host::activePDDoc();
    if (doc.isNull())
        return false;
    const uint32_t needed = 0x04 | 0x08 | 0x20;
    return (host::documentPermissions(doc) & needed) == needed;
}

FrontStamping StampFrontDocument(const host::ASCab& profile, const std::string& profileName)
{
    FrontStamping outcome;
    outcome.stopped = true;
    host::AVDoc* front = host::activeDoc();
    if (!front) {
        outcome.refused = true;
        outcome.error = "There is no document to stamp";
        return outcome;
    }
    if (!CheckEnabled()) {
        outcome.refused = true;
        outcome.error = kRefusedBySecurity;
        return outcome;
    }
    host::AVDoc* target = front;
    const bool newFile = smOrvindalePreferences && smOrvindalePreferences->SGetWriteToNewFile();
    if (newFile) {
        try {
            const host::PDDoc copy = host::createDocument();
            host::insertPages(copy, host::BeforeFirstPage, front->pdDoc(), 0, host::pageCount(front->pdDoc()),
                              host::insertflags::Bookmarks | host::insertflags::Threads | host::insertflags::All);
            target = host::openDocFromPDDoc(copy);
        } catch (const host::HostError& error) {
            outcome.error = std::string("Cannot make the new document: ") + error.what();
            return outcome;
        }
        if (!target) {
            outcome.error = "Cannot open the new document";
            return outcome;
        }
    }
    const host::PDDoc doc = target->pdDoc();
    StampRun run = StampRun::FromPrefs();
    run.StartDocument(doc);
    FrontDocumentJob job;
    run.job = &job;
    const int32_t before = CPDFElementUndoController::GetUndoActions(target);
    try {
        CPDFDoc(doc).WrapContents();
        USProgressMonitor::StartProcess(host::pageCount(doc));
        outcome.stamped = ProfileRun::Apply(profile, profileName, doc, true, run);
        outcome.stopped = run.stopped;
        outcome.cancelled = run.cancelled;
        outcome.error = run.error;
        outcome.notes = run.notes;
    } catch (const std::exception& error) {
        outcome.stamped = false;
        outcome.error = error.what();
    }
    USProgressMonitor::EndProcess();
    if (!outcome.cancelled && !outcome.notes.empty()) {
        std::string told;
        for (const std::string& note : outcome.notes)
            told += (told.empty() ? "" : "\n") + note;
        run::HostJob().Note(told);
    }
    if (outcome.cancelled) {
        // A cancelled run leaves no half-stamped document behind.
        UndoDownTo(target, before, false);
        if (newFile)
            host::closeDoc(target);
    }
    return outcome;
}

bool UndoAvailable(host::AVDoc* doc)
{
    return doc && CPDFElementUndoController::UndoActionAvailable(doc);
}

int UndoStamps(host::AVDoc* doc)
{
    if (!UndoAvailable(doc))
        return 0;
    const int undone = UndoDownTo(doc, 0, true);
    CPDFElementUndoController::ClearStack(doc);
    return undone;
}

} // namespace USUtils
