/*
 * Builds the table of functions the plug-in exports to the host once, on first use: the modules
 * fill their entries through smmodule::FillBatchFunctionTable. The unattended-dialog entries are
 * then pointed at the wrappers here, which forward to CHostModalDlg's static members.
 * ExportBatchFunctionTable gives the host the table's address under its name and version; as a
 * function-local static, the table lives until the plug-in unloads.
 */
#include "BatchExports.h"

#include "Services/Widgets/CHostModalDlg.h"
#include "Exports/BatchFunctionTable.h"
#include "SM/SMModule.h"
#include "host/exported_tables.h"

namespace {

void RunDialogsUnattended(std::unique_ptr<host::ASCab> values) { CHostModalDlg::RunUnattended(std::move(values)); }
std::string UnattendedRefusal() { return CHostModalDlg::UnattendedRefusal(); }
bool UnattendedValuesMisfit() { return CHostModalDlg::UnattendedValuesMisfit(); }
std::string UnattendedDoneInPart() { return CHostModalDlg::UnattendedDoneInPart(); }
void HearUnattendedKeys(std::function<void(const std::string&, const host::ASCab&)> heard)
{
    CHostModalDlg::HearUnattendedKeys(std::move(heard));
}

const BatchFunctionTable::Table& Table()
{
    static const BatchFunctionTable::Table table = [] {
        BatchFunctionTable::Table filled;
        smmodule::FillBatchFunctionTable(filled);
        // Set after the modules have filled the table, so these five entries replace anything the
        // modules put there.
        filled.runDialogsUnattended = &RunDialogsUnattended;
        filled.unattendedRefusal = &UnattendedRefusal;
        filled.unattendedValuesMisfit = &UnattendedValuesMisfit;
        filled.hearUnattendedKeys = &HearUnattendedKeys;
        filled.unattendedDoneInPart = &UnattendedDoneInPart;
        return filled;
    }();
    return table;
}

} // namespace

void ExportBatchFunctionTable()
{
    host::exportFunctionTable(BatchFunctionTable::kName, BatchFunctionTable::kVersion, &Table());
}
