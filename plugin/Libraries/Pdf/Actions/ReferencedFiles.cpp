/*
 * Turns the file specification of an action into a path, checks that a file is there, and for a
 * PDF reads its page count, leading named destinations and thread facts into a Record. The
 * ReferencedDocument constructor resolves the path, tests the file, then takes a shared Record
 * from KeptDocuments, calling ReadRecord only when none is kept under its key. It writes each
 * fault it finds into the verdict and sets mOpened. The accessors read that shared Record, and
 * Known turns a part that could not be read into an exception at the moment it is asked for.
 */
#include "Libraries/Pdf/Actions/ReferencedFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <unordered_set>

#include "Libraries/Corvale/Acrobat/KeptDocuments.h"
#include "host/core.h"
#include "host/files.h"
#include "host/named_dests.h"

namespace actionresolver {

namespace {

// Each call overwrites the fault, so only the last fault set stays in the verdict.
void Fail(ActionVerdict& verdict, ActionFault fault)
{
    verdict.good = false;
    verdict.fault = fault;
}

} // namespace

std::string DocumentFolder(const host::PDDoc& doc)
{
    const host::ASPathName path = host::documentPath(doc);
    // A document with no path gives an empty folder, which ReferencedPath in BesideDocument mode
    // turns into no file at all.
    return path.isNull() ? std::string() : path.folder().path();
}

std::string ReferencedPath(const host::PDFileSpec& spec, const host::PDDoc& doc, ActionPolicy::Paths paths)
{
    // An absent or invalid specification, or an empty path text, names no file; the empty result
    // makes the constructor report FileUnopenable.
    if (spec.isNull() || !host::fileSpecIsValid(spec))
        return {};
    const std::string text = host::fileSpecPathText(spec);
    if (text.empty())
        return {};
    // In BesideDocument mode, a text that starts with '/' stands as written, and any other text is
    // joined to the folder without normalising: the folder /docs and the text ../a.pdf give
    // /docs/../a.pdf.
    if (paths == ActionPolicy::Paths::BesideDocument) {
        if (text.front() == '/')
            return text;
        const std::string folder = DocumentFolder(doc);
        return folder.empty() ? std::string() : folder + "/" + text;
    }
    // Otherwise std::filesystem decides what is absolute, and a relative name is normalised
    // lexically against the folder: /docs and ../a.pdf give /a.pdf. With no document path, the
    // text comes back relative, as written.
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
    // Without the readability demand, the host's existence test decides. With it, stat must
    // succeed on a regular file, so a directory fails, and access must grant read permission.
    if (!mustBeReadable)
        return host::fileExists(host::ASPathName(path));
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

struct ReferencedDocument::Record {
    enum class Opening { Opened, NotPdf, Locked, Failed };
    // Failed is the default, so a record that an exception leaves untouched reads as Failed.
    Opening opening = Opening::Failed;
    // Each unset when it could not be read.
    std::optional<int> pages;
    std::optional<std::unordered_set<std::string>> names;
    std::optional<std::vector<ThreadFacts>> threads;
};

namespace {

using Record = ReferencedDocument::Record;

// The named destinations of the document that lead somewhere: every name
// the document holds, as a lookup answers it.
std::unordered_set<std::string> NamesThatLead(const host::PDDoc& doc)
{
    std::unordered_set<std::string> names;
    // A name listed twice is looked up only once. A name whose lookup gives a null object is left
    // out, so hasNamedDestination answers false for it.
    for (const host::NamedDestination& named : host::namedDestinations(doc))
        if (!names.count(named.name) && !host::lookupNamedDestination(doc, named.name).isNull())
            names.insert(named.name);
    return names;
}

template <typename T, typename Read>
std::optional<T> Quietly(Read read)
{
    try {
        // Any std::exception becomes an unset part, so one unreadable part does not cost the
        // others.
        return read();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Opens the file once, takes what the checks can ask of it and closes it.
Record ReadRecord(const std::string& path, bool checkHeader)
{
    Record record;
    // The header test runs only when the policy asks for it, and a file that fails it is never
    // opened.
    if (checkHeader && !host::startsLikePdf(host::ASPathName(path))) {
        record.opening = Record::Opening::NotPdf;
        return record;
    }
    host::PDDoc doc;
    try {
        doc = host::openDocument(host::ASPathName(path));
    } catch (const host::HostError& error) {
        // A password error makes the record Locked. Any other host error, or any other exception
        // caught below, leaves it Failed with no parts read.
        record.opening = error.code() == host::errors::PDDocPassword ? Record::Opening::Locked : Record::Opening::Failed;
        return record;
    } catch (const std::exception&) {
        return record;
    }
    record.opening = Record::Opening::Opened;
    record.pages = Quietly<int>([&] { return host::pageCount(doc); });
    record.names = Quietly<std::unordered_set<std::string>>([&] { return NamesThatLead(doc); });
    record.threads = Quietly<std::vector<ThreadFacts>>([&] { return ThreadsOf(doc); });
    // A failure to close is ignored, because everything has already been read into the record.
    try {
        host::closeDocument(doc);
    } catch (const std::exception&) {
    }
    return record;
}

template <typename T>
const T& Known(const std::optional<T>& value)
{
    // An unset part, whose read threw in ReadRecord, throws here, when a check asks for it rather
    // than when the file was read.
    if (!value)
        throw std::runtime_error("the file named could not be read");
    return *value;
}

} // namespace

ReferencedDocument::ReferencedDocument(const host::PDAction& action, const host::PDDoc& doc, const ActionPolicy& policy,
                                       ActionVerdict& verdict)
{
    // Faults come in this order: no usable path (FileUnopenable, with no file named), no file
    // there (FileMissing), then whatever the record says.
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
    // Under a KeptDocuments scope the file is read once, however many
    // actions name it; a failure is kept too. The header check is part of
    // what was read, so a policy with it has records of its own.
    const bool checkHeader = policy.checkPdfHeader;
    // With the header check on, the path /docs/a.pdf is kept under the key "referenced, header
    // checked:/docs/a.pdf". Without it, the key is "referenced:/docs/a.pdf".
    mRecord = KeptDocuments::Take<Record>((checkHeader ? "referenced, header checked:" : "referenced:") + path,
                                          [&] { return ReadRecord(path, checkHeader); });
    // Opened returns at once. Locked counts as opened only under policy.lockedFilesCount, and
    // otherwise it falls through to FileUnopenable below, as Failed does. NotPdf returns with its
    // own fault.
    switch (mRecord->opening) {
    case Record::Opening::Opened:
        mOpened = true;
        return;
    case Record::Opening::Locked:
        mOpened = policy.lockedFilesCount;
        break;
    case Record::Opening::NotPdf:
        Fail(verdict, ActionFault::FileNotPdf);
        verdict.file = host::fileSpecPathText(spec);
        return;
    case Record::Opening::Failed:
        break;
    }
    if (!mOpened) {
        Fail(verdict, ActionFault::FileUnopenable);
        verdict.file = host::fileSpecPathText(spec);
    }
}

ReferencedDocument::~ReferencedDocument() = default;

// Locked also requires mOpened: a locked file that the policy does not count shows up through
// opened() instead.
bool ReferencedDocument::locked() const { return mOpened && mRecord->opening == Record::Opening::Locked; }

// A Locked or Failed record holds no parts, so these accessors throw for it.
int ReferencedDocument::pageCount() const { return Known(mRecord->pages); }

bool ReferencedDocument::hasNamedDestination(const std::string& name) const
{
    return Known(mRecord->names).count(name) > 0;
}

const std::vector<ThreadFacts>& ReferencedDocument::threads() const { return Known(mRecord->threads); }

} // namespace actionresolver
