/*
 * Sends a host job's notes and failures to the merge's own alerts.
 */
#include "SM/Engine/Merge/MergeHostJob.h"

#include "SM/Engine/Merge/MergeReports.h"

void MergeHostJob::Note(const std::string& message) { MergeReports::Note(message); }

void MergeHostJob::Fail(const std::string& message) { MergeReports::ShowFailure(message); }
