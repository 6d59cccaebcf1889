/*
 * Writes one process-wide report file. The file is created exclusively under a hidden temporary
 * name beside the target, and on close it is renamed into place: over the target when replacing is
 * allowed, otherwise under the first free numbered name. Abandoning closes and deletes the
 * temporary file. Writes made while nothing is open go nowhere. Opening again first abandons any
 * output still open, so the calls run in the order open, write, then close or abandon.
 */
#include "Vezavi/HLXLib/HLXLog.h"

#include <QFileDialog>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "host/files.h"

namespace {

// State of the open output; `file` is null whenever nothing is open, and both paths are absolute.
struct Output {
    std::FILE* file = nullptr;
    std::filesystem::path temporary;
    std::filesystem::path target;
    bool mayReplace = false;
};

// The single shared output that every function here reads or resets.
Output sOutput;

// "report.csv", "report 2.csv", "report 3.csv" ...
std::filesystem::path Numbered(const std::filesystem::path& path, int n)
{
    // Numbers 1 and below give the path unchanged; Numbered("report.csv", 3) gives "report 3.csv".
    if (n <= 1)
        return path;
    std::filesystem::path numbered = path;
    numbered.replace_filename(path.stem().string() + " " + std::to_string(n) + path.extension().string());
    return numbered;
}

} // namespace

bool SafeToWriteToLog() { return sOutput.file != nullptr; }

bool HLXOpenLogFileAt(const std::string& path, bool mayReplace)
{
    // Drops any output still open so that its temporary file is removed before a new one is
    // claimed.
    HLXAbandonLogFile();
    if (path.empty())
        return false;
    // Made absolute so that the rename at close lands in this folder even if the working folder
    // changes meanwhile.
    std::filesystem::path target = std::filesystem::absolute(path);
    // Runs side by side may write the same report at once: the name is
    // taken by creating the file, and a name another run holds is passed by.
    std::filesystem::path temporary = target;
    std::FILE* file = nullptr;
    for (int n = 1; !file && n <= kMostNumberedNames; ++n) {
        // For /d/report.csv the names tried are /d/.report.csv.writing, then
        // /d/.report.csv.2.writing, /d/.report.csv.3.writing and so on.
        const std::string number = n == 1 ? std::string() : "." + std::to_string(n);
        temporary.replace_filename("." + target.filename().string() + number + ".writing");
        // The "x" mode makes fopen fail with EEXIST when the name already exists, so creating the
        // file is what claims the name.
        file = std::fopen(temporary.c_str(), "wbx");
        // Any other failure, such as a missing folder or a denied permission, ends the attempt at
        // once instead of trying further numbers.
        if (!file && errno != EEXIST)
            return false;
    }
    if (!file)
        return false;
    sOutput = {file, temporary, target, mayReplace};
    // Written straight after opening, so every report starts with this line.
    HLXLogStr(kCsvFirstLine);
    return true;
}

bool HLXOpenLogFile()
{
    HLXAbandonLogFile();
    // An empty string means the dialog was cancelled.
    const QString chosen = QFileDialog::getSaveFileName(nullptr, QString(), QString::fromUtf8(kCsvInitialName));
    if (chosen.isEmpty())
        return false;
    // The dialog has asked before the user chose an existing file.
    return HLXOpenLogFileAt(chosen.toStdString(), true);
}

std::string HLXCloseLogFile()
{
    if (!sOutput.file)
        return {};
    Output output = sOutput;
    // Cleared before closing, so writes made from here on go nowhere and a failed close leaves no
    // stale handle behind.
    sOutput = {};
    // fclose flushes what is buffered; a failure there means the content may be incomplete, so the
    // temporary file is deleted.
    const bool written = std::fclose(output.file) == 0;
    std::error_code error;
    if (!written) {
        std::filesystem::remove(output.temporary, error);
        return {};
    }
    if (output.mayReplace) {
        std::filesystem::rename(output.temporary, output.target, error);
        if (!error)
            return output.target.string();
    } else {
        // Tries the target, then "report 2.csv", "report 3.csv" and so on; a false answer moves on
        // to the next number, and a thrown exception ends the search.
        for (int n = 1; n <= kMostNumberedNames; ++n) {
            const std::filesystem::path candidate = Numbered(output.target, n);
            try {
                if (host::renameWithoutReplacing(host::ASPathName(output.temporary.string()),
                                                 host::ASPathName(candidate.string())))
                    return candidate.string();
            } catch (const std::exception&) {
                break;
            }
        }
    }
    // Reached when no rename succeeded: the temporary file is deleted and an empty path is
    // returned.
    std::filesystem::remove(output.temporary, error);
    return {};
}

void HLXAbandonLogFile()
{
    if (!sOutput.file)
        return;
    // The close result is ignored because the file is deleted anyway.
    std::fclose(sOutput.file);
    std::error_code error;
    std::filesystem::remove(sOutput.temporary, error);
    sOutput = {};
}

void HLXLogBuffer(const void* data, long length)
{
    // A negative or zero length is ignored, just like a write made while no file is open.
    if (SafeToWriteToLog() && length > 0)
        std::fwrite(data, 1, static_cast<size_t>(length), sOutput.file);
}

void HLXLogString(std::string_view text) { HLXLogBuffer(text.data(), static_cast<long>(text.size())); }

void HLXLogStr(std::string_view text) { HLXLogString(text); }

std::string CsvField(std::string_view text)
{
    // For example a,b becomes "a,b" and say "hi" becomes "say ""hi""", while abc comes back
    // unchanged.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted.push_back('"');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}
