// What a merge shows the user through the host's alerts, and opening an
// input with the message that says why it could not be opened. A merge
// says what went wrong through its job (run::Job): a note, or the failure
// whose text FailureText makes; the jobs of the window and of the batch
// show them with the alerts here.
#pragma once

#include <string>
#include <vector>

#include "host/pd.h"

namespace run {
class Job;
}

namespace MergeReports {

// The host's note alert with one OK button.
void Note(const std::string& message);
// The message of a format holding one %s with the path put in, its control
// characters written out (host::quoteControls).
std::string AboutFile(const char* format, const std::string& path);
// Note() of that message; answers it.
std::string NoteAboutFile(const char* format, const std::string& path);
// "There was an error in merging the files.", with `details` (when given)
// after a blank line: what a merge that made nothing tells its job's Fail.
std::string FailureText(const std::string& details = {});
// The host's general alert with `message` (a FailureText) and its one
// button "Ok".
void ShowFailure(const std::string& message);
// The host's general alert of FailureText(details).
void MergeFailed(const std::string& details = {});

// Opens an input of a merge: a missing file, a file this host cannot
// convert into PDF and one that cannot be opened answer the null document
// with `why` set to the message that names the file.
host::PDDoc OpenInput(const std::string& path, std::string& why);

// The job's note of that message; answers it.
std::string NoteAboutFile(run::Job& job, const char* format, const std::string& path);
// Why an input that opened could not be read (its pages counted or
// listed): memory that ran out as such, else the file is malformed; the
// job's note of it; answers it.
std::string NoteNotRead(run::Job& job, const host::HostError& error, const std::string& path);
// Opens an input (OpenInput); why it could not be opened is the job's note,
// and `said` (when given) receives it.
host::PDDoc OpenInputOrNote(run::Job& job, const std::string& path, std::string* said = nullptr);

// A file the merge list refused (CMergeFile::Initialize), and why: empty
// for its security, else what the host said of it.
struct RefusedFile {
    std::string path;
    std::string why;
};
// What is said first of refused files: the encrypted-file sentence when one
// was refused for its security, the unreadable-file sentence when one could
// not be read, both when both were.
std::string RefusedFilesHeadline(const std::vector<RefusedFile>& files);
// A refused file's line: its path, and why when it is not its security,
// their control characters written out (host::quoteControls).
std::string RefusedFileLine(const RefusedFile& file);

// Lines joined by line feeds.
std::string JoinLines(const std::vector<std::string>& lines);

// The line that says how many links were left out as leading to pages not
// merged; empty for none.
std::string LinksLeftOut(int count);
// `message` with that line after it, when there is one.
std::string WithLinksLeftOut(const std::string& message, int count);

// Adds to `notes` (each once) what the merge says of its open `input` read
// from `path`: that its outline goes deeper than the levels a merge carries
// into the merged PDF, that its layers are damaged and were not kept.
void NoteInput(std::vector<std::string>& notes, const host::PDDoc& input, const std::string& path);
// `message` with those notes after it, a line each.
std::string WithInputNotes(const std::string& message, const std::vector<std::string>& notes);

} // namespace MergeReports
