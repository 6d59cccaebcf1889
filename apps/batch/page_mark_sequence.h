// The page-mark action as a one-step batch sequence of the plug-in's
// page-mark command, which the plug-in makes (`table` is not null).
#pragma once

#include "host/batch_sequence.h"
#include "plugin_table.h"
#include "page_mark_options.h"

namespace batchcli {

host::BatchSequence pageMarkSequence(const BatchFunctionTable::Table& table, const PageMarkRequest& request);

} // namespace batchcli
