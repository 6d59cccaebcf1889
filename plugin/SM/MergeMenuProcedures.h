// The procedures of the "Merge" item of the split-and-merge menu, bound in
// the menu tables under USMCallbacks' names.
#pragma once

namespace MergeMenuProcedures {

// Runs the merge dialog and opens the merged document, when the dialog made
// one, in a new window under the document's own name.
void ASM_MergeFilesCommand(void* clientData);
// Always: a merge needs no open document.
bool ASM_MergeFilesIsEnabled(void* clientData);

} // namespace MergeMenuProcedures
