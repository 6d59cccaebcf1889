/*
 * Runs a contents build in two passes over the input files. The first pass opens each file and
 * asks the host for its first page, and it gathers the reason for every file that fails. The
 * second pass runs only when no file failed, and it hands each file to BuildTreeFromFile inside
 * the job's progress. The output path found at the start decides, during the repair, which page
 * links stay inside the document and what relative links are measured from.
 */
#include "TOC/Engine/CTocBuilder.h"

#include <QChar>

#include "TOC/Engine/CTocData.h"
#include "TOC/Engine/TocKeys.h"
#include "TOC/Engine/UTocUtils.h"
#include "host/core.h"
#include "host/files.h"
#include "host/text_controls.h"
#include "host/view_documents.h"

namespace {

// The host's path string is copied and then freed; a null path gives an empty text.
CString PathOf(const host::PDDoc& doc)
{
    CPDFDoc wrapper(doc);
    char* path = wrapper.GetFilePath();
    CString text(path ? path : "");
    host::hostFree(path);
    return text;
}

// Page 0 of the wrapper's document, asked of the host; false when the
// wrapper holds none or the host fails.
bool Readable(CPDFDoc* doc)
{
    // A wrapper holding no document, such as a listed file that did not open, counts as unreadable
    // without asking the host. A document with no pages throws, and that text ends up after
    // kDocumentUnreadable.
    if (!doc || static_cast<host::PDDoc>(*doc).isNull())
        return false;
    if (host::pageCount(*doc) == 0)
        throw std::runtime_error("it has no pages");
    // The page is acquired only to see that it can be, and it is released at once.
    host::PDPage page = host::acquirePage(*doc, 0);
    host::releasePage(page);
    return true;
}

} // namespace

CTocBuilder::CTocBuilder(const host::ASCab* cabinet, run::Job& job)
    : mOptions(TocOptions::FromCabinet(cabinet)), mJob(job), mModel(new QStandardItemModel)
{
}

CTocBuilder::~CTocBuilder()
{
    delete mModel;
    mModel = nullptr;
}

// The base counts no progress steps and adds no entries; a concrete builder overrides both.
long CTocBuilder::GetFileDuration(CPDFDoc*) { return 0; }

bool CTocBuilder::BuildTreeFromFile() { return false; }

long CTocBuilder::GetNumFiles() const
{
    // A handed-in document is the only input, whatever the build type.
    if (!mPDDoc.isNull())
        return 1;
    switch (mOptions.buildType) {
    case toc::kTypeDocument:
        return host::activePDDoc().isNull() ? 0 : 1;
    case toc::kTypeMaster:
        return static_cast<long>(mOptions.files.size());
    default:
        return 0;
    }
}

CPDFDoc* CTocBuilder::GetPDFDoc(long index) const
{
    // Each call makes a new wrapper, so each pass of BuildTree opens the files afresh. The index
    // is ignored in the single-document cases.
    if (!mPDDoc.isNull())
        return new CPDFDoc(mPDDoc);
    const int type = mOptions.buildType;
    if (type == toc::kTypeDocument) {
        const host::PDDoc front = host::activePDDoc();
        return front.isNull() ? nullptr : new CPDFDoc(front);
    }
    if (type == toc::kTypeMaster && index >= 0 && index < static_cast<long>(mOptions.files.size())) {
        auto* doc = new CPDFDoc;
        const CString& path = mOptions.files[index];
        // An empty listed path leaves the wrapper holding no document, which Readable then
        // rejects.
        if (!path.IsEmpty())
            doc->OpenDoc(path, 0);
        return doc;
    }
    return nullptr;
}

bool CTocBuilder::BuildTree()
{
    mOutputPath.Empty();
    mUnreadableFiles.clear();
    const long count = GetNumFiles();
    if (count == 0) {
        mErrorText = kNoDocument;
        return false;
    }
    try {
        // The output path is the handed-in document's file, else the front document's file when
        // writing into the current file, else the new file from the options. A failure leaves it
        // empty, which GetRelativePath treats as no output file.
        if (!mPDDoc.isNull())
            mOutputPath = PathOf(mPDDoc);
        else if (mOptions.currentFile)
            mOutputPath = PathOf(host::activePDDoc());
        else
            mOutputPath = mOptions.newFile;
    } catch (const std::exception&) {
        mOutputPath.Empty();
    }

    bool failed = false;
    long duration = 0;
    // Every file is checked before any is built, so a list with one bad file builds nothing and
    // reports all the bad ones.
    for (long i = 0; i < GetNumFiles(); ++i) {
        CPDFDoc* doc = GetPDFDoc(i);
        try {
            if (!Readable(doc))
                throw std::runtime_error("it could not be opened");
            duration += GetFileDuration(doc);
        } catch (const std::exception& error) {
            failed = true;
            // For a file list, each bad file is recorded and the error text is the generic one.
            // Otherwise the exception's text is appended, as in kDocumentUnreadable followed by
            // "it has no pages".
            if (mPDDoc.isNull() && mOptions.buildType == toc::kTypeMaster) {
                mErrorText = kReadingProblem;
                mUnreadableFiles.push_back(mOptions.files[i]);
            } else {
                // The one document: say what is wrong with it.
                mErrorText = CString((std::string(kDocumentUnreadable) + error.what()).c_str());
            }
        }
        delete doc;
    }
    if (failed)
        return false;

    // The durations summed in the first pass size the progress run.
    mJob.Begin(duration);
    for (long i = 0; i < GetNumFiles(); ++i) {
        CPDFDoc* doc = GetPDFDoc(i);
        try {
            if (!Readable(doc))
                throw std::runtime_error("unreadable");
            // This is set only while its own file is built, and it is cleared before the wrapper
            // is deleted.
            mCurrentPDDoc = *doc;
            BuildTreeFromFile();
        } catch (const Refusal& refusal) {
            mErrorText = refusal.what();
            failed = true;
        } catch (const std::exception& error) {
            mErrorText = CString((std::string(kProcessingProblem) + " " + host::exceptionMessage(error)).c_str());
            failed = true;
        }
        mCurrentPDDoc = host::PDDoc();
        delete doc;
    }
    mJob.End();

    try {
        // The invisible root gets its own payload before the repair. The repair starts at the root
        // with number 0, so the root itself takes no section number.
        UTocUtils::SetData(mModel->invisibleRootItem(), new CTocData);
        RepairRecursively(mModel->invisibleRootItem(), 0, CString(""));
    } catch (const std::exception&) {
        mErrorText = kProcessingProblem;
        failed = true;
    }
    return !failed;
}

CString CTocBuilder::FailureText() const
{
    // With no error text, the generic processing problem is given. Listed files follow after a
    // blank line, each on its own line and passed through host::quoteControls.
    std::string text = mErrorText.IsEmpty() ? kProcessingProblem : static_cast<const char*>(mErrorText);
    if (!mUnreadableFiles.empty())
        text += "\n";
    for (const CString& path : mUnreadableFiles)
        text += "\n" + host::quoteControls(static_cast<const char*>(path));
    return CString(text.c_str());
}

CString CTocBuilder::GetRelativePath(const CString& path) const
{
    // If either path is empty, the host returns an empty or unchanged result, or the host throws,
    // the path comes back unchanged.
    if (mOutputPath.IsEmpty() || path.IsEmpty())
        return path;
    try {
        const std::string relative = host::relativePath(host::pathFromText(static_cast<const char*>(mOutputPath)),
                                                        host::pathFromText(static_cast<const char*>(path)));
        if (relative.empty() || relative == static_cast<const char*>(path))
            return path;
        return CString(relative.c_str());
    } catch (const std::exception&) {
        return path;
    }
}

void CTocBuilder::RepairRecursively(QStandardItem* item, long number, CString prefix)
{
    CTocData* data = UTocUtils::GetData(item);
    const int links = mOptions.links;
    if (data) {
        // With links off, every payload loses its action, so its page-link fields are not touched
        // further.
        if (links == toc::kLinksNone)
            data->mActionKind = CTocData::kNone;
        if (data->mActionKind == CTocData::kPageHere || data->mActionKind == CTocData::kPageElsewhere) {
            data->mFitType = mOptions.magnification;
            data->mZoom = static_cast<float>(mOptions.zoom);
            // A target naming the output file becomes a link within it and keeps its text.
            // Relative paths are made only for other files, and absolute links are left as
            // written.
            if (data->mTarget == mOutputPath)
                data->mActionKind = CTocData::kPageHere;
            else if (links == toc::kLinksRelative)
                data->mTarget = GetRelativePath(data->mTarget);
        }
    }
    const int sections = mOptions.sectionNumbers;
    CString section = prefix;
    // Numbers come from the one-based row, joined to the parent's section with a dot. For example,
    // the second child of the root's third child gets "3.2 " before its text.
    if (sections == toc::kSectionsAdd && number > 0) {
        if (prefix.IsEmpty())
            section.Format("%ld", number);
        else
            section.Format("%s.%ld", static_cast<const char*>(prefix), number);
        item->setText(QString::fromLatin1(static_cast<const char*>(section)) + ' ' + item->text());
    }
    // Leading ASCII digits, spaces and dots are stripped, so "1.2 Intro" becomes "Intro"; digits
    // outside ASCII stay.
    if (sections == toc::kSectionsRemove && !item->text().isEmpty()) {
        QString text = item->text();
        qsizetype start = 0;
        while (start < text.size() && (text[start].isDigit() && text[start].unicode() < 128 || text[start] == ' '
                                       || text[start] == '.'))
            ++start;
        item->setText(text.mid(start));
    }
    for (int row = 0; row < item->rowCount(); ++row)
        RepairRecursively(item->child(row), row + 1, section);
}
