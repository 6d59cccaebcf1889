/*
 * One process-wide flag, set by SetStampAborted and read by CheckStampAbort.
 */
#include "UOrvindaleUtilsStampAbort.h"

namespace {

bool gStampAborted = false;

} // namespace

void UOrvindaleUtils::SetStampAborted(bool aborted) { gStampAborted = aborted; }

bool UOrvindaleUtils::CheckStampAbort() { return gStampAborted; }
