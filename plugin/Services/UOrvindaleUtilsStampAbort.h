// Stopping a running stamp job: the flag its progress checks.
#pragma once

namespace UOrvindaleUtils {
void SetStampAborted(bool aborted);
bool CheckStampAbort();
} // namespace UOrvindaleUtils
