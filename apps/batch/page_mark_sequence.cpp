/*
 * Forwards the page-mark request, unchanged, to the plug-in table's sequence builder.
 */
#include "page_mark_sequence.h"

namespace batchcli {

host::BatchSequence pageMarkSequence(const BatchFunctionTable::Table& table, const PageMarkRequest& request)
{
    return table.pageMarkSequence(request);
}

} // namespace batchcli
