// The execute and enable procedures of the split-and-merge submenu: Split,
// Merge and the page-mark items. Each procedure takes the host's client
// data (always null, never read).
#pragma once

#include "host/pd.h"

class USMCallbacks {
public:
    // "Split": the split batch command on the front document, its dialog
    // first.
    static void ASM_SplitFileCommand(void* clientData);
    static bool ASM_SplitFileIsEnabled(void* clientData);

    // "Merge": the merge dialog; the document a list merge made opens in a
    // new window under its own name.
    static void ASM_MergeFilesCommand(void* clientData);
    static bool ASM_MergeFilesIsEnabled(void* clientData);

    static void ASM_MarkPageCommand(void* clientData);
    static bool ASM_MarkPageIsEnabled(void* clientData);
    static void ASM_ImportMarkPageCommand(void* clientData);
    static bool ASM_ImportMarkPageIsEnabled(void* clientData);
    static void ASM_ExportMarkPageCommand(void* clientData);
    static bool ASM_ExportMarkPageIsEnabled(void* clientData);
    static void ASM_RemoveMarksCommand(void* clientData);
    static bool ASM_RemoveMarksIsEnabled(void* clientData);
    static void ASM_ReportOnMarksCommand(void* clientData);
    static bool ASM_ReportOnMarksIsEnabled(void* clientData);

    // A front document whose permissions allow copying content (0x10) or
    // give owner access (0x8000).
    static bool DoesActiveDocumentExistandIsUnsecured();
    // The document allows changing its marks (pagemark::MayChangeMarks);
    // when it does not, the host's note says so.
    static bool PassesMarkPermissionTest(const host::PDDoc& doc);
};
