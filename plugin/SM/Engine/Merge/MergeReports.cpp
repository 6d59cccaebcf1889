/*
 * Builds and shows the merge's user messages. Paths and host texts go through host::quoteControls
 * before they are placed in formats. OpenInput turns each reason an input cannot be opened into
 * one sentence, which the Note variants show through the host's note alert or a run::Job. The
 * other helpers assemble refused-file lists, link counts and per-input notes into multi-line text.
 */
#include "SM/Engine/Merge/MergeReports.h"

#include <algorithm>

#include "Libraries/Corvale/Run/Job.h"
#include "Platform/CString.h"
#include "SM/Engine/Merge/MergeDocuments.h"
#include "SM/Engine/Merge/MergeMessages.h"
#include "SM/Engine/USMUtils.h"
#include "host/layers.h"
#include "host/outline_depth.h"
#include "host/text_controls.h"
#include "host/view_alerts.h"

namespace MergeReports {

void Note(const std::string& message) { host::alertNote(message); }

std::string AboutFile(const char* format, const std::string& path)
{
    CString message;
    // The format is given a single string argument, so it must hold exactly one %s.
    message.Format(format, host::quoteControls(path).c_str());
    return static_cast<const char*>(message);
}

std::string NoteAboutFile(const char* format, const std::string& path)
{
    const std::string message = AboutFile(format, path);
    Note(message);
    return message;
}

std::string FailureText(const std::string& details)
{
    std::string message = MergeMessages::kMergeFailed;
    // Details follow a blank line; without details, only the fixed sentence is shown.
    if (!details.empty())
        message += "\n\n" + details;
    return message;
}

void MergeFailed(const std::string& details) { ShowFailure(FailureText(details)); }

void ShowFailure(const std::string& message)
{
    host::AlertRequest request;
    request.message = message;
    request.icon = 2;
    request.beep = false;
    request.buttons = {MergeMessages::kMergeFailedButton};
    host::alert(std::move(request));
}

host::PDDoc OpenInput(const std::string& path, std::string& why)
{
    const host::ASPathName pathName = host::pathFromText(path, host::PathSpecType::CString);
    // Only an empty answer reaches the PDF check and the open. The exact text "does not exist" is
    // told as a missing file, and any other answer as not a file.
    const std::string notAFile = path.empty() ? std::string() : host::whyNotARegularFile(pathName);
    if (path.empty() || notAFile == "does not exist") {
        why = AboutFile(MergeMessages::kFileDoesNotExist, path);
    } else if (!notAFile.empty()) {
        CString text;
        text.Format(MergeMessages::kNotAFile, host::quoteControls(path).c_str(), notAFile.c_str());
        why = static_cast<const char*>(text);
    } else if (!USMUtils::IsPDFFile(pathName)) {
        why = MergeMessages::kCannotConvert;
    } else {
        try {
            return MergeDocuments::OpenInput(pathName);
        } catch (const host::HostError& error) {
            // A file read while memory ran out is no fault of the file.
            const bool encrypted = error.code() == host::errors::PDDocPassword;
            why = host::isOutOfMemory(error) ? host::exceptionMessage(error)
                  : AboutFile(encrypted ? MergeMessages::kFileEncrypted : MergeMessages::kFileMalformed, path);
        }
    }
    return {};
}

std::string NoteAboutFile(run::Job& job, const char* format, const std::string& path)
{
    const std::string message = AboutFile(format, path);
    job.Note(message);
    return message;
}

std::string NoteNotRead(run::Job& job, const host::HostError& error, const std::string& path)
{
    // The same split as OpenInput: out of memory shows the host's message, and any other error
    // calls the file malformed.
    if (!host::isOutOfMemory(error))
        return NoteAboutFile(job, MergeMessages::kFileMalformed, path);
    const std::string message = host::exceptionMessage(error);
    job.Note(message);
    return message;
}

host::PDDoc OpenInputOrNote(run::Job& job, const std::string& path, std::string* said)
{
    std::string why;
    host::PDDoc doc = OpenInput(path, why);
    if (!why.empty()) {
        job.Note(why);
        if (said)
            *said = why;
    }
    return doc;
}

std::string RefusedFilesHeadline(const std::vector<RefusedFile>& files)
{
    const auto any = [&](bool security) {
        // An empty why marks a security refusal; any(true) looks for those, any(false) for the
        // rest.
        return std::any_of(files.begin(), files.end(), [&](const RefusedFile& file) { return file.why.empty() == security; });
    };
    std::string headline;
    if (any(true))
        headline = MergeMessages::kEncryptedFiles;
    if (any(false))
        headline += (headline.empty() ? "" : " ") + std::string(MergeMessages::kUnreadableFiles);
    return headline;
}

std::string RefusedFileLine(const RefusedFile& file)
{
    const std::string path = host::quoteControls(file.path);
    return file.why.empty() ? path : path + ": " + host::quoteControls(file.why);
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        // Lines are joined by single newlines, with none at the end.
        if (!text.empty())
            text += '\n';
        text += line;
    }
    return text;
}

std::string LinksLeftOut(int count)
{
    // Zero or a negative count answers empty, which WithLinksLeftOut takes as nothing to add. A
    // count of 1 takes the singular sentence, and 3 gives "3 links led to pages…".
    if (count <= 0)
        return {};
    if (count == 1)
        return MergeMessages::kOneLinkLeftOut;
    CString line;
    line.Format(MergeMessages::kLinksLeftOut, count);
    return static_cast<const char*>(line);
}

std::string WithLinksLeftOut(const std::string& message, int count)
{
    const std::string line = LinksLeftOut(count);
    return line.empty() ? message : JoinLines({message, line});
}

void NoteInput(std::vector<std::string>& notes, const host::PDDoc& input, const std::string& path)
{
    const auto note = [&](const std::string& sentence) {
        // Identical sentences are kept once, for example when the same input is noted twice.
        if (std::find(notes.begin(), notes.end(), sentence) == notes.end())
            notes.push_back(sentence);
    };
    if (host::outlineDeeperThanWalks(input))
        note(host::outlineDeeperThanWalksNote("carried into the merged PDF",
                                              "The outline of " + host::quoteControls(path)));
    if (host::layersDamaged(input))
        note(host::layersNotKeptNote(host::quoteControls(path)));
}

std::string WithInputNotes(const std::string& message, const std::vector<std::string>& notes)
{
    // The message comes first, then each note on its own line.
    std::vector<std::string> lines{message};
    lines.insert(lines.end(), notes.begin(), notes.end());
    return JoinLines(lines);
}

} // namespace MergeReports
