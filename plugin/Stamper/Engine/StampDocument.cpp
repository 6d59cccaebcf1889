#include "Stamper/Engine/StampDocument.h"

#include <map>
#include <memory>
#include <vector>

#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "Libraries/Pdf/Pdf/CPDFElementUndoController.h"
#include "Libraries/Pdf/Pdf/CPDFElementUndoData.h"
#include "Services/COrvindalePrefs.h"
#include "Services/UOrvindaleUtilsStampAbort.h"
#include "Stamper/Engine/CProfile.h"
#include "Stamper/Engine/StampProgress.h"
#include "Stamper/Engine/StampRun.h"
#include "host/pd.h"
#include "host/view_documents.h"
#include "host/view_progress.h"

namespace {

// For each viewer document, the number of undo records it held when each
// of its stampings began, oldest first.
std::map<host::AVDoc*, std::vector<int32_t>> sgRunStarts;

class InteractiveJob : public StampJob {
public:
    void PageStamped(const host::PDDoc& doc) override { USProgressMonitor::UpdateProgressInc(1, doc); }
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
    while (CPDFElementUndoController::GetUndoActions(doc) > keep &&
           CPDFElementUndoController::PopLastAction(doc, &record)) {
        std::unique_ptr<CUndoManagerData> owned(record);
        try {
            static_cast<CPDFElementUndoData*>(record)->Undo();
        } catch (const host::HostError&) {
        }
        ++undone;
        if (progress)
            USProgressMonitor::UpdateProgressInc(1, host::PDDoc());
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

bool ApplyStamp(CProfile* profile)
{
    host::AVDoc* front = host::activeDoc();
    if (!front || !profile)
        return false;
    host::AVDoc* target = front;
    if (smOrvindalePreferences && smOrvindalePreferences->SGetWriteToNewFile()) {
        try {
            const host::PDDoc copy = host::createDocument();
            host::insertPages(copy, host::BeforeFirstPage, front->pdDoc(), 0, host::pageCount(front->pdDoc()),
                              host::insertflags::Bookmarks | host::insertflags::Threads | host::insertflags::All);
            target = host::openDocFromPDDoc(copy);
        } catch (const host::HostError&) {
            return false;
        }
        if (!target)
            return false;
    }
    const host::PDDoc doc = target->pdDoc();
    StampRun run = StampRun::FromPrefs();
    run.StartDocument(doc);
    InteractiveJob job;
    run.job = &job;
    const int32_t before = CPDFElementUndoController::GetUndoActions(target);
    bool result = false;
    UOrvindaleUtils::SetStampAborted(false);
    try {
        CPDFDoc(doc).WrapContents();
        USProgressMonitor::StartProcess(host::pageCount(doc));
        USProgressMonitor::SetRunningNumber(1);
        result = profile->ApplyStamp(doc, true, run);
    } catch (const std::exception&) {
        result = false;
    }
    USProgressMonitor::EndProcess();
    if (job.CancelRequested()) {
        // A cancelled run leaves the document as it was.
        UndoDownTo(target, before, false);
        return false;
    }
    if (CPDFElementUndoController::GetUndoActions(target) > before)
        sgRunStarts[target].push_back(before);
    return result;
}

bool UndoAvailable(host::AVDoc* doc)
{
    return doc && CPDFElementUndoController::UndoActionAvailable(doc);
}

int UndoLastStamping(host::AVDoc* doc)
{
    if (!UndoAvailable(doc))
        return 0;
    auto& starts = sgRunStarts[doc];
    int32_t keep = 0;
    const int32_t records = CPDFElementUndoController::GetUndoActions(doc);
    // Records cleared since (a save) leave marks that no longer hold.
    while (!starts.empty() && starts.back() >= records)
        starts.pop_back();
    if (!starts.empty()) {
        keep = starts.back();
        starts.pop_back();
    }
    return UndoDownTo(doc, keep, true);
}

} // namespace USUtils
