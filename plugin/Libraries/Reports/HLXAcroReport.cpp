/*
 * Builds a monospaced text report as a new PDF document. CreateReportDoc fills the record, makes
 * the first page and draws its headings. ReportString and ReportIsolatedString pass text through
 * AddText into the record's line buffer. WriteWrappedLines cuts that buffer into lines and
 * WriteLine draws them, starting a new page through AddNewReportPage when the current one is full.
 * DrawLine makes each drawn line a content stream of its own, using the KibFont and KibBFont
 * resources that AddFontResourcesToPage puts on the page. All layout state lives in
 * HLXReportStruct between calls: the page index, the used height and the last line's depth.
 */
#include "Libraries/Reports/HLXAcroReport.h"

#include "host/fonts.h"
#include "host/text_drawing.h"

#include <QChar>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "Libraries/Corvale/Utilities/TextClusters.h"
#include "host/text.h"
#include "host/text_breaks.h"

#include "host/view_alerts.h"
#include "Libraries/Reports/HLXAcroStuff.h"
#include "Libraries/Reports/PDPGCONT.h"
#include "host/core.h"
#include "host/view_documents.h"

namespace {

constexpr const char* kRegularFont = "KibFont";
constexpr const char* kBoldFont = "KibBFont";

// Compares height with width only for a rectangle whose lower-left corner is at the origin.
bool IsPortrait(const host::ASFixedRect& rect) { return rect.top > rect.right; }

host::ASFixed Points(long value) { return host::fixedFromInt(value); }

// Four decimals, e.g. 72 points gives "72.0000".
std::string FixedText(host::ASFixed value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.4f", host::fixedToDouble(value));
    return text;
}

// The dictionary under `key` in `dict`, made (direct) when missing.
host::CosObj SubDict(const host::CosObj& dict, const char* key, const host::CosDoc& cosDoc)
{
    // Anything under the key that is not a dictionary is replaced, so callers can always put
    // entries into the result.
    host::CosObj sub = host::cosDictGet(dict, key);
    if (sub.isNull() || host::cosType(sub) != host::CosType::Dictionary) {
        sub = host::cosNewDict(cosDoc, false);
        host::cosDictPut(dict, key, sub);
    }
    return sub;
}

host::CosObj MakeFont(const host::CosDoc& cosDoc, const char* baseFont)
{
    // The font dictionary is indirect, unlike the direct sub-dictionaries, so other pages can
    // refer to this same object.
    const host::CosObj font = host::cosNewDict(cosDoc, true);
    host::cosDictPut(font, "Type", host::cosNewName(cosDoc, false, host::atomFromString("Font")));
    host::cosDictPut(font, "Subtype", host::cosNewName(cosDoc, false, host::atomFromString("Type1")));
    host::cosDictPut(font, "BaseFont", host::cosNewName(cosDoc, false, host::atomFromString(baseFont)));
    host::cosDictPut(font, "Encoding", host::cosNewName(cosDoc, false, host::atomFromString("WinAnsiEncoding")));
    return font;
}

// The font objects another page of the same document already names.
host::CosObj SharedFont(const host::PDDoc& doc, const char* resourceName)
{
    // An empty document has no page 0 to share from, so a null object is returned; only page 0's
    // resources are ever searched.
    if (host::pageCount(doc) == 0)
        return {};
    host::PDPage first = host::acquirePage(doc, 0);
    const host::CosObj resources = host::cosDictGet(first.dict(), "Resources");
    host::CosObj font;
    if (!resources.isNull() && host::cosType(resources) == host::CosType::Dictionary) {
        const host::CosObj fonts = host::cosDictGet(resources, "Font");
        if (!fonts.isNull() && host::cosType(fonts) == host::CosType::Dictionary)
            font = host::cosDictGet(fonts, resourceName);
    }
    host::releasePage(first);
    return font;
}

using Runs = std::vector<HLXReportStruct::Run>;

// Every Courier character's advance, in ems: the widths the report's wrap
// widths are counted in.
constexpr double kCourierAdvance = 0.6;

// The pieces a stretch of the writer's own text is shaped in, left to
// right, so that the line keeps reading left to right: a right-to-left
// stretch before the first left-to-right character (with the numbers and
// marks that go with it) stands apart, as in a left-to-right line; the rest
// begins left to right. A document's text is one piece in its own direction.
std::vector<std::string_view> Pieces(std::string_view text, bool isolated)
{
    // Scans to the first strong character: a left-to-right one first means one piece, and so does
    // text with no strong character at all.
    if (isolated || text.empty())
        return {text};
    size_t firstRtl = std::string_view::npos;
    for (size_t at = 0, next = 0; at < text.size(); at = next) {
        const QChar::Direction direction = QChar::direction(textclusters::DecodeAt(text, at, next));
        if (direction == QChar::DirL)
            return {text};
        if (direction == QChar::DirR || direction == QChar::DirAL) {
            firstRtl = at;
            break;
        }
    }
    if (firstRtl == std::string_view::npos)
        return {text};
    size_t end = firstRtl;
    // Neutrals are passed over without moving end, so spaces and punctuation after the last
    // right-to-left character or number go to the third piece; e.g. two spaces, a Hebrew word, "
    // 12, done" gives the two spaces, the word with " 12", and ", done".
    for (size_t at = firstRtl, next = 0; at < text.size(); at = next) {
        const QChar::Direction direction = QChar::direction(textclusters::DecodeAt(text, at, next));
        if (direction == QChar::DirL)
            break;
        if (direction == QChar::DirR || direction == QChar::DirAL || direction == QChar::DirEN ||
            direction == QChar::DirAN || direction == QChar::DirNSM)
            end = next;
    }
    std::vector<std::string_view> pieces;
    if (firstRtl > 0)
        pieces.push_back(text.substr(0, firstRtl));
    pieces.push_back(text.substr(firstRtl, end - firstRtl));
    if (end < text.size())
        pieces.push_back(text.substr(end));
    return pieces;
}

double RunsWidth(const host::TextDrawer& drawer, const Runs& runs, double size)
{
    double width = 0;
    for (const HLXReportStruct::Run& run : runs)
        for (const std::string_view piece : Pieces(run.text, run.isolated))
            if (!piece.empty())
                width += drawer.width(piece, size, run.direction);
    return width;
}

// The operators that show the runs at the current text position, the
// chosen font set under `resource`; what no font has is added to `missing`.
std::string RunsOperators(const host::TextDrawer& drawer, const Runs& runs, const char* resource, double size,
                          const host::CosObj& fonts, std::u32string& missing)
{
    std::string operators;
    for (const HLXReportStruct::Run& run : runs)
        for (const std::string_view piece : Pieces(run.text, run.isolated)) {
            if (piece.empty())
                continue;
            // Characters the drawer's fonts lack are gathered for the caller to note.
            const host::ShapedText shaped = drawer.shape(piece, run.direction);
            operators += drawer.showOperators(shaped, resource, size, fonts);
            missing += shaped.missing;
        }
    return operators;
}

std::string Joined(const Runs& runs)
{
    std::string text;
    for (const HLXReportStruct::Run& run : runs)
        text += run.text;
    return text;
}

// The runs before (`before`) or from the byte `offset` of their joined text.
Runs Split(const Runs& runs, size_t offset, bool before)
{
    Runs part;
    size_t start = 0;
    for (const HLXReportStruct::Run& run : runs) {
        const size_t end = start + run.text.size();
        if (before && start < offset)
            part.push_back({run.text.substr(0, std::min(run.text.size(), offset - start)), run.isolated, run.direction});
        else if (!before && end > offset)
            part.push_back({run.text.substr(offset > start ? offset - start : 0), run.isolated, run.direction});
        start = end;
    }
    return part;
}

// Where the first line of `runs` ends (byte offsets of their joined text):
// at the first place a line may break past `soft` (after one of
// `alsoAfter` too), within `most`; nothing when none ends within them.
std::optional<host::LineEnd> FirstLineEnd(const host::TextDrawer& drawer, const Runs& runs, double size, double soft,
                                          double most, std::string_view alsoAfter)
{
    const std::string text = Joined(runs);
    // Printable ASCII is Courier's alone: its width is counted.
    size_t ascii = 0;
    // The prefix stops at the first control byte or byte of 0x7F or above, so any multi-byte UTF-8
    // character ends it.
    while (ascii < text.size() && text[ascii] >= 0x20 && text[ascii] < 0x7F)
        ++ascii;
    // Inside the prefix the width is counted, e.g. 10 characters at size 8 give 48 points; past it
    // the runs up to end are shaped and measured.
    const auto width = [&](size_t end) {
        return end <= ascii ? static_cast<double>(end) * kCourierAdvance * size
                            : RunsWidth(drawer, Split(runs, end, true), size);
    };
    return host::firstLineEnd(text, {most, soft}, width, alsoAfter);
}

// How far the runs reach above and below their baseline at `size`: the
// tallest font that draws them.
std::pair<double, double> RunsExtent(const host::TextDrawer& drawer, const Runs& runs, double size)
{
    double ascent = 0, depth = 0;
    for (const HLXReportStruct::Run& run : runs)
        for (const std::string_view piece : Pieces(run.text, run.isolated)) {
            if (piece.empty())
                continue;
            const host::ShapedText shaped = drawer.shape(piece, run.direction);
            ascent = std::max(ascent, shaped.ascent * size);
            // The descent is negative below the baseline, so it is negated into a depth.
            depth = std::max(depth, -shaped.descent * size);
        }
    return {ascent, depth};
}

// The width of the report's text area.
double TextAreaWidth(const HLXReportStruct* report)
{
    return host::fixedToDouble(report->innerRect.right) - host::fixedToDouble(report->innerRect.left);
}

// Draws one line of runs on the page as a content stream of its own, at
// (x, y) (fixed point); what no font has is noted at `place`.
void DrawLine(HLXReportStruct* report, const host::PDDoc& doc, int pageIndex, int fontSize, const Runs& runs,
              bool bold, host::ASFixed x, host::ASFixed y, const std::string& place)
{
    try {
        host::PDPage page = host::acquirePage(doc, pageIndex);
        const host::DoubleMatrix m = host::toDouble(host::pageDefaultMatrix(page));
        // The cm matrix is [p q -q p tx ty]: no turn for 0, a quarter turn for 90 and 270, a half
        // turn for 180, with the translation from the page's default matrix, its h and v swapped
        // for quarter turns.
        double p = 1, q = 0, tx = m.h, ty = m.v;
        switch (host::pageRotation(page)) {
        case 0:
            break;
        case 90:
            p = 0, q = 1, tx = m.v, ty = m.h;
            break;
        case 180:
            p = -1, q = 0;
            break;
        case 270:
            p = 0, q = -1, tx = m.v, ty = m.h;
            break;
        default:
            host::alertNote("Should not reach here!");
            break;
        }
        char head[200];
        const char* resource = bold ? kBoldFont : kRegularFont;
        // q == 0 writes 0.0 instead of -q, so no "-0.000000" appears in the matrix.
        std::snprintf(head, sizeof head, "%f %f %f %f %f %f cm BT /%s %d Tf ", p, q, q == 0 ? 0.0 : -q, p, tx, ty,
                      resource, fontSize);
        // Must come before the page's Font dictionary is read below, or the drawer would be handed
        // fonts without KibFont and KibBFont.
        AddFontResourcesToPage(page);
        // Courier draws what WinAnsi encodes; system fonts go into the
        // page's fonts beside it.
        host::TextDrawer drawer = report ? (bold ? report->boldDrawer : report->regularDrawer) : host::TextDrawer();
        if (drawer.isNull())
            drawer = host::TextDrawer(host::cosDocOf(doc), host::standardFontMetrics(bold ? "Courier-Bold" : "Courier"));
        const host::CosObj fonts = host::cosDictGet(host::cosDictGet(page.dict(), "Resources"), "Font");
        std::u32string missing;
        // E.g. "... cm BT /KibFont 8 Tf 72.0000 700.0000 TD " followed by the show operators, then
        // "ET".
        const std::string content = head + FixedText(x) + " " + FixedText(y) + " TD " +
                                    RunsOperators(drawer, runs, resource, fontSize, fonts, missing) + "ET";
        AddThisBufferToPageAsStream(page, content);
        host::releasePage(page);
        // Missing characters are noted only after the line was written and its page released.
        if (report)
            report->missing.Note(place, missing);
    } catch (const std::exception&) {
        // The line is missing from the page; the report goes on.
    }
}

// Page indexes are zero-based, so index 0 gives "Report page 1".
std::string PagePlace(long page) { return "Report page " + std::to_string(page + 1); }

// The distance from the baseline of the line before (the top of the text
// area for the first) to that of a line reaching `ascent` above its
// baseline: the line height, or more where a taller font draws either line.
double LineAdvance(const HLXReportStruct* report, double ascent)
{
    // E.g. line height 8, previous depth 2 and ascent 7 give max(8, 9) = 9 points.
    return std::max(static_cast<double>(report->lineHeight), report->previousDepth + ascent);
}

host::ASFixed Baseline(const HLXReportStruct* report)
{
    // Both values are measured down from the text area's top, so the baseline is that top minus
    // the used height.
    return report->innerRect.top - host::fixedFromDouble(report->usedHeight);
}

void WriteLine(HLXReportStruct* report, bool bold)
{
    const host::TextDrawer& drawer = bold ? report->boldDrawer : report->regularDrawer;
    const auto [ascent, depth] = RunsExtent(drawer, report->lineBuffer, static_cast<double>(report->lineHeight));
    // A full page gets a new one after the last page, which becomes current.
    if (ReportPageIsFull(report, LineAdvance(report, ascent)))
        AddNewReportPage(report, host::pageCount(report->pdDoc) - 1);
    report->linesOnPage += 1;
    // The advance is computed again after a possible page break, because AddNewReportPage sets
    // previousDepth to 0 and the first line on a page then advances by max(line height, ascent).
    report->usedHeight += LineAdvance(report, ascent);
    report->previousDepth = depth;
    const host::ASFixed y = Baseline(report);
    DrawLine(report, report->pdDoc, static_cast<int>(report->pageIndex), static_cast<int>(report->lineHeight),
             report->lineBuffer, bold, report->innerRect.left, y,
             PagePlace(report->pageIndex) + ", line " + std::to_string(report->linesOnPage));
    // The box reaches from 2 points below the baseline to lineHeight - 2 above it, across the text
    // area.
    report->lastLineBox = {report->innerRect.left, y + Points(report->lineHeight - 2), report->innerRect.right,
                           y - Points(2)};
    report->lineBuffer.clear();
}

// Writes the lines that the wrap ends within the line being assembled.
void WriteWrappedLines(HLXReportStruct* report, bool bold)
{
    const double size = static_cast<double>(report->lineHeight);
    // W is 90 Courier characters on a portrait page and 120 on a landscape one. E.g. at size 8 in
    // portrait, soft is 90 × 0.6 × 8 = 432 points and most is min(504, text area width).
    const double wrap = IsPortrait(report->pageRect) ? 90 : 120;
    const double most = std::min((wrap + 15) * kCourierAdvance * size, TextAreaWidth(report));
    const host::TextDrawer& drawer = bold ? report->boldDrawer : report->regularDrawer;
    for (;;) {
        const std::optional<host::LineEnd> end =
            FirstLineEnd(drawer, report->lineBuffer, size, wrap * kCourierAdvance * size, most, "/_");
        // With no line end within the limits, the buffer's tail waits for more text or a carriage
        // return.
        if (!end)
            return;
        // The rest starts at next while the drawn line stops at drawnEnd, so any bytes between are
        // dropped. The rest must be split off before lineBuffer is overwritten.
        Runs rest = Split(report->lineBuffer, end->next, false);
        report->lineBuffer = Split(report->lineBuffer, end->drawnEnd, true);
        WriteLine(report, bold);
        report->lineBuffer = std::move(rest);
    }
}

void AddText(const char* text, HLXReportStruct* report, bool bold, bool isolated)
{
    // A null report or text, or a report without a document, draws nothing.
    if (!report || !text || report->pdDoc.isNull())
        return;
    // The writer ends its lines with carriage returns; a document's text
    // (a title) ends a line at each of its forced line ends (CR LF, the
    // line and paragraph separators) and keeps the direction of its
    // paragraph on each line.
    const std::string_view all(text);
    // Paragraph directions are found over the whole text, so each wrapped line of a paragraph
    // keeps that paragraph's direction.
    const std::optional<host::ParagraphDirections> directions =
        isolated ? std::optional<host::ParagraphDirections>(all) : std::nullopt;
    std::vector<std::string_view> pieces;
    if (isolated) {
        pieces = host::forcedLines(all);
    } else {
        // Splits at each CR, e.g. "a\rb" gives "a" and "b". A trailing CR leaves an empty last
        // piece, so "\r\r" writes two lines.
        for (size_t begin = 0;;) {
            const size_t stop = all.find('\r', begin);
            pieces.push_back(all.substr(begin, stop == std::string_view::npos ? all.npos : stop - begin));
            if (stop == std::string_view::npos)
                break;
            begin = stop + 1;
        }
    }
    for (size_t k = 0; k < pieces.size(); ++k) {
        const std::string_view piece = pieces[k];
        if (!piece.empty()) {
            Runs& line = report->lineBuffer;
            // The writer's own text joins the last run unless that run is isolated, and isolated
            // text always gets a run of its own, so its direction is kept.
            if (!isolated && !line.empty() && !line.back().isolated)
                line.back().text += piece;
            else
                line.push_back({std::string(piece), isolated,
                                directions ? directions->of(piece) : host::TextDirection::Auto});
            WriteWrappedLines(report, bold);
        }
        // Each break between pieces writes the line, even an empty one that only advances by the
        // line height. Text after the last break stays buffered.
        if (k + 1 < pieces.size())
            WriteLine(report, bold);
    }
}

} // namespace

void AddProcSetToPage(const host::PDPage& page)
{
    const host::CosDoc cosDoc = host::cosDocOf(page.doc());
    const host::CosObj resources = SubDict(page.dict(), "Resources", cosDoc);
    // A ProcSet that is already there is kept as it is.
    if (host::cosDictKnown(resources, "ProcSet"))
        return;
    const host::CosObj procSet = host::cosNewArray(cosDoc, false, 2);
    host::cosArrayInsert(procSet, 0, host::cosNewName(cosDoc, false, host::atomFromString("PDF")));
    host::cosArrayInsert(procSet, 1, host::cosNewName(cosDoc, false, host::atomFromString("Text")));
    host::cosDictPut(resources, "ProcSet", procSet);
}

void AddFontResourcesToPage(const host::PDPage& page)
{
    const host::CosDoc cosDoc = host::cosDocOf(page.doc());
    const host::CosObj resources = SubDict(page.dict(), "Resources", cosDoc);
    const host::CosObj fonts = SubDict(resources, "Font", cosDoc);
    const std::pair<const char*, const char*> wanted[] = {{kRegularFont, "Courier"}, {kBoldFont, "Courier-Bold"}};
    for (const auto& [resourceName, baseFont] : wanted) {
        // Names the page already has are kept. Otherwise page 0's object is reused when it is a
        // dictionary, else a new font is made: the first page makes them and later pages share
        // them.
        if (host::cosDictKnown(fonts, resourceName))
            continue;
        host::CosObj font = SharedFont(page.doc(), resourceName);
        if (font.isNull() || host::cosType(font) != host::CosType::Dictionary)
            font = MakeFont(cosDoc, baseFont);
        host::cosDictPut(fonts, resourceName, font);
    }
}

void AddThisBufferToPageAsStream(const host::PDPage& page, const std::string& content)
{
    const host::CosObj stream = host::cosNewStream(host::cosDocOf(page.doc()), content, host::cosNewNull());
    PDPageAppendContentStream(page, stream);
}

void AddLineOfText(const host::PDDoc& doc, int pageIndex, int fontSize, const std::string& text, bool bold,
                   host::ASFixed x, host::ASFixed y)
{
    // No report is passed, so nothing is noted about missing characters.
    DrawLine(nullptr, doc, pageIndex, fontSize, {{text, false}}, bold, x, y, std::string());
}

void AddNewReportPage(HLXReportStruct* report, long afterIndex)
{
    // The index moves on before the page exists, on the basis that the new page is always the
    // last: -1 becomes 0 for the first page.
    report->pageIndex += 1;
    host::PDPage page = host::createPage(report->pdDoc, static_cast<int>(afterIndex), report->pageRect);
    AddProcSetToPage(page);
    AddFontResourcesToPage(page);
    if (!report->footerText.empty()) {
        std::string footer = report->footerText;
        // The page number is the created page's own, shown one-based.
        if (report->addPageNumber)
            footer += std::to_string(host::pageNumber(page) + 1);
        if (report->addDate) {
            char date[400];
            HLXGetCurrentDateAsString(date, true, true, true);
            footer += "  ";
            footer += date;
        }
        // The footer is bold, at size 12, at 72 by 28 points.
        DrawLine(report, report->pdDoc, host::pageNumber(page), 12, {{footer, false}}, true, Points(72), Points(28),
                 PagePlace(host::pageNumber(page)) + ", footer");
    }
    host::releasePage(page);
    // The layout counters start again for the new page.
    report->linesOnPage = 0;
    report->usedHeight = 0;
    report->previousDepth = 0;
}

void CreateReportDoc(const char* title, const char* heading1, const char* heading2, const char* pathText,
                     const char* footerText, bool addPageNumber, bool addDate, const host::ASFixedRect& pageRect,
                     long lineHeight, HLXReportStruct* report)
{
    // The title and footer text are cut to their limits by utf8Prefix.
    report->docTitle = host::utf8Prefix(title ? title : "", kReportTitleLimit);
    report->lineHeight = lineHeight;
    report->pageRect = pageRect;
    report->innerRect = {pageRect.left + Points(72), pageRect.top - Points(72), pageRect.right - Points(72),
                         pageRect.bottom + Points(72)};
    report->linesOnPage = 0;
    report->lineBuffer.clear();
    report->addPageNumber = addPageNumber;
    report->addDate = addDate;
    report->lastLineBox = {};
    report->footerText = host::utf8Prefix(footerText ? footerText : "", kReportFooterLimit);

    report->pdDoc = host::createDocument();
    report->regularDrawer = host::TextDrawer(host::cosDocOf(report->pdDoc), host::standardFontMetrics("Courier"));
    report->boldDrawer = host::TextDrawer(host::cosDocOf(report->pdDoc), host::standardFontMetrics("Courier-Bold"));
    report->missing.Clear();
    // -1 makes AddNewReportPage create page 0 and make it current.
    report->pageIndex = -1;
    AddNewReportPage(report, -1);

    const host::ASFixed x = pageRect.left + Points(72);
    const std::string heading = PagePlace(0) + ", heading";
    if (heading1)
        DrawLine(report, report->pdDoc, 0, 18, {{heading1, false}}, true, x, pageRect.top - Points(46), heading);
    if (heading2)
        DrawLine(report, report->pdDoc, 0, 14, {{heading2, false}}, true, x, pageRect.top - Points(61), heading);
    if (pathText) {
        // The first characters of the path, cut into lines after a "/" or
        // a blank past P characters' width, or at P + 15.
        std::string_view path(pathText);
        size_t end = 0;
        // The limit counts decoded characters, not bytes: DecodeAt moves end past one character on
        // each step.
        for (size_t n = 0; n < kReportPathLimit && end < path.size(); ++n)
            textclusters::DecodeAt(path, end, end);
        Runs rest{{std::string(path.substr(0, end)), false}};
        const double wrap = IsPortrait(pageRect) ? 65 : 95;
        const double size = 10;
        const double most = std::min((wrap + 15) * kCourierAdvance * size, TextAreaWidth(report));
        // With no line end left, the whole remainder is drawn, and splitting at its full size
        // leaves nothing, which ends the loop.
        for (long k = 0; !rest.empty() && !rest.front().text.empty(); ++k) {
            const std::optional<host::LineEnd> end =
                FirstLineEnd(report->boldDrawer, rest, size, wrap * kCourierAdvance * size, most, "/");
            const size_t whole = rest.front().text.size();
            DrawLine(report, report->pdDoc, 0, 10, Split(rest, end ? end->drawnEnd : whole, true), true, x,
                     pageRect.top - Points(74 + 10 * k), heading);
            rest = Split(rest, end ? end->next : whole, false);
        }
    }

    // avDoc stays null while the two opening carriage returns write two empty body lines; the
    // window is stored only after them.
    report->avDoc = nullptr;
    host::AVDoc* window = nullptr;
    try {
        window = host::openDocFromPDDoc(report->pdDoc, report->docTitle);
    } catch (const std::exception&) {
        window = nullptr; // a host without windows keeps the document only
    }
    ReportString("\r", report, false);
    ReportString("\r", report, false);
    report->avDoc = window;
}

void ReportString(const char* text, HLXReportStruct* report, bool bold) { AddText(text, report, bold, false); }

void ReportIsolatedString(const char* text, HLXReportStruct* report, bool bold)
{
    AddText(text, report, bold, true);
}

void ReportInt32(long value, HLXReportStruct* report, bool bold)
{
    ReportString(std::to_string(value).c_str(), report, bold);
}

void ReportPreString(const char* text, HLXReportStruct* report, bool bold)
{
    if (!report || !text || report->pdDoc.isNull())
        return;
    // The marker sits on the last written line's baseline. usedHeight and linesOnPage stay
    // unchanged, so the next line is not moved.
    const host::ASFixed y = Baseline(report);
    const host::ASFixed x = report->innerRect.left - Points(10);
    DrawLine(report, report->pdDoc, static_cast<int>(report->pageIndex), static_cast<int>(report->lineHeight),
             {{text, false}}, bold, x, y,
             PagePlace(report->pageIndex) + ", line " + std::to_string(report->linesOnPage));
    report->lastLineBox = {x, y + Points(report->lineHeight - 2), report->innerRect.right, y - Points(2)};
}

bool ReportPageIsFull(const HLXReportStruct* report, double advance)
{
    // A page without lines always takes a line, however tall.
    if (report->linesOnPage == 0)
        return false;
    const double height = host::fixedToDouble(report->innerRect.top - report->innerRect.bottom);
    // The 1e-6 margin absorbs rounding in the summed advances, e.g. used 640 plus advance 9
    // against height 648 is full.
    return report->usedHeight + advance > height + 1e-6;
}

host::PDPage AcquireCurrentReportPage(const HLXReportStruct* report)
{
    if (!report || report->pdDoc.isNull())
        return {};
    try {
        // An acquired page is the caller's to release; a failed acquire gives a null page.
        return host::acquirePage(report->pdDoc, static_cast<int>(report->pageIndex));
    } catch (const std::exception&) {
        return {};
    }
}

void SetBoxOverLastReportedLine(HLXReportStruct* report, long left, long top, long right, long bottom)
{
    if (report)
        report->lastLineBox = {static_cast<host::ASFixed>(left), static_cast<host::ASFixed>(top),
                               static_cast<host::ASFixed>(right), static_cast<host::ASFixed>(bottom)};
}

void GetBoxOverLastReportedLine(const HLXReportStruct* report, host::ASFixedRect* box)
{
    if (report && box)
        *box = report->lastLineBox;
}

void DoneWithReportDoc(HLXReportStruct*, bool) {}

std::vector<std::string> TakeMissingCharacters(HLXReportStruct* report)
{
    return report ? report->missing.Take() : std::vector<std::string>();
}

void CloseReportDoc(HLXReportStruct* report)
{
    if (!report)
        return;
    // Closing an open window takes its document with it; otherwise the document is closed on its
    // own.
    if (report->avDoc && host::isDocOpen(report->avDoc))
        host::closeDoc(report->avDoc);
    else if (!report->pdDoc.isNull())
        host::closeDocument(report->pdDoc);
    *report = HLXReportStruct{};
}
