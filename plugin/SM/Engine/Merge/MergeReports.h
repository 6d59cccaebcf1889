// What a merge shows the user through the host's alerts, and opening an
// input with the message that says why it could not be opened.
#pragma once

#include <string>
#include <vector>

#include "host/pd.h"

namespace MergeReports {

// The host's note alert with one OK button.
void Note(const std::string& message);
// The same with the path put into a format holding one %s; answers the
// message shown.
std::string NoteAboutFile(const char* format, const std::string& path);
// The host's general alert "There was an error in merging the files." with
// its one button "Ok"; `details` (when given) follow after a blank line.
void MergeFailed(const std::string& details = {});

// Opens an input of a merge: a missing file, a file this host cannot
// convert into PDF and one that cannot be opened are each said in a note
// naming the file, and answer the null document; `said` (when given)
// receives the message.
host::PDDoc OpenInputOrSay(const std::string& path, std::string* said = nullptr);

// Lines joined by line feeds.
std::string JoinLines(const std::vector<std::string>& lines);

} // namespace MergeReports
