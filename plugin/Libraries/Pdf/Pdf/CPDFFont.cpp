/*
 * Writes fonts into page resources. A CPDFFont holds one host font (Times-Roman until a standard
 * or system font is set) and copies its dictionary deeply into each document it is inserted in.
 * InsertFont files that copy under the first free NxF name of the page's Font resources and
 * records it for undo; ShowTextOperators then writes text operators naming the font by the name
 * the last InsertFont chose. A writer keeps one copy per document through a weak document handle,
 * and standard fonts also share copies across writers through a static list. A text drawer,
 * rebuilt when the document changes, measures and shapes the text.
 */
#include "Libraries/Pdf/Pdf/CPDFFont.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "Libraries/Corvale/Acrobat/StAcroAcquirePage.h"
#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "Libraries/Pdf/Pdf/CPDFElementUndoAdd.h"
#include "Platform/CString.h"
#include "host/text.h"

namespace {

constexpr const char* kDefaultFont = "Times-Roman";

void RequirePDEHost() { ORV_REQUIRE_HOST(host::Area::PDE, 6, 0, "gPDFEditWriteVersion >=PDFEditWriteHFT_VERSION_6"); }

void RequireSysFontHost() { ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDSysFontVersion >=PDSysFontHFT_VERSION_4"); }

// A writer with no document, or one whose PDDoc is null, writes nothing.
bool HasDocument(CPDFDoc* doc) { return doc && !host::PDDoc(*doc).isNull(); }

// Only the two symbolic standard fonts keep their own encoding; the test
// is exact, as the font list spells them.
bool UsesWinAnsi(const char* name) { return std::strcmp(name, "Symbol") != 0 && std::strcmp(name, "ZapfDingbats") != 0; }

// A scalar of the same type and value, made in `doc`.
host::CosObj CopyScalar(const host::CosObj& value, const host::CosDoc& doc)
{
    switch (host::cosType(value)) {
    case host::CosType::Integer:
        return host::cosNewInteger(doc, false, host::cosIntegerValue(value));
    case host::CosType::Fixed:
        return host::cosNewReal(doc, false, host::cosRealValue(value));
    case host::CosType::Boolean:
        return host::cosNewBoolean(doc, false, host::cosBooleanValue(value));
    case host::CosType::Name:
        return host::cosNewName(doc, false, host::cosNameValue(value));
    case host::CosType::String:
        return host::cosNewString(doc, false, host::cosStringValue(value));
    default:
        return host::CosObj();
    }
}

// The copies of standard fonts made in each document, so that every text
// set in one standard font shares one dictionary, whichever writer made it.
struct StandardCopy {
    std::weak_ptr<void> document;
    std::string font;
    host::CosObj copy;
};

// A function-local static, built on first use and shared by every CPDFFont.
std::vector<StandardCopy>& StandardCopies()
{
    static std::vector<StandardCopy> copies;
    return copies;
}

// The name of a standard font with the encoding its dictionary names
// ("Courier/WinAnsi"; "Symbol/Builtin", but "Symbol/WinAnsi" when it was
// asked for under another spelling).
std::string StandardKey(const host::PDEFont& font)
{
    // A dictionary with an Encoding entry counts as WinAnsi and one without as Builtin, so one
    // face asked for both ways gets two separate copies.
    const bool namesEncoding = host::cosDictKnown(font.cosObj(), "Encoding");
    return font.metrics().name + (namesEncoding ? "/WinAnsi" : "/Builtin");
}

host::CosObj KnownStandardCopy(const host::CosDoc& cosDoc, const std::string& font)
{
    std::vector<StandardCopy>& copies = StandardCopies();
    // Copies of closed documents go.
    copies.erase(std::remove_if(copies.begin(), copies.end(),
                                [](const StandardCopy& known) { return known.document.expired(); }),
                 copies.end());
    // A match needs the same key, the same document state and a copy that is still a dictionary;
    // the first match wins, and none gives a null object.
    for (const StandardCopy& known : copies)
        if (known.font == font && known.document.lock() == cosDoc.state() &&
            host::cosType(known.copy) == host::CosType::Dictionary)
            return known.copy;
    return host::CosObj();
}

// Puts a copy where the context points: at mIndex in an array, or under the key's name in a
// dictionary, a stream's attribute dictionary included.
void Store(const CPDFFont::FontCopyContext& context, const host::CosObj& key, const host::CosObj& copy)
{
    if (context.mDestKind == CPDFFont::kDestArray)
        host::cosArrayPut(context.mDest, static_cast<int>(context.mIndex), copy);
    else
        host::cosDictPut(context.mDest, host::cosNameValue(key), copy);
}

} // namespace

// A host error while making the default font leaves mPDEFont null, which InsertFont and
// GetTextDrawer treat as no font.
CPDFFont::CPDFFont()
    : mFillColor{0, 0, 0}, mOutline(false), mEmbedded(false), mFontResourceName{}, mIsStandard(true)
{
    try {
        RequirePDEHost();
        mPDEFont = host::createStandardFont(kDefaultFont, true);
    } catch (const host::HostError&) {
        mPDEFont = host::PDEFont();
    }
}

CPDFFont::~CPDFFont() = default;

void CPDFFont::ReplaceFont(const host::PDEFont& font)
{
    mPDEFont = font;
    // Copies of the previous font stay where they are; the next page gets
    // a copy of this one.
    mCopiedInto.reset();
    mCopy = host::CosObj();
    // The drawer goes too, so GetTextDrawer rebuilds it from the new font's metrics.
    mDrawer = host::TextDrawer();
    mDrawerDoc.reset();
}

// The second argument is not read; whether WinAnsi is asked for depends on the name alone.
bool CPDFFont::SetFontStandard(const char* name, bool /*unused*/)
{
    if (!HasDocument(mPDFDoc) || !name)
        return false;
    mEmbedded = false;
    mIsStandard = true;
    try {
        RequirePDEHost();
        ReplaceFont(host::createStandardFont(name, UsesWinAnsi(name)));
    } catch (const host::HostError&) {
        return false;
    }
    return true;
}

bool CPDFFont::SetFontNameEmbedded(const char* name, bool embedded)
{
    if (!HasDocument(mPDFDoc) || !name)
        return false;
    mEmbedded = embedded;
    mIsStandard = false;
    try {
        RequireSysFontHost();
        const std::optional<host::SystemFont> systemFont = host::findSystemFont(name);
        // A name the system has no font for keeps the current font and still answers true.
        if (!systemFont)
            return true;
        RequirePDEHost();
        ReplaceFont(host::createSystemFont(*systemFont, embedded));
    } catch (const host::HostError&) {
        return false;
    }
    return true;
}

void CPDFFont::SetFillFontColor(double red, double green, double blue)
{
    mFillColor[0] = red;
    mFillColor[1] = green;
    mFillColor[2] = blue;
}

void CPDFFont::GetFillFontColor(double& red, double& green, double& blue) const
{
    red = mFillColor[0];
    green = mFillColor[1];
    blue = mFillColor[2];
}

// Answers this document's copy of the font, making one only when needed; `made` is true only for a
// new copy.
host::CosObj CPDFFont::FontCopyIn(const host::CosDoc& cosDoc, bool& made)
{
    made = false;
    // The cached copy serves only the document state it was made for, and only while it is still a
    // dictionary.
    const std::shared_ptr<void> copiedInto = mCopiedInto.lock();
    if (copiedInto && copiedInto == cosDoc.state() && host::cosType(mCopy) == host::CosType::Dictionary)
        return mCopy;
    // A standard font is looked up in the shared list under its key, such as
    // "Times-Roman/WinAnsi", so another writer's copy in the same document is reused and `made`
    // stays false.
    const std::string standardKey = mIsStandard ? StandardKey(mPDEFont) : std::string();
    if (mIsStandard) {
        if (const host::CosObj known = KnownStandardCopy(cosDoc, standardKey); !known.isNull()) {
            mCopiedInto = cosDoc.state();
            mCopy = known;
            return known;
        }
    }

    // A new copy starts as one empty dictionary that FontCosObjEnumProc fills entry by entry,
    // descending into nested objects.
    const host::CosObj copy = host::cosNewDict(cosDoc, true, 1);
    FontCopyContext context{cosDoc, copy, kDestDictionary, 0, this};
    host::cosEnumerate(mPDEFont.cosObj(), [&context](const host::CosObj& key, const host::CosObj& value) {
        return FontCosObjEnumProc(key, value, &context);
    });
    mCopiedInto = cosDoc.state();
    mCopy = copy;
    made = true;
    // Only standard fonts enter the shared list; a system font's copy stays with this writer.
    if (mIsStandard)
        StandardCopies().push_back({cosDoc.state(), standardKey, copy});
    return copy;
}

bool CPDFFont::InsertFont(long page)
{
    if (!HasDocument(mPDFDoc))
        return false;
    host::CosObj resources;
    // The answer is not checked: a failure leaves resources null, which the test below turns into
    // false.
    GetPageResource(page, resources);
    bool result = true;
    try {
        RequirePDEHost();
        StAcroAcquirePage acquired(*mPDFDoc, page);
        const host::CosDoc cosDoc = *mPDFDoc;
        if (mPDEFont.isNull() || resources.isNull())
            return false;
        // Gets the Font category dictionary, made direct when missing.
        const host::CosObj fonts = CategoryOf(resources, cosDoc, "Font", false);
        char name[kNameSize];
        // With every name taken, no font entry is replaced.
        if (!GetName(name, "NxF", fonts)) {
            result = false;
        } else {
            // The chosen name is kept because ShowTextOperators refers to it in the text it
            // writes.
            std::memcpy(mFontResourceName, name, sizeof name);
            bool made = false;
            const host::CosObj font = FontCopyIn(cosDoc, made);
            host::cosDictPut(fonts, mFontResourceName, font);
            // Only the entry that made the copy names it: undoing the entries
            // that share it must not destroy what other pages still show.
            RecordUndo(page, CPDFElementUndoAdd::kFont, made ? font : host::CosObj(), mFontResourceName, "Font");
        }
        // Runs also when no name was free, inside the try, so a failure here fails the insertion.
        host::notifyPageContentsChanged(acquired);
    } catch (const host::HostError&) {
        result = false;
    }
    return result;
}

bool CPDFFont::GetPDETextBBox(const char* text, host::ASFixedRect* rect, double size, host::TextDirection paragraph)
{
    if (!text)
        return false;
    try {
        RequirePDEHost();
        const host::TextDrawer drawer = GetTextDrawer();
        // Without a drawer the box comes from the font's metrics for the text converted to
        // WinAnsi. With one, an empty run's box gives the left edge and height, and the drawer's
        // measure gives the width: a left edge of 10 and a width of 30 put the right edge at 40.
        if (drawer.isNull()) {
            *rect = host::textRunBox(mPDEFont, host::utf8ToWinAnsi(text), size);
        } else {
            *rect = host::textRunBox(mPDEFont, std::string_view(), size);
            rect->right = rect->left + host::fixedFromDouble(drawer.width(text, size, paragraph));
        }
    } catch (const host::HostError&) {
    }
    // A caught host error leaves `rect` as it was and the answer is still true.
    return true;
}

host::TextDrawer CPDFFont::GetTextDrawer()
{
    if (!HasDocument(mPDFDoc) || mPDEFont.isNull())
        return host::TextDrawer();
    const host::CosDoc cosDoc = *mPDFDoc;
    const std::shared_ptr<void> madeFor = mDrawerDoc.lock();
    // Rebuilt when there is none yet, its document is closed, or the writer now works on another
    // document; the metrics' serif flag is passed along.
    if (mDrawer.isNull() || !madeFor || madeFor != cosDoc.state()) {
        const host::FontMetrics& metrics = mPDEFont.metrics();
        mDrawer = host::TextDrawer(cosDoc, metrics, (metrics.flags & host::fontflags::Serif) != 0);
        mDrawerDoc = cosDoc.state();
    }
    return mDrawer;
}

std::string CPDFFont::ShowTextOperators(const char* text, double size, const host::CosObj& fontResources,
                                        std::u32string* missing, host::TextDirection paragraph)
{
    const host::TextDrawer drawer = GetTextDrawer();
    if (drawer.isNull() || !text)
        return std::string();
    const host::ShapedText line = drawer.shape(text, paragraph);
    // Characters the drawer could not show are added to `missing` once each, keeping what is
    // already there: with missing {A} and a line missing {A, B, B}, `missing` becomes {A, B}.
    if (missing) {
        std::unordered_set<char32_t> known(missing->begin(), missing->end());
        for (const char32_t c : line.missing)
            if (known.insert(c).second)
                missing->push_back(c);
    }
    // The font is named by mFontResourceName, the name the last InsertFont chose.
    return drawer.showOperators(line, mFontResourceName, size, fontResources);
}

// Copies one entry of a font's Cos tree into the context's destination, recursing for
// dictionaries, arrays and streams; it answers true, so enumeration always continues.
bool CPDFFont::FontCosObjEnumProc(const host::CosObj& key, const host::CosObj& value, FontCopyContext* context)
{
    const host::CosDoc& doc = context->mCosDoc;
    // Objects nested in a stream's attributes are made with the indirect flag off; elsewhere it is
    // on.
    const bool underStream = context->mDestKind == kDestStreamDictionary;
    switch (host::cosType(value)) {
    // A null value is not copied, so its key is absent from the copy.
    case host::CosType::Null:
        break;
    case host::CosType::Dictionary: {
        // A standard font's descriptor would tie the page to one face; the
        // viewer's own standard font serves.
        if (context->mFont->GetIsStandard() && !key.isNull() &&
            CString(host::atomToString(host::cosNameValue(key))).CompareNoCase("FontDescriptor") == 0)
            break;
        const host::CosObj copy = host::cosNewDict(doc, !underStream, 1);
        FontCopyContext inner{doc, copy, kDestDictionary, 0, context->mFont};
        host::cosEnumerate(value, [&inner](const host::CosObj& k, const host::CosObj& v) {
            return FontCosObjEnumProc(k, v, &inner);
        });
        Store(*context, key, copy);
        break;
    }
    case host::CosType::Array: {
        const int length = host::cosArrayLength(value);
        const host::CosObj copy = host::cosNewArray(doc, !underStream, length);
        // Null items are not put into the new array.
        for (int index = 0; index < length; ++index) {
            const host::CosObj item = host::cosArrayGet(value, index);
            switch (host::cosType(item)) {
            case host::CosType::Null:
                break;
            case host::CosType::Dictionary:
            case host::CosType::Array:
            case host::CosType::Stream: {
                // Composite items recurse with an array context, so Store puts each result at the
                // same index.
                FontCopyContext inner{doc, copy, kDestArray, index, context->mFont};
                // A null key is passed: Store does not read it for an array destination, and the
                // FontDescriptor test skips a null key.
                FontCosObjEnumProc(host::CosObj(), item, &inner);
                break;
            }
            default:
                host::cosArrayPut(copy, index, CopyScalar(item, doc));
                break;
            }
        }
        Store(*context, key, copy);
        break;
    }
    case host::CosType::Stream: {
        // The attribute dictionary is made direct, and its entries are copied under
        // kDestStreamDictionary so their nested objects are direct too.
        const host::CosObj attributes = host::cosNewDict(doc, false, 1);
        FontCopyContext inner{doc, attributes, kDestStreamDictionary, 0, context->mFont};
        host::cosEnumerate(value, [&inner](const host::CosObj& k, const host::CosObj& v) {
            return FontCosObjEnumProc(k, v, &inner);
        });
        // The data stays encoded as its filters say; the copied attributes
        // name the same filters.
        Store(*context, key,
              host::cosNewStream(doc, host::cosStreamData(value, host::CosStreamMode::Raw), attributes));
        break;
    }
    default:
        // A scalar is stored under the same key name in the copy.
        Store(*context, key, CopyScalar(value, doc));
        break;
    }
    return true;
}
