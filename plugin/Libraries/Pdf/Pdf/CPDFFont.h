// The font of a block of text the plug-in writes into page content: a
// standard Type 1 font by name, or a system font, embedded or not; the
// fill colour and outline switch the text writer reads; the measuring of
// text set in the font; and the font's entry in a page's Font resources.
//
// InsertFont enters the font under the first free name NxF0 ... NxF9999
// of the page's Font resources. The font's dictionary (with its font file
// when embedded) is copied into a document once and every page of that
// document refers to the one copy.
#pragma once

#include <memory>

#include "Libraries/Pdf/Pdf/CPDFElement.h"
#include "host/cos.h"
#include "host/fixed.h"
#include "host/pde_fonts.h"
#include "host/text_drawing.h"

class CPDFFont : public CPDFElement {
public:
    // Cos type codes of the containers a copy is made into.
    enum EDestKind : int { kDestDictionary = 6, kDestArray = 7, kDestStreamDictionary = 8 };

    // What the copy procedure is handed with every entry.
    struct FontCopyContext {
        host::CosDoc mCosDoc;  // the document receiving the copies
        host::CosObj mDest;    // the container receiving them
        int mDestKind;         // EDestKind
        long mIndex;           // the index in mDest when it is an array
        CPDFFont* mFont;       // the font being copied
    };

    // The default font, Times-Roman, in black.
    CPDFFont();
    ~CPDFFont() override;

    // A standard Type 1 font; WinAnsiEncoding unless the name is exactly
    // "Symbol" or "ZapfDingbats". False, nothing changed, without a
    // document or when the host cannot make it.
    bool SetFontStandard(const char* name, bool unused);
    // The system font of that name, embedded or not. A font that is not
    // installed keeps the previous one and still answers true.
    bool SetFontNameEmbedded(const char* name, bool embedded);
    void SetOutlineFont(bool outline) { mOutline = outline; }
    bool GetOutline() const { return mOutline; }
    bool GetEmbedded() const { return mEmbedded; }
    bool GetIsStandard() const { return mIsStandard; }
    void SetFillFontColor(double red, double green, double blue);
    void GetFillFontColor(double& red, double& green, double& blue) const;
    // The name the last InsertFont gave the font; empty before the first.
    char* GetFontResourceName() { return mFontResourceName; }

    // Enters the font into the 0-based page's Font resources under a free
    // name and records the entry for undo. False without a document, when
    // every name is taken, or on a host error.
    bool InsertFont(long page);
    // The box of the text (UTF-8) set at the size, its baseline starting at
    // the origin: the font's own height, the width of the fonts that draw
    // it (this one, and system fonts for what it does not encode), set in
    // its paragraph's direction. False only for no text; a host failure
    // leaves `rect` as it was.
    bool GetPDETextBBox(const char* text, host::ASFixedRect* rect, double size,
                        host::TextDirection paragraph = host::TextDirection::Auto);
    // What draws text in this font into the document: the font for what it
    // encodes, system fonts for the rest. Null without a document.
    host::TextDrawer GetTextDrawer();
    // The operators drawing one line of UTF-8 text at the current text
    // position, the font already set at `size` under the name InsertFont
    // gave it; fallback fonts go into `fontResources` (the page's Font
    // resources). Characters no installed font has are added to `missing`.
    // The line is set in the direction of the paragraph it belongs to
    // (host/text_drawing.h).
    std::string ShowTextOperators(const char* text, double size, const host::CosObj& fontResources,
                                  std::u32string* missing = nullptr,
                                  host::TextDirection paragraph = host::TextDirection::Auto);

    // Copies one entry of a font's dictionary (or of a stream's or array's
    // inside it) into the context's container. A standard font leaves its
    // "FontDescriptor" out. Always true.
    static bool FontCosObjEnumProc(const host::CosObj& key, const host::CosObj& value, FontCopyContext* context);

private:
    // The font's dictionary in the document: the copy made earlier, or a
    // new one. `made` says which.
    host::CosObj FontCopyIn(const host::CosDoc& cosDoc, bool& made);
    void ReplaceFont(const host::PDEFont& font);

    double mFillColor[3];
    bool mOutline;
    bool mEmbedded;
    host::PDEFont mPDEFont;
    char mFontResourceName[kNameSize];
    bool mIsStandard;
    // The document the font was last copied into, and the copy.
    std::weak_ptr<void> mCopiedInto;
    host::CosObj mCopy;
    // The drawer for the font and document it was made for.
    host::TextDrawer mDrawer;
    std::weak_ptr<void> mDrawerDoc;
};
