/*
 * Writes a block of text as content of one target page. Colour and font setters forward to the
 * owned CPDFFont. Insert acquires the page and has the font add its resource and a graphics state.
 * It measures the descent from a fixed sample and has SplitLines cut the text into lines with
 * their paragraph directions. CPDFTextLayout then places those lines, using callbacks that measure
 * text and produce show operators; the show callback also collects missing characters into
 * mMissing. From the result Insert builds the block, underline, frame and fill streams and adds
 * them in a fixed drawing order, followed by a link. StLines frees the lines on every exit path.
 */
#include "Libraries/Pdf/Pdf/CPDFText.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "Libraries/Corvale/Acrobat/StAcroAcquirePage.h"
#include "Libraries/Corvale/Utilities/UFixedUtils.h"
#include "Libraries/Pdf/Pdf/CCharArray.h"
#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "Libraries/Pdf/Pdf/CPDFElementUndoAdd.h"
#include "Libraries/Pdf/Pdf/CPDFFont.h"
#include "Libraries/Pdf/Pdf/CPDFMatrix.h"
#include "Libraries/Pdf/Pdf/CPDFTextLayout.h"
#include "Libraries/Pdf/Pdf/UPDFContentText.h"
#include "host/text.h"
#include "host/text_breaks.h"

namespace {

// Width and dash of each underline style 1 to 6; style 2 draws two lines.
struct UnderlineStyle {
    // Matched against the value given to SetUnderline.
    int style;
    double width;
    // Passed to InsertBorder as its dash.
    int dash;
};
// Style 3 draws a 3-point line; styles 4 to 6 are dashed with dash 1, 2 and 3.
constexpr UnderlineStyle kUnderlineStyles[] = {
    {1, 1.0, 0}, {2, 1.0, 0}, {3, 3.0, 0}, {4, 1.0, 1}, {5, 1.0, 2}, {6, 1.0, 3},
};
constexpr int kDoubleUnderline = 2;

void RequirePageHost() { ORV_REQUIRE_HOST(host::Area::PDModel, 6, 0, "gPDModelVersion >=PDModelHFT_VERSION_6"); }

// Frees the lines however Insert ends.
class StLines {
public:
    explicit StLines(CCharArray& lines) : mLines(lines) {}
    ~StLines() { mLines.FreeAll(); }
    // Not copyable, so FreeAll runs once per line array.
    StLines(const StLines&) = delete;
    StLines& operator=(const StLines&) = delete;

private:
    CCharArray& mLines;
};

} // namespace

// Defaults to no wrap, single spacing, fill mode 0, no underline and no background fill.
CPDFText::CPDFText()
    : mWordWrap(false),
      mSpacing(1.0),
      mRenderMode(0),
      mFillBorderRed(0),
      mFillBorderGreen(0),
      mFillBorderBlue(0),
      mFillBorder(false),
      mUnderline(0),
      mFont(new CPDFFont)
{
}

// mFont is owned and freed here.
CPDFText::~CPDFText() { delete mFont; }

void CPDFText::SetPDFDoc(CPDFDoc* doc)
{
    CPDFElement::SetPDFDoc(doc);
    // The font shares the element's document, so its font resource goes into the same document as
    // the text.
    mFont->SetPDFDoc(doc);
}

// A null pointer is taken as empty text.
void CPDFText::SetText(const char* text)
{
    // Kept as typed; the font's drawer encodes and escapes each line.
    mText = host::utf8Sanitized(text ? text : "").c_str();
}

void CPDFText::ReplaceSpecialChar(CString* text, char c)
{
    // GetLength() is read again each pass, so characters added by inserts are counted.
    for (int index = 0; index < text->GetLength(); ++index)
        if (text->GetAt(static_cast<unsigned>(index)) == c) {
            text->Insert(index, "\\");
            // The matched character has moved to index + 1. This step and the loop's own step move
            // past it, so it is not escaped twice. For example, "a(b" with '(' becomes "a\(b".
            ++index;
        }
}

void CPDFText::SetUnderline(int style)
{
    // Values outside the range keep the previous style.
    if (style >= 0 && style <= 6)
        mUnderline = style;
}

void CPDFText::SetRenderMode(int mode)
{
    if (mode >= 0 && mode <= 3)
        mRenderMode = mode;
}

void CPDFText::SetFillBorderColor(double red, double green, double blue)
{
    mFillBorderRed = red;
    mFillBorderGreen = green;
    mFillBorderBlue = blue;
    // Any call turns the fill on; nothing here turns it off.
    mFillBorder = true;
}

void CPDFText::SetFontColor(double red, double green, double blue)
{
    // The element's border colour is also the frame colour and the outline stroke colour used in
    // BlockContent.
    SetBorderColor(red, green, blue);
    mFont->SetFillFontColor(red, green, blue);
}

void CPDFText::SetFillFontColor(double red, double green, double blue) { mFont->SetFillFontColor(red, green, blue); }

void CPDFText::SetOutlineFont(bool outline) { mFont->SetOutlineFont(outline); }

bool CPDFText::SetFontStandard(const char* name, bool unused) { return mFont->SetFontStandard(name, unused); }

bool CPDFText::SetFontNameEmbedded(const char* name, bool embedded)
{
    return mFont->SetFontNameEmbedded(name, embedded);
}

void CPDFText::SplitLines(CCharArray& lines, std::vector<host::TextDirection>& directions) const
{
    const std::string_view text(mText, static_cast<size_t>(mText.GetLength()));
    // Directions are worked out over the whole text, so each line gets its paragraph's direction.
    const host::ParagraphDirections paragraphs(text);
    const std::vector<std::string_view> pieces = host::forcedLines(text);
    for (size_t i = 0; i < pieces.size(); ++i) {
        std::string_view piece = pieces[i];
        const bool last = i + 1 == pieces.size();
        // Only an empty last piece is dropped; an empty piece elsewhere still makes a blank line.
        if (last && piece.empty())
            break;
        // The last piece keeps its trailing blanks.
        if (!last)
            while (!piece.empty() && piece.back() == ' ')
                piece.remove_suffix(1);
        // The copy is allocated and later freed by StLines through FreeAll.
        char* line = CCharArray::NewLine(piece);
        lines.AddItem(&line);
        // One direction is pushed per line, so the two vectors stay parallel. The untrimmed piece
        // is used for the lookup.
        directions.push_back(paragraphs.of(pieces[i]));
    }
}

CString CPDFText::BlockContent(const char* gsName, double red, double green, double blue, const CString& operators,
                               const host::ASFixedMatrix* textMatrix) const
{
    const bool outline = mFont->GetOutline();
    CString content(" q ");
    UPDFContentText::AppendColor(content, red, green, blue, true);
    if (outline) {
        UPDFContentText::AppendColor(content, mBorderRed, mBorderGreen, mBorderBlue, false);
        UPDFContentText::AppendDash(content, mLineWidth, mDash, "[]0 d ");
    }
    content += "1 i /RelativeColorimetric ri /";
    content += gsName;
    content += " gs BT /";
    content += mFont->GetFontResourceName();
    content += " 1 Tf ";
    if (outline) {
        UPDFContentText::AppendFormat(content, "%d Tr ", mRenderMode);
        // Only modes 1 (stroke) and 2 (fill and stroke) stroke, so only they need a line width.
        if (mRenderMode == 1 || mRenderMode == 2)
            UPDFContentText::AppendFormat(content, "%.2f w ", mLineWidth);
    }
    // Without a matrix, nothing here sets Tm or resets the text state, and the layout's operators
    // are written as they are.
    if (textMatrix) {
        UPDFContentText::AppendMatrix(content, *textMatrix);
        content += "Tm 0 Tw 0 Tc 100 Tz 0 TL 0 Ts ";
    }
    content += operators;
    content += " ET Q ";
    return content;
}

bool CPDFText::Insert(long page)
{
    if (!mPDFMatrix || !mPDFDoc || host::PDDoc(*mPDFDoc).isNull())
        return false;
    const double size = mPDFMatrix->mScaleY;
    CCharArray lines;
    // Declared after lines, so it is destroyed first and frees the lines while the array still
    // exists.
    const StLines freeLines(lines);
    // Optional, so the page can still be notified after the try when a later step threw.
    std::optional<StAcroAcquirePage> acquired;
    bool result = true;
    try {
        RequirePageHost();
        acquired.emplace(*mPDFDoc, page);
        const host::PDPage pdPage = *acquired;
        mPDFMatrix->mPage = pdPage;
        const host::CosDoc cosDoc = *mPDFDoc;
        const host::CosObj pageDict = pdPage.dict();

        const host::CosObj resources = ResourcesOf(pdPage, false);
        const host::CosObj fonts = CategoryOf(resources, cosDoc, "Font", false);
        // Cleared so it holds only what this Insert meets.
        mMissing.Clear();

        mFont->SetUndo(mUndo);
        // Without an entry of its own the text would name another font.
        if (!mFont->InsertFont(page))
            return false;
        double red = 0, green = 0, blue = 0;
        mFont->GetFillFontColor(red, green, blue);

        char gsName[kNameSize];
        if (!InsertGraphicsState(page, cosDoc, resources, false, gsName))
            return false;

        host::ASFixedRect sample{};
        mFont->GetPDETextBBox(kDescentSample, &sample, size);
        // The sample's bottom at this size gives the block's descent.
        const double descent = UFixedUtils::FixedToReal(sample.bottom);

        std::vector<host::TextDirection> directions;
        SplitLines(lines, directions);
        CPDFTextLayout::Settings settings;
        settings.size = size;
        settings.descent = descent;
        settings.spacing = mSpacing;
        settings.wordWrap = mWordWrap;
        settings.underline = mUnderline;
        // Each missing character is named once, however many lines have it.
        settings.show = [this, &fonts](const char* line, host::TextDirection paragraph) {
            std::u32string missing;
            // Operators are made at scale 1 to match the font size 1 in BlockContent.
            const CString shown(mFont->ShowTextOperators(line, 1.0, fonts, &missing, paragraph).c_str());
            mMissing.Add(missing);
            return shown;
        };
        CPDFTextLayout layout(
            lines, *mPDFMatrix,
            [this, size](const char* text, host::ASFixedRect* box) { mFont->GetPDETextBBox(text, box, size); },
            settings, directions);
        CPDFTextLayout::Result placed;
        // When Layout fails, nothing is added, but result stays true and the page is still
        // notified.
        if (layout.Layout(placed)) {
            const CString content =
                BlockContent(gsName, red, green, blue, placed.operators, placed.straight ? &placed.textMatrix : nullptr);
            CString underlines;
            // Drop from each line's top, in fixed point. For example, size 12 and descent -3 give
            // 11 points.
            const long drop = host::fixedFromDouble(size + descent + 2);
            for (const CPDFTextLayout::Underline& line : placed.underlines) {
                CString one;
                InsertUnderline(one, drop, line.rect, line.matrix, red, green, blue, mUnderline, gsName);
                underlines += one;
            }
            CString frame;
            CString fill;
            // Outline text gets no frame or fill.
            if (!mFont->GetOutline()) {
                InsertBorder(frame, placed.frameRect, placed.frameMatrix, mLineWidth, mDash, mBorderRed, mBorderGreen,
                             mBorderBlue, kStroke, gsName);
                if (mFillBorder)
                    InsertBorder(fill, placed.frameRect, placed.frameMatrix, mLineWidth, mDash, mFillBorderRed,
                                 mFillBorderGreen, mFillBorderBlue, kFill, gsName);
            }
            // Streams put in front each go before everything, so both
            // orders draw fill, text, underlines, then the frame.
            const CString* const streams[] = {&fill, &content, &underlines, &frame};
            const bool after = mOrder == kOrderAfter;
            for (int i = 0; i < 4; ++i) {
                // Behind, the order is reversed: frame, underlines, block, fill, each put in front
                // of the existing content.
                const CString* text = streams[after ? i : 3 - i];
                // A failed add does not stop the rest; it only makes the result false.
                if (!AddContent(cosDoc, pageDict, *text, mOrder))
                    result = false;
            }
            if (mPDFAction)
                InsertAction(&placed.linkRect, pdPage);
        }
    } catch (const host::HostError& error) {
        KeepError(error);
        result = false;
    }
    // Notified even after an error, since some content may already have been added. Its own try
    // keeps a failure here.
    if (acquired) {
        try {
            host::notifyPageContentsChanged(*acquired);
        } catch (const host::HostError& error) {
            KeepError(error);
            result = false;
        }
    }
    return result;
}

bool CPDFText::InsertUnderline(CString& out, long drop, const host::ASFixedRect& rect,
                               const host::ASFixedMatrix& matrix, double red, double green, double blue, int style,
                               const char* gsName)
{
    // An unknown style leaves out empty.
    out.Empty();
    for (const UnderlineStyle& entry : kUnderlineStyles) {
        if (entry.style != style)
            continue;
        host::ASFixedRect line = rect;
        // For example, with top 100 and drop 11, the line sits at 89.
        line.top = static_cast<host::ASFixed>(rect.top - drop);
        if (style != kDoubleUnderline) {
            InsertBorder(out, line, matrix, entry.width, entry.dash, red, green, blue, kTopEdge, gsName);
            break;
        }
        const host::ASFixed y = line.top;
        // The two lines of style 2 sit 1 point above and 1 point below that position, 2 points
        // apart.
        line.top = y + host::fixedFromDouble(1.0);
        InsertBorder(out, line, matrix, entry.width, entry.dash, red, green, blue, kTopEdge, gsName);
        line.top = y + host::fixedFromDouble(1.0) - host::fixedFromDouble(2.0);
        CString second;
        // Built in its own string and appended, so the first line is kept.
        InsertBorder(second, line, matrix, entry.width, entry.dash, red, green, blue, kTopEdge, gsName);
        out += second;
        break;
    }
    return true;
}
