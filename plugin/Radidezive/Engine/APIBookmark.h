// One bookmark of a document's outline (CAPIBookmark) and one node of a
// bookmark tree as the dialogs hold it (CItemObject).
//
// Every operation re-tests that the bookmark is still alive, catches host
// errors and answers false (or an empty result) instead of raising. Titles
// are read in the host's 8-bit encoding (UTF-8), at most 399 bytes cut on a
// character boundary, always zero-terminated.
#pragma once

#include <cstdint>
#include <list>

#include "Platform/CString.h"
#include "host/cabinet.h"
#include "host/outlines.h"

class CAPIAction;

// Bookmark style flags.
inline constexpr uint32_t kBookmarkItalic = 1;
inline constexpr uint32_t kBookmarkBold = 2;

// Title buffers hold at least this many bytes.
inline constexpr int kTitleBufferSize = 400;

// Cabinet key of a saved node: the caller's prefix followed by this.
inline constexpr const char* kPIItemObjectCosID = "mcosID";
// The prefix the bulk-edit dialogs use for their template node.
inline constexpr const char* kPIItemObject = "mItem";

struct BookmarkColor {
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
    bool operator==(const BookmarkColor&) const = default;
};

class CObject {
public:
    CObject() = default;
};

class CAPIBookmark {
public:
    CAPIBookmark() = default;
    explicit CAPIBookmark(host::PDBookmark bookmark) : mPDBookmark(std::move(bookmark)) {}
    virtual ~CAPIBookmark() = default;

    static bool IsBookmarkValid(const host::PDBookmark& bookmark);

    // A new bookmark titled `title` (host encoding) as the last top-level
    // bookmark of mDoc; false without a document.
    bool CreateBookmark(const char* title);
    // Destroys the bookmark with its subtree; the flag has no effect.
    bool DeleteBookmark(bool flag);
    void Get_Title(char* buffer);
    // PDF text (UTF-16BE with its byte-order mark) is stored as given; other
    // text is taken as host-encoded and stored as PDFDocEncoding when it fits,
    // else UTF-16BE.
    bool Set_Title(const char* title);
    bool Get_FontItalic();
    bool Set_FontItalic();
    bool Get_FontBold();
    bool Set_FontBold();
    bool ClearFlags();
    BookmarkColor Get_Color();
    bool Set_Color(int red, int green, int blue);
    // Moves `other` to be the next sibling of this bookmark.
    bool Set_NextBookmark(CAPIBookmark& other);
    // Moves this bookmark to be the last child of `parent`.
    bool Set_MasterBookmark(const host::PDBookmark& parent);
    bool Set_MasterBookmark(CAPIBookmark& parent);
    // Attaches the action the builder holds; false when it holds none.
    bool Set_Action(CAPIAction* action);

    host::PDBookmark mPDBookmark;
    host::PDDoc mDoc;
    CAPIAction* mpAction = nullptr;
    char mErrorText[256] = {};

private:
    bool IsValid() const { return IsBookmarkValid(mPDBookmark); }
    void Record(const std::exception& error);
};

// Reads the title of a bookmark into a buffer of kTitleBufferSize bytes in
// the host's encoding. The buffer always ends up zero-terminated.
void Get_EncodeTitle(const host::PDBookmark& bookmark, char* buffer);

class CItemObject : public CObject {
public:
    CItemObject() = default;
    virtual ~CItemObject();
    CItemObject(const CItemObject&) = delete;
    CItemObject& operator=(const CItemObject&) = delete;

    bool IsValidBookmark() const;
    // A new bookmark with an empty title, under the parent's bookmark when
    // it is valid, else the last top-level bookmark.
    void CreateBookmark(CItemObject* parent, const host::PDDoc& doc);
    // Binds the node to the bookmark whose dictionary has this number.
    void LoadBookmark(unsigned int cosID, const host::PDDoc& doc);
    void Load(CString prefix, host::ASCabinet cabinet);
    void Save(CString prefix, host::ASCabinet cabinet);

    CAPIBookmark mBookmark;
    uint32_t mCosID = 0;
    std::list<CItemObject*> mChildren;
};
