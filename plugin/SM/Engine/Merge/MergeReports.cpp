#include "SM/Engine/Merge/MergeReports.h"

#include "Platform/CString.h"
#include "SM/Engine/Merge/MergeDocuments.h"
#include "SM/Engine/Merge/MergeMessages.h"
#include "SM/Engine/USMUtils.h"
#include "host/view_alerts.h"

namespace MergeReports {

void Note(const std::string& message) { host::alertNote(message); }

std::string NoteAboutFile(const char* format, const std::string& path)
{
    CString message;
    message.Format(format, path.c_str());
    Note(static_cast<const char*>(message));
    return static_cast<const char*>(message);
}

void MergeFailed(const std::string& details)
{
    host::AlertRequest request;
    request.message = MergeMessages::kMergeFailed;
    if (!details.empty())
        request.message += "\n\n" + details;
    request.icon = 2;
    request.beep = false;
    request.buttons = {MergeMessages::kMergeFailedButton};
    host::alert(std::move(request));
}

host::PDDoc OpenInputOrSay(const std::string& path, std::string* said)
{
    std::string message;
    const host::ASPathName pathName = host::pathFromText(path, host::PathSpecType::CString);
    const std::string notAFile = path.empty() ? std::string() : host::whyNotARegularFile(pathName);
    if (path.empty() || notAFile == "does not exist") {
        message = NoteAboutFile(MergeMessages::kFileDoesNotExist, path);
    } else if (!notAFile.empty()) {
        CString text;
        text.Format(MergeMessages::kNotAFile, path.c_str(), notAFile.c_str());
        message = static_cast<const char*>(text);
        Note(message);
    } else if (!USMUtils::IsPDFFile(pathName)) {
        message = MergeMessages::kCannotConvert;
        Note(message);
    } else {
        try {
            return MergeDocuments::OpenInput(pathName);
        } catch (const host::HostError& error) {
            const bool encrypted = error.code() == host::errors::PDDocPassword;
            message = NoteAboutFile(encrypted ? MergeMessages::kFileEncrypted : MergeMessages::kFileMalformed, path);
        }
    }
    if (said)
        *said = message;
    return {};
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty())
            text += '\n';
        text += line;
    }
    return text;
}

} // namespace MergeReports
