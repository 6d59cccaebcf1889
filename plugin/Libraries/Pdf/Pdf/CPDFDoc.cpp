/*
 * Keeps a host document, an optional viewer document and an ownership flag, and runs each
 * operation inside Guarded, so a host error becomes that operation's answer instead of reaching
 * the caller. GetPageCount is the one exception. Every operation answers for an empty wrapper
 * before touching the host. Opening and creating set ownership, and the destructor then closes
 * through CloseDoc, which clears both handles only on success.
 */
#include "Libraries/Pdf/Pdf/CPDFDoc.h"

#include <cstring>
#include <string>

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "Libraries/Pdf/Pdf/CPDFElement.h"
#include "Libraries/Pdf/Pdf/ContentBrackets.h"
#include "host/text.h"
#include "host/view_documents.h"
#include "host/core.h"

namespace {

// The document-model calls used here need that host area at version 2 or later.
void RequireDocumentHost() { ORV_REQUIRE_HOST(host::Area::PDModel, 2, 0, "gPDModelVersion >=PDModelHFT_VERSION_2"); }

void RequireViewerHost() { ORV_REQUIRE_HOST(host::Area::View, 2, 0, "gAcroViewVersion >=AcroViewHFT_VERSION_2"); }

// Runs the host calls of one operation; a host error ends them and the
// operation answers `onError`.
template <typename Value, typename Calls>
Value Guarded(Value onError, Calls&& calls)
{
    // onError is chosen by each caller, so a failure answers false, -1, nullptr, a null document
    // or an empty string as the operation needs.
    try {
        return calls();
    } catch (const host::HostError&) {
        return onError;
    }
}

host::ASFixedRect NewPageRect()
{
    // Both sizes pass through fixedFromInt, so 595 and 841 become fixed-point values; the other
    // two coordinates are 0.
    return host::ASFixedRect{0, host::fixedFromInt(CPDFDoc::kNewPageHeight), host::fixedFromInt(CPDFDoc::kNewPageWidth),
                             0};
}

} // namespace

CPDFDoc::CPDFDoc() = default;

CPDFDoc::CPDFDoc(const host::PDDoc& doc) : mPDDoc(doc) {}

CPDFDoc::CPDFDoc(host::AVDoc* avDoc) : mAVDoc(avDoc)
{
    if (avDoc) {
        RequireViewerHost();
        mPDDoc = avDoc->pdDoc();
    }
}

CPDFDoc::~CPDFDoc()
{
    // An unowned document is left open; an owned one is closed through host::releaseInDestructor.
    if (mOwnsDoc)
        host::releaseInDestructor([this] { CloseDoc(); });
}

bool CPDFDoc::SetPDDoc(const host::PDDoc& doc, bool closeOnDestroy)
{
    mPDDoc = doc;
    mOwnsDoc = closeOnDestroy;
    return true;
}

int32_t CPDFDoc::GetPageCount() const
{
    if (mPDDoc.isNull())
        return 0;
    RequireDocumentHost();
    return host::pageCount(mPDDoc);
}

char* CPDFDoc::GetFilePath() const
{
    if (mPDDoc.isNull())
        return nullptr;
    return Guarded<char*>(nullptr, [&]() -> char* {
        RequireDocumentHost();
        const std::string path = host::documentPath(mPDDoc).path();
        if (path.empty())
            return nullptr;
        // The copy takes size + 1 bytes so the terminator comes along: a path of 10 characters
        // needs 11 bytes.
        auto* text = static_cast<char*>(host::hostMalloc(path.size() + 1));
        std::memcpy(text, path.c_str(), path.size() + 1);
        return text;
    });
}

bool CPDFDoc::DeleteAllPages()
{
    if (mPDDoc.isNull())
        return false;
    return Guarded(false, [&] {
        RequireDocumentHost();
        const int count = host::pageCount(mPDDoc);
        // Page indices are 0-based and the range is inclusive: 3 pages delete 0 through 2. With no
        // pages nothing is deleted, and the answer is still true.
        if (count > 0)
            host::deletePages(mPDDoc, 0, count - 1);
        return true;
    });
}

bool CPDFDoc::InsertEmptyPage(int32_t afterPage)
{
    if (mPDDoc.isNull())
        return false;
    return Guarded(false, [&] {
        RequireDocumentHost();
        const host::ASFixedRect rect = NewPageRect();
        host::PDPage page = host::createPage(mPDDoc, afterPage, rect);
        // The crop box matches the page rectangle and the rotation is 0; the handle createPage
        // returned is then released.
        host::setPageBox(page, host::PageBox::Crop, rect);
        host::setPageRotation(page, 0);
        host::releasePage(page);
        return true;
    });
}

int32_t CPDFDoc::GetSecure() const
{
    if (mPDDoc.isNull())
        return -1;
    return Guarded(-1, [&] {
        RequireDocumentHost();
        // No security data, or a handler other than Standard, counts as allowing changes (0); only
        // the Standard handler's permissions are read.
        if (!host::hasSecurityData(mPDDoc))
            return 0;
        if (host::securityHandler(mPDDoc) != host::atomFromString("Standard"))
            return 0;
        // The request the stamps make before they change a document.
        return (host::documentPermissions(mPDDoc) & host::permissions::Edit) ? 0 : 1;
    });
}

bool CPDFDoc::AVDocOpenFromPDFDoc()
{
    // One viewer document per wrapper: a second open is refused, not replaced.
    if (mPDDoc.isNull() || mAVDoc)
        return false;
    return Guarded(false, [&] {
        RequireViewerHost();
        host::AVDoc* avDoc = host::openDocFromPDDoc(mPDDoc);
        if (!avDoc)
            return false;
        mAVDoc = avDoc;
        return true;
    });
}

bool CPDFDoc::CloseDoc()
{
    if (mPDDoc.isNull() && !mAVDoc)
        return true;
    const bool closed = Guarded(false, [&] {
        // With a viewer document only that is closed; the host document is closed directly only
        // when there is none.
        if (mAVDoc) {
            RequireViewerHost();
            host::closeDoc(mAVDoc);
        } else {
            RequireDocumentHost();
            host::closeDocument(mPDDoc);
        }
        return true;
    });
    // The handles are cleared only after a successful close, so a failed close leaves them in
    // place for another try.
    if (closed) {
        mPDDoc = host::PDDoc();
        mAVDoc = nullptr;
    }
    return closed;
}

bool CPDFDoc::SaveDoc(const char* path)
{
    if (mPDDoc.isNull() || !path)
        return false;
    return Guarded(false, [&] {
        RequireDocumentHost();
        const host::ASPathName target = host::pathFromText(path, host::PathSpecType::CString);
        // The document is marked for a full, optimized save, and AbandonedOnStop is added to the
        // stored flags for this save only.
        host::setDocumentFlags(mPDDoc, host::docflags::RequiresFullSave | host::docflags::Optimized);
        host::saveDocument(mPDDoc, target, mSaveFlags | host::saveflags::AbandonedOnStop, host::SaveMode::SaveAs);
        return true;
    });
}

bool CPDFDoc::OpenDoc(const host::ASPathName& path)
{
    if (!mPDDoc.isNull())
        return false;
    mPDDoc = Guarded(host::PDDoc(), [&] {
        RequireDocumentHost();
        host::OpenOptions options;
        options.allowRepair = false;
        return host::openDocument(path, options);
    });
    // The host converts no other file format to PDF, so a file it cannot
    // open as a PDF ends here.
    mOwnsDoc = true;
    return !mPDDoc.isNull();
}

bool CPDFDoc::OpenDoc(const char* path, int /*unused*/)
{
    if (!path)
        return false;
    return OpenDoc(host::pathFromText(path, host::PathSpecType::CString));
}

bool CPDFDoc::CreateNewDoc()
{
    if (!mPDDoc.isNull())
        return false;
    const host::PDDoc created = Guarded(host::PDDoc(), [&] {
        RequireDocumentHost();
        return host::createDocument();
    });
    if (created.isNull())
        return false;
    mPDDoc = created;
    mOwnsDoc = true;
    // -1 puts the page first, which in a fresh document makes it the only page.
    InsertEmptyPage(-1);
    return true;
}

bool CPDFDoc::WrapContents()
{
    if (mPDDoc.isNull())
        return false;
    ContentBrackets(*this).PutOn();
    return true;
}

CString CPDFDoc::GetInfo(const char* key) const
{
    if (mPDDoc.isNull() || !key)
        return CString();
    const std::string text = Guarded(std::string(), [&] {
        RequireDocumentHost();
        // The entry is cut to whole UTF-8 characters within kInfoLimit bytes; a host error gives
        // an empty string.
        return host::utf8Prefix(host::infoText(mPDDoc, key), kInfoLimit);
    });
    return CString(text.c_str());
}

CPDFDoc::operator host::CosDoc() const
{
    return mPDDoc.isNull() ? host::CosDoc() : host::cosDocOf(mPDDoc);
}
