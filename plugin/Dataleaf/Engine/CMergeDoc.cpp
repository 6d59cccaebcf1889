/*
 * Builds the output of a merge: each record's filled temporary form is appended to an output
 * document. That document is then finished with highlighting, read-only flags, flattening and
 * script functions, and saved under the first free numbered name. A streamed merge instead adds
 * each finished record's pages to one page-file writer and places that file at the end. Every path
 * written is remembered for RemoveSavedFiles. Host save errors become plugin errors that name the
 * file, the folder and the system's reason, while memory that ran out is rethrown as it is.
 */
#include "CMergeDoc.h"

#include <QFile>
#include <QString>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <numeric>

#include "CDPProSettings.h"
#include "CFieldsArray.h"
#include "Services/OutputNames.h"
#include "host/core.h"
#include "host/files.h"
#include "host/forms.h"
#include "host/page_files.h"

CMergeDoc::CMergeDoc(const CDPProSettings& settings, host::PDDoc templ, host::PDDoc tempForm)
    : mSettings(settings), mHighlight(HighlightOptions::From(settings)), mTemplate(std::move(templ)),
      mTempForm(std::move(tempForm))
{
}

CMergeDoc::~CMergeDoc()
{
    // Only an output still open is closed here, since a successful save closes and clears it;
    // errors are swallowed because a destructor must not throw.
    if (!mOutput.isNull() && host::isDocumentOpen(mOutput)) {
        try {
            host::closeDocument(mOutput);
        } catch (...) {
        }
    }
}

void CMergeDoc::PreMerge(int copies)
{
    mCopies = copies;
    mOutput = host::createDocument();
}

void CMergeDoc::FinishRecord()
{
    // A single copy goes in with its names as they are; otherwise the fields get unique names
    // before insertion, and the names are restored afterwards, on failure too, so the temporary
    // form keeps its own names.
    if (mCopies == 1) {
        host::insertPages(mOutput, host::AfterLastPage, mTempForm, 0, host::AllPages, host::insertflags::All);
        return;
    }
    mRenamer.MakeUnique(mTempForm);
    try {
        host::insertPages(mOutput, host::AfterLastPage, mTempForm, 0, host::AllPages, host::insertflags::All);
    } catch (...) {
        mRenamer.Restore(mTempForm);
        throw;
    }
    mRenamer.Restore(mTempForm);
}

void CMergeDoc::Highlight()
{
    if (!mHighlight.on)
        return;
    // The output is listed afresh, since its field names are those of the inserted pages, not of
    // the template.
    CFieldsArray fields(mOutput);
    fields.FillArray();
    for (int i = 0; i < fields.GetCount(); ++i) {
        const std::string& name = fields.FetchItemAt(i)->name;
        const host::PDField field = host::fieldByName(mOutput, name);
        if (field.isNull())
            continue;
        const bool hasValue = !host::fieldValue(field).isNull();
        // With blankFields, only fields without a value are marked, with empty text; otherwise
        // only fields with a value are marked, with their text.
        if (mHighlight.blankFields && !hasValue)
            UFieldUtils::HighlightField(mHighlight, mTemplate, mOutput, name, field, std::string());
        else if (!mHighlight.blankFields && hasValue)
            UFieldUtils::HighlightField(mHighlight, mTemplate, mOutput, name, field, host::fieldValueText(field));
    }
}

std::string CMergeDoc::OutputPath(const std::string& name) const
{
    // The last %s is replaced only for separate files: "/out/%s.pdf" with name Smith gives
    // "/out/Smith.pdf"; a single file uses the spec unchanged.
    std::string path = mSettings.GetSaveToFileSpec();
    if (mSettings.GetCreateSeparateFiles()) {
        const size_t mark = path.rfind("%s");
        if (mark != std::string::npos)
            path.replace(mark, 2, name);
    }
    return path;
}

namespace {

// What the host's save error says after the path it names, or all of it.
std::string SaveReason(const std::string& error, const std::string& path)
{
    // An error "... (/out/a.pdf: Disk full)" with path /out/a.pdf gives "Disk full", dropping the
    // closing parenthesis; an error that does not name the path is kept whole.
    const size_t at = error.find(path + ": ");
    if (at == std::string::npos)
        return error;
    std::string reason = error.substr(at + path.size() + 2);
    if (!reason.empty() && reason.back() == ')')
        reason.pop_back();
    return reason;
}

bool Says(const std::string& reason, int code)
{
    return reason == std::strerror(code);
}

// Memory that ran out is no fault of the file: it goes on as it is.
void RethrowOutOfMemory(const host::HostError& error)
{
    // Called only inside catch handlers, so the bare throw rethrows the host error being handled,
    // unchanged.
    if (error.code() == host::errors::OutOfMemory)
        throw;
}

} // namespace

host::PluginError CMergeDoc::SaveFailure(const std::string& path, const std::string& error) const
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const std::string file = path.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::string reason = SaveReason(error, path);
    // Names a person typed can be typed again; names made from the data
    // cannot, and limits of size or space are not the name's fault.
    const bool nameFromData = mSettings.GetFilenameSettings();
    std::string message = "The document cannot be saved as " + outputname::Quoted(file) + " in " +
                          outputname::Quoted(folder) + ": " + outputname::Abridged(reason) + ".";
    // The first matching reason decides the advice; for an invalid name a person typed, the
    // request to choose another name goes before the message.
    if (Says(reason, ENAMETOOLONG))
        message += " The folder's path and the name together are longer than the system allows: choose an output "
                   "folder with a shorter path.";
    else if (Says(reason, EFBIG))
        message += " The document is larger than one file may be on the output folder's disk, or for this account.";
    else if (Says(reason, ENOSPC) || Says(reason, EDQUOT))
        message += " The output folder's disk, or this account's share of it, is full.";
    else if (Says(reason, EACCES) || Says(reason, EPERM) || Says(reason, EROFS))
        message += " The output folder cannot be written to.";
    else if ((Says(reason, EINVAL) || Says(reason, EILSEQ)) && !nameFromData)
        message = "Merged document cannot be saved using the defined name. Please try different name. " + message;
    else if (Says(reason, EINVAL) || Says(reason, EILSEQ))
        message += " The output folder's disk does not take a character of the name the data gives.";
    // Full disk or quota, an oversized file and I/O errors carry kSaveFailedOnTheSystem, and every
    // other reason carries 1; EIO adds no advice but still counts here.
    const bool systemTookNoMore =
        Says(reason, ENOSPC) || Says(reason, EDQUOT) || Says(reason, EFBIG) || Says(reason, EIO);
    return host::PluginError(systemTookNoMore ? kSaveFailedOnTheSystem : 1, message);
}

void CMergeDoc::Finish()
{
    Highlight();
    if (mSettings.GetReadOnly()) {
        for (const host::PDField& field : host::formFields(mOutput, true))
            host::setFieldFlags(field, host::fieldflags::ReadOnly, host::fieldflags::ReadOnly);
    }
    const int pages = host::pageCount(mOutput);
    // An empty document is not flattened, as its page range would run from 0 to -1.
    if (mSettings.GetFlattenPages() && pages > 0)
        host::flattenPages(mOutput, 0, pages - 1);
    // Fields that stay fillable keep their rewritten scripts: the functions
    // those call go along.
    FieldScripts::AddScriptFunctions(mOutput);
}

std::string CMergeDoc::Candidate(const std::string& path, int attempt, bool& shortened) const
{
    // The name is cut, by whole characters, to what the file system takes,
    // with room for the number that makes it free.
    const size_t slash = path.rfind('/') + 1;
    // Without a slash, npos + 1 wraps to 0 and the folder is empty.
    const std::string folder = path.substr(0, slash);
    const std::string file = path.substr(slash);
    // The last four characters are taken as the extension: "/out/Letter.pdf" at attempt 3 gives
    // stem "Letter" and tail "_3.pdf". A name under four characters is all stem, with the number
    // after it, and attempt 1 adds no number.
    const size_t extensionAt = file.size() >= 4 ? file.size() - 4 : file.size();
    const std::string number = attempt == 1 ? std::string() : "_" + std::to_string(attempt);
    return outputname::FittedInFolder(folder, file.substr(0, extensionAt), number + file.substr(extensionAt),
                                      &shortened);
}

namespace {

// One bound serves saved and streamed names alike, and it is quoted in the error that reports them
// all taken.
constexpr int kNamesTried = 10000;

std::string EveryNameTaken(const std::string& path)
{
    const size_t slash = path.rfind('/') + 1;
    return "The document cannot be saved as " + outputname::Quoted(path.substr(slash)) +
           ": that name and every name from it with a number up to " + std::to_string(kNamesTried) +
           " are taken in " + outputname::Quoted(path.substr(0, slash)) + ".";
}

} // namespace

std::string CMergeDoc::PostMerge(const std::string& name)
{
    // A streamed merge whose writer has begun places that file instead of saving mOutput.
    if (mStreamed && mWriter)
        return PlaceStreamedFile();
    Finish();
    const std::string path = OutputPath(name);
    mShortened = false;
    // Each attempt tries the next numbered name, and a save answering false moves on. A host error
    // ends the loop as a save failure, except for memory that ran out, which is rethrown as
    // itself.
    for (int attempt = 1; attempt <= kNamesTried; ++attempt) {
        bool shortened = false;
        const std::string candidate = Candidate(path, attempt, shortened);
        bool saved = false;
        try {
            saved = host::saveDocumentAsNewFile(mOutput, host::ASPathName(candidate),
                                                host::saveflags::Full | host::saveflags::BinaryOK |
                                                    host::saveflags::RemoveUnreferenced);
        } catch (const host::HostError& error) {
            RethrowOutOfMemory(error);
            throw SaveFailure(candidate, error.what());
        }
        if (saved) {
            // The shortening flag is that of the name actually used; the path is kept for
            // RemoveSavedFiles, and clearing mOutput stops the destructor from closing it again.
            mShortened = shortened;
            mSaved.push_back(candidate);
            host::closeDocument(mOutput);
            mOutput = host::PDDoc();
            return candidate;
        }
    }
    throw host::PluginError(1, EveryNameTaken(path));
}

void CMergeDoc::StreamRecords()
{
    mStreamed = true;
}

void CMergeDoc::WriteRecord()
{
    Finish();
    if (!mWriter) {
        // The file's name is chosen when it is begun: the first that no
        // entry has, as a save would choose it.
        const std::string path = OutputPath(std::string());
        // The first candidate with nothing at its path is chosen, where symlink_status makes even
        // a dangling link count as taken; its attempt number is kept so that placing the file can
        // go on from it.
        for (int attempt = 1; attempt <= kNamesTried && mWriterPath.empty(); ++attempt) {
            bool shortened = false;
            const std::string candidate = Candidate(path, attempt, shortened);
            std::error_code error;
            if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, error))) {
                mWriterPath = candidate;
                mWriterAttempt = attempt;
                mWriterShortened = shortened;
            }
        }
        if (mWriterPath.empty())
            throw host::PluginError(1, EveryNameTaken(path));
        try {
            mWriter = std::make_unique<host::PageFileWriter>(host::ASPathName(mWriterPath));
        } catch (const host::HostError& error) {
            RethrowOutOfMemory(error);
            throw SaveFailure(mWriterPath, error.what());
        }
    }
    std::vector<int> pages(static_cast<size_t>(host::pageCount(mOutput)));
    std::iota(pages.begin(), pages.end(), 0);
    host::PageFileWriter::SourceOptions options;
    options.formFields = !mSettings.GetFlattenPages();
    // The functions the fields' scripts call, once.
    options.documentScripts = true;
    // Every record's copy of the form reaches the same fonts, images and
    // form XObjects: the file holds them once.
    options.shareParts = true;
    host::PageFileResult written = host::PageFileResult::NotDirect;
    try {
        written = mWriter->addPages(mOutput, pages, options);
    } catch (const host::HostError& error) {
        RethrowOutOfMemory(error);
        throw SaveFailure(mWriterPath, error.what());
    }
    // Any answer but Written means the pages could not be written directly; the message blames
    // article threads when fields are kept, or fields left after flattening.
    if (written != host::PageFileResult::Written)
        throw host::PluginError(1, std::string("The pages of a record ") +
                                       (options.formFields ? "hold article threads"
                                                           : "still hold form fields after flattening") +
                                       ": the document cannot be written record by record.");
    host::closeDocument(mOutput);
    mOutput = host::PDDoc();
}

std::string CMergeDoc::PlaceStreamedFile()
{
    // A file of the name made while the merge ran (a run beside it): the
    // next free name, as a save takes it.
    const std::string path = OutputPath(std::string());
    // Each call ignores its argument and moves to the number after the last one tried, updating
    // mWriterPath and mWriterShortened. After attempt 1 (All.pdf) it answers All_2.pdf, and once
    // past 10000 it answers an empty name.
    const auto next = [&](int) {
        if (++mWriterAttempt > kNamesTried)
            return std::string();
        mWriterPath = Candidate(path, mWriterAttempt, mWriterShortened);
        return mWriterPath;
    };
    host::PageFileResult placed = host::PageFileResult::NameTaken;
    try {
        placed = mWriter->finish({}, next);
    } catch (const host::HostError& error) {
        // The writer is released on failure as well as on success, before the error is raised.
        mWriter.reset();
        RethrowOutOfMemory(error);
        throw SaveFailure(mWriterPath, error.what());
    }
    mWriter.reset();
    if (placed != host::PageFileResult::Written)
        throw host::PluginError(1, EveryNameTaken(path));
    // Only a file actually placed is recorded, under mWriterPath as the callback last left it.
    mShortened = mWriterShortened;
    mSaved.push_back(mWriterPath);
    return mWriterPath;
}

void CMergeDoc::RemoveSavedFiles()
{
    // Every path recorded by saves and placements is removed, and the list is cleared so a second
    // call removes nothing.
    for (const std::string& path : mSaved)
        QFile::remove(QString::fromStdString(path));
    mSaved.clear();
}
