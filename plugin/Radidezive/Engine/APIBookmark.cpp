/*
 * Wraps one outline bookmark (CAPIBookmark) and one node of a bookmark tree (CItemObject). Each
 * CAPIBookmark member first checks that its handle is still a live bookmark and runs the host call
 * under try. On failure it answers false or an empty result, and most members also record the
 * error text. Colours are read from gray, RGB or CMYK and scaled to 0..255, but they are always
 * written back as RGB. A CItemObject binds to a bookmark either by creating one or by looking it
 * up through its Cos object number, and only that number goes to a cabinet.
 */
#include "Radidezive/Engine/APIBookmark.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Radidezive/Engine/APIAction.h"
#include "host/core.h"
#include "host/cos.h"
#include "host/text.h"

namespace {

// This is 399 bytes, which leaves room for the terminator in a 400-byte title buffer.
constexpr int kTitleBytes = kTitleBufferSize - 1;

float FixedToFloat(host::ASFixed value) { return static_cast<float>(host::fixedToDouble(value)); }

// Truncates rather than rounds: 1.0 gives 255 and 0.5 gives 127.
uint16_t Component(float value) { return static_cast<uint16_t>(std::trunc(value * 255.0f)); }

// The smallest fixed-point value that reads back (truncated, as Component
// does) as the same 0..255 component: a colour written and read again keeps
// its value instead of losing one step each time.
host::ASFixed ComponentFixed(int component)
{
    const int clamped = std::clamp(component, 0, 255);
    // Example: 128 gives ceil(8388608 / 255) = ceil(32896.50) = 32897, which reads back as
    // 0.501968 × 255 = 128.002, truncated to 128. Truncating to 32896 would read back as 127.
    // Values outside 0..255 are clamped, so 300 is written as 255.
    return static_cast<host::ASFixed>(std::ceil(clamped * 65536.0 / 255.0));
}

uint16_t CmykComponent(float ink, float black)
{
    // Each RGB component is 1 − min(1, ink + black). Cyan 0.2 with black 0.3 gives 0.5, truncated
    // to 127. The cap turns heavy ink into 0 instead of a negative value.
    const float sum = std::min(1.0f, ink + black);
    return static_cast<uint16_t>(std::trunc((1.0 - sum) * 255.0));
}

} // namespace

bool CAPIBookmark::IsBookmarkValid(const host::PDBookmark& bookmark)
{
    try {
        // The null test comes first so the host is never asked about an empty handle, and any host
        // error counts as invalid.
        return !bookmark.isNull() && host::bookmarkIsValid(bookmark);
    } catch (const std::exception&) {
        return false;
    }
}

void CAPIBookmark::Record(const std::exception& error)
{
    std::strncpy(mErrorText, error.what(), sizeof(mErrorText) - 1);
    mErrorText[sizeof(mErrorText) - 1] = '\0';
}

bool CAPIBookmark::CreateBookmark(const char* title)
{
    if (mDoc.isNull())
        return false;
    try {
        // The bookmark is appended under the outline root with an empty title. Set_Title then
        // applies its encoding rules, and a null or empty title leaves the title empty.
        mPDBookmark = host::addNewChild(host::outlineRoot(mDoc), "");
        if (title && *title)
            Set_Title(title);
        return true;
    } catch (const std::exception& error) {
        Record(error);
        return false;
    }
}

bool CAPIBookmark::DeleteBookmark(bool)
{
    if (!IsValid())
        return false;
    try {
        host::destroyBookmark(mPDBookmark);
        return true;
    } catch (const std::exception& error) {
        Record(error);
        return false;
    }
}

void CAPIBookmark::Get_Title(char* buffer)
{
    if (!buffer || !IsValid())
        return;
    Get_EncodeTitle(mPDBookmark, buffer);
}

bool CAPIBookmark::Set_Title(const char* title)
{
    if (!IsValid() || !title)
        return false;
    try {
        const std::string_view bytes(title);
        // Text that begins with the FE FF byte-order mark, and text that utf8Sanitized would
        // change, is stored as raw bytes. Only text that utf8Sanitized leaves unchanged goes
        // through setBookmarkTitle.
        const bool utf16 = bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFE && uint8_t(bytes[1]) == 0xFF;
        if (utf16 || host::utf8Sanitized(bytes) != bytes)
            host::setBookmarkTitleBytes(mPDBookmark, bytes);
        else
            host::setBookmarkTitle(mPDBookmark, bytes);
        return true;
    } catch (const std::exception& error) {
        Record(error);
        return false;
    }
}

bool CAPIBookmark::Get_FontItalic()
{
    if (!IsValid())
        return false;
    try {
        return (host::bookmarkStyle(mPDBookmark) & kBookmarkItalic) != 0;
    } catch (const std::exception& error) {
        Record(error);
        return false;
    }
}

bool CAPIBookmark::Set_FontItalic()
{
    if (!IsValid())
        return false;
    try {
        // The flag is ORed in, so bold stays set. The only way to remove a style is ClearFlags.
        host::setBookmarkStyle(mPDBookmark, host::bookmarkStyle(mPDBookmark) | kBookmarkItalic);
        return true;
    } catch (const std::exception& error) {
        Record(error);
        return false;
    }
}

bool CAPIBookmark::Get_FontBold()
{
    if (!IsValid())
        return false;
    try {
        return (host::bookmarkStyle(mPDBookmark) & kBookmarkBold) != 0;
    } catch (const std::exception& error) {
        Record(error);
        return false;
    }
}

bool CAPIBookmark::Set_FontBold()
{
    if (!IsValid())
        return false;
    try {
        host::setBookmarkStyle(mPDBookmark, host::bookmarkStyle(mPDBookmark) | kBookmarkBold);
        return true;
    } catch (const std::exception& error) {
        Record(error);
        return false;
    }
}

bool CAPIBookmark::ClearFlags()
{
    if (!IsValid())
        return false;
    try {
        // Zero removes both italic and bold at once.
        host::setBookmarkStyle(mPDBookmark, 0);
        return true;
    } catch (const std::exception& error) {
        Record(error);
        return false;
    }
}

BookmarkColor CAPIBookmark::Get_Color()
{
    if (!IsValid())
        return {};
    try {
        host::PDColorValue color;
        // A bookmark with no colour reads as black {0,0,0}, the same result a failure gives.
        if (!host::bookmarkColor(mPDBookmark, color))
            return {};
        const auto& v = color.value;
        switch (color.space) {
        case host::PDColorSpace::Gray: {
            // Gray is copied to all three components.
            const uint16_t gray = Component(FixedToFloat(v[0]));
            return {gray, gray, gray};
        }
        case host::PDColorSpace::RGB:
            return {Component(FixedToFloat(v[0])), Component(FixedToFloat(v[1])), Component(FixedToFloat(v[2]))};
        case host::PDColorSpace::CMYK: {
            const float k = FixedToFloat(v[3]);
            return {CmykComponent(FixedToFloat(v[0]), k), CmykComponent(FixedToFloat(v[1]), k),
                    CmykComponent(FixedToFloat(v[2]), k)};
        }
        }
        // Any other colour space also reads as black.
        return {};
    } catch (const std::exception& error) {
        Record(error);
        return {};
    }
}

bool CAPIBookmark::Set_Color(int red, int green, int blue)
{
    if (!IsValid())
        return false;
    try {
        host::PDColorValue color;
        // The colour is always written as RGB, whatever space it was read in.
        color.space = host::PDColorSpace::RGB;
        color.value[0] = ComponentFixed(red);
        color.value[1] = ComponentFixed(green);
        color.value[2] = ComponentFixed(blue);
        host::setBookmarkColor(mPDBookmark, color);
        return true;
    } catch (const std::exception& error) {
        Record(error);
        return false;
    }
}

bool CAPIBookmark::Set_NextBookmark(CAPIBookmark& other)
{
    if (!IsValid())
        return false;
    try {
        // When `other` is not a live bookmark, nothing moves and the answer is still true. Errors
        // here are not recorded in mErrorText.
        if (IsBookmarkValid(other.mPDBookmark)) {
            // `other` is unlinked from its old place before it is inserted after this bookmark.
            host::unlinkBookmark(other.mPDBookmark);
            host::addNextSibling(mPDBookmark, other.mPDBookmark);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool CAPIBookmark::Set_MasterBookmark(const host::PDBookmark& parent)
{
    if (!IsValid() || !IsBookmarkValid(parent))
        return false;
    try {
        // This bookmark is unlinked first and then appended as the last child of `parent`,
        // together with its subtree.
        host::unlinkBookmark(mPDBookmark);
        host::addChild(parent, mPDBookmark);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool CAPIBookmark::Set_MasterBookmark(CAPIBookmark& parent) { return Set_MasterBookmark(parent.mPDBookmark); }

bool CAPIBookmark::Set_Action(CAPIAction* action)
{
    // A builder whose build made nothing would attach the null action, which
    // strips the bookmark of its destination.
    if (!IsValid() || !action || action->mAction.isNull())
        return false;
    try {
        // Only the pointer is kept; the CAPIAction stays with the caller.
        mpAction = action;
        host::setBookmarkAction(mPDBookmark, action->mAction);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void Get_EncodeTitle(const host::PDBookmark& bookmark, char* buffer)
{
    if (!buffer)
        return;
    // The buffer is emptied first, so a throw leaves an empty string.
    buffer[0] = '\0';
    try {
        // The raw title is cut at 399 bytes, then translated; the translation
        // may grow (PDFDocEncoding to UTF-8) and is cut on a character.
        const std::string raw = host::bookmarkTitleBytes(bookmark);
        // Example: a 500-byte raw title keeps its first 399 bytes. If translation grows them to
        // 420 bytes of UTF-8, utf8Prefix cuts the result back to at most 399 bytes without
        // splitting a character, so the text plus its terminator fits in 400 bytes.
        const std::string text = host::utf8Prefix(host::pdfTextToUtf8(raw.substr(0, kTitleBytes)), kTitleBytes);
        std::memcpy(buffer, text.data(), text.size());
        buffer[text.size()] = '\0';
    } catch (const std::exception&) {
        buffer[0] = '\0';
    }
}

CItemObject::~CItemObject()
{
    // A node owns its children, so deleting the root node deletes the whole tree. Copying is
    // deleted so that no child is deleted twice.
    for (CItemObject* child : mChildren)
        delete child;
}

bool CItemObject::IsValidBookmark() const
{
    return !mBookmark.mPDBookmark.isNull() && CAPIBookmark::IsBookmarkValid(mBookmark.mPDBookmark);
}

void CItemObject::CreateBookmark(CItemObject* parent, const host::PDDoc& doc)
{
    try {
        mBookmark.mDoc = doc;
        // The bookmark is first created at the top level and only then moved under the parent. On
        // failure the handle is cleared and mCosID keeps its old value.
        if (!mBookmark.CreateBookmark("")) {
            mBookmark.mPDBookmark = {};
            return;
        }
        if (parent && parent->IsValidBookmark())
            mBookmark.Set_MasterBookmark(parent->mBookmark);
        // This object number of the bookmark's dictionary is what Save writes and LoadBookmark
        // later looks up.
        mCosID = static_cast<uint32_t>(host::cosObjectNumber(host::bookmarkCosObj(mBookmark.mPDBookmark)));
    } catch (const std::exception&) {
        mBookmark.mPDBookmark = {};
    }
}

void CItemObject::LoadBookmark(unsigned int cosID, const host::PDDoc& doc)
{
    // The handle is cleared first. A number that does not name a dictionary leaves the node
    // unbound, but mCosID is set either way.
    mBookmark.mPDBookmark = {};
    mBookmark.mDoc = doc;
    mCosID = cosID;
    try {
        const host::CosObj object = host::cosObjectByNumber(host::cosDocOf(doc), static_cast<int>(cosID));
        if (object.isNull() || host::cosType(object) != host::CosType::Dictionary)
            return;
        mBookmark.mPDBookmark = host::bookmarkFromCosObj(object);
    } catch (const std::exception&) {
        mBookmark.mPDBookmark = {};
    }
}

void CItemObject::Load(CString prefix, host::ASCabinet cabinet)
{
    if (!cabinet)
        return;
    // The prefix "mItem" gives the key "mItemmcosID".
    prefix += kPIItemObjectCosID;
    try {
        // When the key is absent, mCosID keeps its value; cabinet errors are ignored.
        if (cabinet->isKnown(static_cast<const char*>(prefix)))
            mCosID = static_cast<uint32_t>(cabinet->getInteger(static_cast<const char*>(prefix), 0));
    } catch (const std::exception&) {
    }
}

void CItemObject::Save(CString prefix, host::ASCabinet cabinet)
{
    if (!cabinet)
        return;
    prefix += kPIItemObjectCosID;
    try {
        cabinet->putInteger(static_cast<const char*>(prefix), static_cast<int32_t>(mCosID));
    } catch (const std::exception&) {
    }
}
