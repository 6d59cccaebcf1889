/*
 * Checks the front document's permissions and takes back stamp insertions through its element undo
 * stack. UndoStamps and TakeBackDownTo both use UndoDownTo, which pops and undoes the newest
 * record one at a time; UndoStamps goes down to zero with progress and then clears the stack,
 * while TakeBackDownTo stops at a given count.
 */
#include "Stamper/Engine/StampDocument.h"

#include <memory>

#include "Libraries/Pdf/Pdf/CPDFElementUndoController.h"
#include "Libraries/Pdf/Pdf/CPDFElementUndoData.h"
#include "Stamper/Engine/StampProgress.h"
#include "host/pd.h"
#include "host/view_documents.h"

namespace {

// Takes back the newest records until `keep` remain. Answers how many
// were taken back.
int UndoDownTo(host::AVDoc* doc, int32_t keep, bool progress)
{
    const int32_t records = CPDFElementUndoController::GetUndoActions(doc);
    // The progress total is the number of records to take back: 10 records keeping 4 gives 6
    // steps.
    if (progress)
        USProgressMonitor::StartProcess(records - keep);
    int undone = 0;
    CUndoManagerData* record = nullptr;
    try {
        // The loop ends at `keep` or as soon as a pop fails.
        while (CPDFElementUndoController::GetUndoActions(doc) > keep &&
               CPDFElementUndoController::PopLastAction(doc, &record)) {
            // The popped record is owned here, so it is freed after each pass even when its Undo
            // throws.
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
    // All three bits must be set; a document granting only some of them answers false.
    const uint32_t needed = 0x04 | 0x08 | 0x20;
    return (host::documentPermissions(doc) & needed) == needed;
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
    // The stack is cleared even if an error ended the undo with records still left.
    CPDFElementUndoController::ClearStack(doc);
    return undone;
}

int TakeBackDownTo(host::AVDoc* doc, int32_t keep)
{
    return UndoDownTo(doc, keep, false);
}

} // namespace USUtils
