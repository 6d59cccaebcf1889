/*
 * Holds the one open report in sOutput. HLXOpenLogFileAt creates a hidden temporary file beside
 * the target and writes the first line, the HLXLog writers append to it, and HLXCloseLogFile
 * either renames it into place or removes it. HLXAbandonLogFile removes it without placing it. The
 * writers do nothing while no file is open, and after the first failed write they skip the rest,
 * so that failure is the one reported.
 */
#include "Libraries/Reports/HLXLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "host/core.h"
#include "host/files.h"
#include "host/text_controls.h"

namespace {

struct Output {
    std::FILE* file = nullptr;
    std::filesystem::path temporary;
    // Where the output goes: the name given, or with mayReplace the file a
    // link there leads to.
    std::filesystem::path target;
    bool mayReplace = false;
    // The first write that failed, in words.
    std::string failure;
};

// The only output; a null file means none is open.
Output sOutput;


void Say(std::string* problem, const std::string& text)
{
    if (problem)
        *problem = text;
}

void RemoveTemporary(const Output& output)
{
    std::error_code error;
    std::filesystem::remove(output.temporary, error);
}

} // namespace

std::filesystem::path Numbered(const std::filesystem::path& path, int n)
{
    if (n <= 1)
        return path;
    std::filesystem::path numbered = path;
    // For "report.csv" and n = 3, the stem "report" and the extension ".csv" give "report 3.csv";
    // an n of 1 or less keeps the name.
    numbered.replace_filename(path.stem().string() + " " + std::to_string(n) + path.extension().string());
    return numbered;
}

bool SafeToWriteToLog() { return sOutput.file != nullptr; }

bool HLXOpenLogFileAt(const std::string& path, bool mayReplace, std::string* problem)
{
    // Any report still open is dropped, and its temporary file removed, before the new one starts.
    HLXAbandonLogFile();
    const host::OutputCheck check =
        host::checkOutput(path, mayReplace ? host::ExistingOutput::Replace : host::ExistingOutput::Keep);
    if (!check.refusal.empty()) {
        Say(problem, check.refusal);
        return false;
    }
    const std::filesystem::path target = std::filesystem::absolute(mayReplace ? check.target : path);
    // Runs side by side may write the same report at once: the name is
    // taken by creating the file, and a name another run holds is passed by.
    std::filesystem::path temporary = target;
    std::FILE* file = nullptr;
    for (int n = 1; !file && n <= kMostNumberedNames; ++n) {
        const std::string number = n == 1 ? std::string() : "." + std::to_string(n);
        // Tries ".report.csv.writing", then ".report.csv.2.writing" and so on; "x" makes fopen
        // fail with EEXIST when the name exists, and any other error stops the search.
        temporary.replace_filename("." + target.filename().string() + number + ".writing");
        file = std::fopen(temporary.c_str(), "wbx");
        if (!file && errno != EEXIST)
            break;
    }
    if (!file) {
        Say(problem, "cannot write in " + target.parent_path().string() + ": " + std::strerror(errno));
        return false;
    }
    // Stored only once the file exists, so a failed open leaves nothing open.
    sOutput = {file, temporary, target, mayReplace, {}};
    HLXLogStr(kCsvFirstLine);
    return true;
}

std::string HLXCloseLogFile(std::string* problem)
{
    if (!sOutput.file)
        return {};
    Output output = sOutput;
    // Cleared first, so writes stop and the output counts as closed whatever happens below.
    sOutput = {};
    const bool flushed = std::fflush(output.file) == 0;
    const std::string flushFailure = flushed ? std::string() : std::strerror(errno);
    const bool closed = std::fclose(output.file) == 0;
    const std::string closeFailure = closed ? std::string() : std::strerror(errno);
    // The earliest failure wins: a failed write, then the flush, then the close.
    std::string failure = !output.failure.empty() ? output.failure : !flushFailure.empty() ? flushFailure : closeFailure;
    if (!failure.empty()) {
        RemoveTemporary(output);
        Say(problem, "cannot write " + output.target.string() + ": " + failure);
        return {};
    }
    std::error_code error;
    if (output.mayReplace) {
        // With mayReplace, the rename overwrites the target.
        std::filesystem::rename(output.temporary, output.target, error);
        if (!error)
            return output.target.string();
        failure = error.message();
    } else {
        for (int n = 1; n <= kMostNumberedNames && failure.empty(); ++n) {
            const std::filesystem::path candidate = Numbered(output.target, n);
            try {
                // Tries the name without replacing; on false the next number is tried, and an
                // exception ends the loop with its message.
                if (host::renameWithoutReplacing(host::ASPathName(output.temporary.string()),
                                                 host::ASPathName(candidate.string())))
                    return candidate.string();
            } catch (const std::exception& refused) {
                failure = host::exceptionMessage(refused);
            }
        }
        if (failure.empty())
            failure = "every name up to \"" + Numbered(output.target, kMostNumberedNames).filename().string() + "\" is taken";
    }
    RemoveTemporary(output);
    Say(problem, "cannot put the report in place at " + output.target.string() + ": " + failure);
    return {};
}

void HLXAbandonLogFile()
{
    if (!sOutput.file)
        return;
    // The close result is ignored, since the file is removed anyway.
    std::fclose(sOutput.file);
    RemoveTemporary(sOutput);
    sOutput = {};
}

void HLXLogBuffer(const void* data, long length)
{
    // Nothing is written when no file is open, the length is zero or less, or a write has already
    // failed.
    if (!SafeToWriteToLog() || length <= 0 || !sOutput.failure.empty())
        return;
    if (std::fwrite(data, 1, static_cast<size_t>(length), sOutput.file) != static_cast<size_t>(length))
        sOutput.failure = std::strerror(errno);
}

void HLXLogString(std::string_view text) { HLXLogBuffer(text.data(), static_cast<long>(text.size())); }

void HLXLogStr(std::string_view text) { HLXLogString(text); }

std::string CsvField(std::string_view raw)
{
    const std::string text = host::quoteControls(raw);
    // Text with no comma or double quote is returned as quoteControls left it; a,"b" becomes
    // "a,""b""" with the surrounding quotes added.
    if (text.find_first_of(",\"") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted.push_back('"');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}
