/*
 * Default reports of a merge job, delegated to MergeReports. TellAboutFile and OpenInputOrTell go
 * through the virtual Tell, so an override receives their messages too.
 */
#include "SM/Engine/Merge/MergeProgress.h"

#include "SM/Engine/Merge/MergeReports.h"

void MergeProgress::Tell(const std::string& message) { MergeReports::Note(message); }

void MergeProgress::TellFailed(const std::string& details) { MergeReports::MergeFailed(details); }

std::string MergeProgress::TellAboutFile(const char* format, const std::string& path)
{
    const std::string message = MergeReports::AboutFile(format, path);
    Tell(message);
    return message;
}

host::PDDoc MergeProgress::OpenInputOrTell(const std::string& path, std::string* said)
{
    std::string why;
    host::PDDoc doc = MergeReports::OpenInput(path, why);
    // An empty reason means the open succeeded; otherwise the answer is the null document.
    if (!why.empty()) {
        Tell(why);
        if (said)
            *said = why;
    }
    return doc;
}
