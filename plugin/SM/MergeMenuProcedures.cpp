/*
 * Runs the merge dialog and shows its result in a new window, closing the document if it cannot be
 * opened.
 */
#include "SM/MergeMenuProcedures.h"

#include <memory>

#include "SM/Merge/CMergeDlg.h"
#include "SM/Merge/MergeDocuments.h"
#include "host/view_documents.h"

namespace MergeMenuProcedures {

void ASM_MergeFilesCommand(void*)
{
    host::PDDoc merged;
    {
        auto dialog = std::make_unique<CMergeDlg>(nullptr);
        if (dialog->ExecModal() != QDialog::Accepted)
            return;
        merged = dialog->GetDocToOpen();
    }
    if (merged.isNull())
        return;
    try {
        host::openDocFromPDDoc(merged);
    } catch (const host::HostError&) {
        // Nothing else is done with the document.
        MergeDocuments::CloseQuietly(merged);
    }
}

bool ASM_MergeFilesIsEnabled(void*) { return true; }

} // namespace MergeMenuProcedures
