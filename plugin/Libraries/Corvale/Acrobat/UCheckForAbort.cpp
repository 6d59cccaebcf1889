/*
 * Passes the host's cancel poll through unchanged.
 */
#include "UCheckForAbort.h"

#include "host/view_progress.h"

bool UCheckForAbort::CheckForAbort() { return host::pollCancel(); }
