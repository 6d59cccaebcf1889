// What a merge shows the user through the host's alerts, and opening an
// input with the message that says why it could not be opened. A merge
// engine says these through its job (MergeProgress), whose defaults come
// here.
#pragma once

#include <string>
#include <vector>

#include "host/pd.h"

namespace MergeReports {

// The host's note alert with one OK button.
void Note(const std::string& message);
// The message of a format holding one %s with the path put in.
std::string AboutFile(const char* format, const std::string& path);
// Note() of that message; answers it.
std::string NoteAboutFile(const char* format, const std::string& path);
// The host's general alert "There was an error in merging the files." with
// its one button "Ok"; `details` (when given) follow after a blank line.
void MergeFailed(const std::string& details = {});

// Opens an input of a merge: a missing file, a file this host cannot
// convert into PDF and one that cannot be opened answer the null document
// with `why` set to the message that names the file.
host::PDDoc OpenInput(const std::string& path, std::string& why);

// Lines joined by line feeds.
std::string JoinLines(const std::vector<std::string>& lines);

} // namespace MergeReports
