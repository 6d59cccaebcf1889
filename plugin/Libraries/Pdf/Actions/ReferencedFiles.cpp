#include "Libraries/Pdf/Actions/ReferencedFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "Libraries/Corvale/Acrobat/KeptDocuments.h"
#include "host/core.h"
#include "host/files.h"

namespace actionresolver {

namespace {

void Fail(ActionVerdict& verdict, ActionFault fault)
{
    verdict.good = false;
    verdict.fault = fault;
}

// A file that does not start like a PDF, found before it is opened.
struct NotAPdf : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace

std::string DocumentFolder(const host::PDDoc& doc)
{
    const host::ASPathName path = host::documentPath(doc);
    return path.isNull() ? std::string() : path.folder().path();
}

std::string ReferencedPath(const host::PDFileSpec& spec, const host::PDDoc& doc, ActionPolicy::Paths paths)
{
    if (spec.isNull() || !host::fileSpecIsValid(spec))
        return {};
    const std::string text = host::fileSpecPathText(spec);
    if (text.empty())
        return {};
    if (paths == ActionPolicy::Paths::BesideDocument) {
        if (text.front() == '/')
            return text;
        const std::string folder = DocumentFolder(doc);
        return folder.empty() ? std::string() : folder + "/" + text;
    }
    const std::filesystem::path named(text);
    if (named.is_absolute())
        return text;
    const host::ASPathName own = host::documentPath(doc);
    if (own.isNull())
        return text;
    return (std::filesystem::path(own.folder().path()) / named).lexically_normal().string();
}

bool FileIsThere(const std::string& path, bool mustBeReadable)
{
    if (path.empty())
        return false;
    if (!mustBeReadable)
        return host::fileExists(host::ASPathName(path));
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

ReferencedDocument::ReferencedDocument(const host::PDAction& action, const host::PDDoc& doc, const ActionPolicy& policy,
                                       ActionVerdict& verdict)
{
    const host::PDFileSpec spec = host::actionFileSpec(action);
    const std::string path = ReferencedPath(spec, doc, policy.paths);
    if (path.empty()) {
        Fail(verdict, ActionFault::FileUnopenable);
        return;
    }
    if (!FileIsThere(path, policy.filesMustBeReadable)) {
        Fail(verdict, ActionFault::FileMissing);
        verdict.file = host::fileSpecPathText(spec);
        return;
    }
    const bool checkHeader = policy.checkPdfHeader;
    const bool lockedCounts = policy.lockedFilesCount;
    try {
        // Under a KeptDocuments scope this runs once a file, however many
        // actions name it (a failure is kept too): the header is read with
        // the document.
        mDoc = KeptDocuments::Open(path, [checkHeader, lockedCounts](const std::string& file) {
            if (checkHeader && !host::startsLikePdf(host::ASPathName(file)))
                throw NotAPdf(file);
            try {
                return host::openDocument(host::ASPathName(file));
            } catch (const host::HostError& error) {
                // Kept as no document: the file is there, it cannot be looked into.
                if (lockedCounts && error.code() == host::errors::PDDocPassword)
                    return host::PDDoc();
                throw;
            }
        });
        mOpened = !mDoc.isNull() || lockedCounts;
    } catch (const NotAPdf&) {
        Fail(verdict, ActionFault::FileNotPdf);
        verdict.file = host::fileSpecPathText(spec);
        return;
    } catch (const std::exception&) {
    }
    if (!mOpened) {
        Fail(verdict, ActionFault::FileUnopenable);
        verdict.file = host::fileSpecPathText(spec);
    }
}

ReferencedDocument::~ReferencedDocument()
{
    if (!mDoc.isNull())
        KeptDocuments::Release(mDoc);
}

} // namespace actionresolver
