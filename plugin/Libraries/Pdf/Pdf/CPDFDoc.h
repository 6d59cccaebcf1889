// One host document, optionally the viewer document that shows it, and
// whether this wrapper closes it.
//
// A wrapper closes only a document it opened or created itself, or one
// SetPDDoc handed it with the close flag set; one built around an existing
// host or viewer document never closes it. Host errors are caught inside
// each operation and turned into its answer; nothing is shown to the user.
#pragma once

#include <cstdint>

#include "Platform/CString.h"
#include "host/cos.h"
#include "host/files.h"
#include "host/pd.h"
#include "host/view_types.h"

class CPDFDoc {
public:
    // Full, linearized, objects no longer referenced removed.
    static constexpr uint8_t kSaveFlags = 0x25;
    // The page of a new document: 595 × 841 points.
    static constexpr int32_t kNewPageWidth = 595;
    static constexpr int32_t kNewPageHeight = 841;
    // The most bytes GetInfo answers.
    static constexpr size_t kInfoLimit = 250;

    CPDFDoc();
    // Wraps a host document without owning it.
    explicit CPDFDoc(const host::PDDoc& doc);
    // Wraps a viewer document and its host document without owning them.
    explicit CPDFDoc(host::AVDoc* avDoc);
    // Closes the document when the wrapper owns it.
    ~CPDFDoc();
    // Two wrappers owning one document would close it twice.
    CPDFDoc(const CPDFDoc&) = delete;
    CPDFDoc& operator=(const CPDFDoc&) = delete;

    // Replaces the host document and the ownership; the viewer document
    // stays as it was. Always true.
    bool SetPDDoc(const host::PDDoc& doc, bool closeOnDestroy);

    // 0 for an empty wrapper; a host error reaches the caller.
    int32_t GetPageCount() const;
    // The file's path, in memory the caller releases with host::hostFree;
    // null for a document without a file or on a host error.
    char* GetFilePath() const;
    // False for an empty wrapper or when the host fails.
    bool DeleteAllPages();
    // An empty 595 × 841 page after the 0-based page afterPage; -1 puts it
    // first.
    bool InsertEmptyPage(int32_t afterPage);
    // 1 when the document's security refuses changes, 0 when it allows
    // them, -1 for an empty wrapper or a host error.
    int32_t GetSecure() const;
    // Opens a viewer window on the host document, which the window then
    // holds; false when there is no document or already a viewer document.
    bool AVDocOpenFromPDFDoc();
    // Closes the viewer document (which closes its host document) or else
    // the host document, and empties the wrapper; true for an empty one.
    // False, handles kept, when the host fails.
    bool CloseDoc();
    // A full, linearized save to path; the document then lives there. False
    // for an empty wrapper, when the file could not be written and when a
    // stop was asked for (host::cancelRequested) while it was written: any
    // old file at path is then left as it was, and no new one is left.
    bool SaveDoc(const char* path);
    // Opens a PDF file without asking for a password and without repair.
    // False when the wrapper holds a document already, or when the file
    // cannot be opened.
    bool OpenDoc(const host::ASPathName& path);
    // The same for a path as text; the integer is not used.
    bool OpenDoc(const char* path, int unused);
    // A new document with one empty page, owned; false when the wrapper
    // holds a document already or the host fails.
    bool CreateNewDoc();
    // Brackets the content of every page with a save and a restore of the
    // graphics state, so that what is added after it starts from the
    // default state. Goes on past a page that fails; false only for an
    // empty wrapper. Nothing is recorded for undo.
    bool WrapContents();
    // The document-information entry as UTF-8 text, at most kInfoLimit
    // bytes of whole characters; empty when missing or on a host error.
    CString GetInfo(const char* key) const;

    operator host::PDDoc() const { return mPDDoc; }
    // The null Cos document for an empty wrapper.
    operator host::CosDoc() const;
    operator host::AVDoc*() const { return mAVDoc; }

private:
    uint8_t mSaveFlags = kSaveFlags;
    host::PDDoc mPDDoc;
    host::AVDoc* mAVDoc = nullptr;
    bool mOwnsDoc = false;
};
