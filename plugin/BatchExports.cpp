/*
 * Builds the table of batch entry points, namely the merge functions, the page-mark sequence, and
 * the hooks that run dialogs unattended and report the last refusal. It publishes that table under
 * its name and version. The table's first member records its own size.
 */
#include "BatchExports.h"

#include "CHostModalDlg.h"
#include "Exports/BatchFunctionTable.h"
#include "SM/Merge/MergeBatchEntry.h"
#include "SM/PageMarkBatchCommand.h"
#include "host/exported_tables.h"

namespace {

void RunDialogsUnattended(std::unique_ptr<host::ASCab> values) { CHostModalDlg::RunUnattended(std::move(values)); }
std::string UnattendedRefusal() { return CHostModalDlg::UnattendedRefusal(); }

const BatchFunctionTable::Table kTable = {
    sizeof(BatchFunctionTable::Table),
    &MergeBatchEntry::MergeFiles,
    &MergeBatchEntry::MergeControlFile,
    &pagemarkcommand::Sequence,
    &RunDialogsUnattended,
    &UnattendedRefusal,
};

} // namespace

void ExportBatchFunctionTable()
{
    host::exportFunctionTable(BatchFunctionTable::kName, BatchFunctionTable::kVersion, &kTable);
}
