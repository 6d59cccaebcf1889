#include "page_mark_sequence.h"

namespace batchcli {

host::BatchSequence pageMarkSequence(const BatchFunctionTable::Table& table, const PageMarkRequest& request)
{
    BatchFunctionTable::PageMarkRequest asked;
    asked.remove = request.remove;
    asked.importFile = request.importFile;
    for (const PageMarkRequest::Mark& mark : request.marks)
        asked.marks.push_back({mark.page, mark.fileName, mark.info});
    asked.exportFile = request.exportFile;
    return table.pageMarkSequence(asked);
}

} // namespace batchcli
