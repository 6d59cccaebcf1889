// A block of text written onto a page as page content: lines in one font,
// size and colour, placed by the placement matrix, wrapped at the page's
// crop box when asked, rotated, underlined, framed and filled, with a link
// over it when the element has an action.
//
// The text size is the placement matrix's vertical scale when Insert
// starts: callers set the scale to (size, size). The text is drawn at font
// size 1 and every scale comes from the text matrices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Libraries/Corvale/Run/MissingCharacters.h"
#include "Libraries/Pdf/Pdf/CPDFElement.h"
#include "Platform/CString.h"
#include "host/fixed.h"
#include "host/text_breaks.h"

class CCharArray;
class CPDFFont;
class CPDFTextLayout;

class CPDFText : public CPDFElement {
public:
    // The fixed text whose box gives the block's descent.
    static constexpr const char* kDescentSample = "VODOrurivi";

    CPDFText();
    ~CPDFText() override;

    // Also the font's document; set it before the font.
    void SetPDFDoc(CPDFDoc* doc) override;
    // Writes the block on the 0-based page. False without a matrix or a
    // document, when the page has no free resource name left, or when the
    // host failed (its message is kept).
    bool Insert(long page) override;

    // The text in the host's encoding (UTF-8), lines separated by carriage
    // returns. The font draws what it encodes, system fonts the rest.
    void SetText(const char* text);
    void SetWordWrap(bool wrap) { mWordWrap = wrap; }
    // Consecutive baselines are `spacing` times the text size apart.
    void SetSpacing(double spacing) { mSpacing = spacing; }
    // Styles 0 (none) to 6; others are ignored.
    void SetUnderline(int style);
    // Modes 0 to 3, written for outline fonts only; others are ignored.
    void SetRenderMode(int mode);
    // The background fill of the block, drawn from now on.
    void SetFillBorderColor(double red, double green, double blue);
    // Glyphs, outline and frame in one colour.
    void SetFontColor(double red, double green, double blue);
    void SetFillFontColor(double red, double green, double blue);
    void SetOutlineFont(bool outline);
    bool SetFontStandard(const char* name, bool unused);
    bool SetFontNameEmbedded(const char* name, bool embedded);

    // The content text of one line's underline, `drop` (fixed point) below
    // the top of `rect`, in the space `matrix` maps into the page. Always
    // true; an unknown style writes nothing.
    bool InsertUnderline(CString& out, long drop, const host::ASFixedRect& rect, const host::ASFixedMatrix& matrix,
                         double red, double green, double blue, int style, const char* gsName);
    // Inserts a backslash before every `c` of the text.
    static void ReplaceSpecialChar(CString* text, char c);

    const CString& GetText() const { return mText; }
    // The characters the last Insert found in no installed font (drawn as
    // the missing-glyph box).
    const std::u32string& GetMissingCharacters() const { return mMissing.InOrder(); }

private:
    // Fills the lines from the text: cut at its forced line ends (carriage
    // returns, the line and paragraph separators U+2028 and U+2029:
    // host::forcedLines), trailing blanks dropped from every piece that ends
    // at one, an empty last piece left out; `directions` gets the direction
    // of each line's paragraph.
    void SplitLines(CCharArray& lines, std::vector<host::TextDirection>& directions) const;
    // The content text of the block (without underlines, frame and fill).
    CString BlockContent(const char* gsName, double red, double green, double blue, const CString& operators,
                         const host::ASFixedMatrix* textMatrix) const;

    bool mWordWrap;
    double mSpacing;
    int32_t mRenderMode;
    double mFillBorderRed;
    double mFillBorderGreen;
    double mFillBorderBlue;
    bool mFillBorder;
    int32_t mUnderline;
    CString mText;
    CPDFFont* mFont;
    run::CharactersMet mMissing;
};
