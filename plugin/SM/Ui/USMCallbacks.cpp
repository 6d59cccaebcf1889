/*
 * Implements the submenu procedures by handing each one to the split batch command, the merge
 * dialog or the page-mark utilities. Split, Mark, Import and Remove share one enable test: a front
 * document with copy or owner permission. Export needs a front document with a PD document, and
 * View needs only a front window. Commands that change marks first run the permission test, which
 * alerts on its own when it fails. Import, Export and Remove log that they started before any of
 * these checks.
 */
#include "SM/Ui/USMCallbacks.h"

#include <memory>

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "SM/Ui/CMergeDlg.h"
#include "SM/Engine/Merge/MergeDocuments.h"
#include "SM/Engine/PageMarks/PageMarkDocument.h"
#include "SM/Engine/PageMarks/PageMarkLog.h"
#include "SM/Commands/SplitBatchCommand.h"
#include "SM/Engine/Split/SplitMessages.h"
#include "SM/Engine/PageMarks/USMPageMarkUtils.h"
#include "host/batch.h"
#include "host/cabinet.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"

namespace {

host::AVDoc* FrontDocument()
{
    ORV_REQUIRE_HOST(host::Area::View, 2, 0, "gAcroViewVersion >=0x00020000");
    return host::activeDoc();
}

// The front document, when there is one and it passes the mark-permission
// test (which tells the user when it does not).
bool FrontDocumentMayBeMarked()
{
    host::AVDoc* front = FrontDocument();
    return front && USMCallbacks::PassesMarkPermissionTest(front->pdDoc());
}

} // namespace

bool USMCallbacks::PassesMarkPermissionTest(const host::PDDoc& doc)
{
    // Only the failing case shows the note, so a document whose marks may change passes silently.
    if (pagemark::MayChangeMarks(doc))
        return true;
    ORV_REQUIRE_HOST(host::Area::View, 2, 0, "gAcroViewVersion >=0x00020000");
    host::alertNote(pagemark::kNoPermissionMessage);
    return false;
}

bool USMCallbacks::DoesActiveDocumentExistandIsUnsecured()
{
    host::AVDoc* front = FrontDocument();
    // A window without a PD document counts as secured, so documentPermissions is never asked
    // about a null document.
    if (!front || front->pdDoc().isNull())
        return false;
    ORV_REQUIRE_HOST(host::Area::PDModel, 2, 0, "gPDModelVersion >=0x00020000");
    // Either bit is enough; a document whose permissions carry neither disables the split and mark
    // items.
    return (host::documentPermissions(front->pdDoc()) & (host::permissions::Copy | host::permissions::Owner)) != 0;
}

void USMCallbacks::ASM_SplitFileCommand(void*)
{
    ORV_REQUIRE_HOST(host::Area::Batch, 6, 0, "gAcroViewVersion >=0x00060000");
    host::AVCommand command = nullptr;
    try {
        const host::ASAtom name = host::atomFromString(kSplitCommandName);
        // An unknown name and a failed commandNew both raise BatchCommandUnknown, so both land in
        // the catch below.
        if (name == host::NullAtom)
            host::raise(host::errors::BatchCommandUnknown);
        command = host::commandNew(name);
        if (!command)
            host::raise(host::errors::BatchCommandUnknown);
        host::ASCab params;
        host::commandGetParams(command, params);
        host::commandSetParams(command, params);
        // In the window the person is told what was made; a failure or a
        // cancel has told its own story.
        if (host::commandExecute(command) == host::CommandDone)
            if (const host::ASCab* outputs = host::commandGetCab(command, kSplitOutputsCab, false))
                host::alertNote(SplitMessages::SplitSummary(*outputs));
    } catch (const host::HostError&) {
        // What the user is told comes from the command itself.
    }
    // Destroyed outside the try, so a command made before a raise is still freed.
    if (command)
        host::commandDestroy(command);
}

bool USMCallbacks::ASM_SplitFileIsEnabled(void*) { return DoesActiveDocumentExistandIsUnsecured(); }

void USMCallbacks::ASM_MergeFilesCommand(void*)
{
    host::PDDoc merged;
    {
        // The dialog is destroyed at the end of this block, before the merged document is opened;
        // only its PDDoc is kept.
        auto dialog = std::make_unique<CMergeDlg>(nullptr);
        if (dialog->ExecModal() != QDialog::Accepted)
            return;
        merged = dialog->GetDocToOpen();
    }
    // An accepted dialog may still leave no document, and then nothing opens.
    if (merged.isNull())
        return;
    try {
        host::openDocFromPDDoc(merged);
    } catch (const host::HostError&) {
        // Nothing else is done with the document.
        MergeDocuments::CloseQuietly(merged);
    }
}

bool USMCallbacks::ASM_MergeFilesIsEnabled(void*) { return true; }

void USMCallbacks::ASM_MarkPageCommand(void*)
{
    // The permission test shows its own note when marks may not change, so nothing more is shown
    // here.
    if (FrontDocumentMayBeMarked())
        USMPageMarkUtils::MarkCurrentPageWithName();
}

bool USMCallbacks::ASM_MarkPageIsEnabled(void*) { return DoesActiveDocumentExistandIsUnsecured(); }

void USMCallbacks::ASM_ImportMarkPageCommand(void*)
{
    pagemark::log::Write(pagemark::log::kImport, pagemark::log::kStarted);
    if (FrontDocumentMayBeMarked())
        USMPageMarkUtils::ImportPageMarks();
}

bool USMCallbacks::ASM_ImportMarkPageIsEnabled(void*) { return DoesActiveDocumentExistandIsUnsecured(); }

void USMCallbacks::ASM_ExportMarkPageCommand(void*)
{
    pagemark::log::Write(pagemark::log::kExport, pagemark::log::kStarted);
    // Only a front document is required; ExportPageMarks itself checks whether there are any
    // marks.
    if (FrontDocument())
        USMPageMarkUtils::ExportPageMarks();
}

bool USMCallbacks::ASM_ExportMarkPageIsEnabled(void*)
{
    // Export ignores permissions: any front window with a PD document enables it.
    host::AVDoc* front = FrontDocument();
    return front && !front->pdDoc().isNull();
}

void USMCallbacks::ASM_RemoveMarksCommand(void*)
{
    pagemark::log::Write(pagemark::log::kRemove, pagemark::log::kStarted);
    if (FrontDocumentMayBeMarked())
        USMPageMarkUtils::RemoveMarks();
}

bool USMCallbacks::ASM_RemoveMarksIsEnabled(void*) { return DoesActiveDocumentExistandIsUnsecured(); }

void USMCallbacks::ASM_ReportOnMarksCommand(void*)
{
    if (FrontDocument())
        USMPageMarkUtils::ViewPageMarks();
}

// Only the presence of a front window is tested here.
bool USMCallbacks::ASM_ReportOnMarksIsEnabled(void*) { return FrontDocument() != nullptr; }
