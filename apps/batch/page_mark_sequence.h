// The page-mark action as a one-step batch sequence of the plug-in's
// page-mark command.
#pragma once

#include "host/batch_sequence.h"
#include "page_mark_options.h"

namespace batchcli {

host::BatchSequence pageMarkSequence(const PageMarkRequest& request);

} // namespace batchcli
