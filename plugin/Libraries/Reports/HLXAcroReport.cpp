#include "Libraries/Reports/HLXAcroReport.h"

#include "host/fonts.h"
#include "host/text_drawing.h"

#include <cmath>
#include <cstdio>

#include "host/view_alerts.h"
#include "Libraries/Reports/HLXAcroStuff.h"
#include "Libraries/Reports/PDPGCONT.h"
#include "host/core.h"
#include "host/view_documents.h"

namespace {

constexpr const char* kRegularFont = "KibFont";
constexpr const char* kBoldFont = "KibBFont";

bool IsPortrait(const host::ASFixedRect& rect) { return rect.top > rect.right; }

host::ASFixed Points(long value) { return host::fixedFromInt(value); }

std::string FixedText(host::ASFixed value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.4f", host::fixedToDouble(value));
    return text;
}

// The dictionary under `key` in `dict`, made (direct) when missing.
host::CosObj SubDict(const host::CosObj& dict, const char* key, const host::CosDoc& cosDoc)
{
    host::CosObj sub = host::cosDictGet(dict, key);
    if (sub.isNull() || host::cosType(sub) != host::CosType::Dictionary) {
        sub = host::cosNewDict(cosDoc, false);
        host::cosDictPut(dict, key, sub);
    }
    return sub;
}

host::CosObj MakeFont(const host::CosDoc& cosDoc, const char* baseFont)
{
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

void WriteLine(HLXReportStruct* report, bool bold)
{
    if (ReportPageIsFull(report))
        AddNewReportPage(report, host::pageCount(report->pdDoc) - 1);
    report->linesOnPage += 1;
    const host::ASFixed y = report->innerRect.top - Points(report->linesOnPage * report->lineHeight);
    AddLineOfText(report->pdDoc, static_cast<int>(report->pageIndex), static_cast<int>(report->lineHeight),
                  report->lineBuffer, bold, report->innerRect.left, y);
    report->lastLineBox = {report->innerRect.left, y + Points(report->lineHeight - 2), report->innerRect.right,
                           y - Points(2)};
    report->lineBuffer.clear();
}

} // namespace

void AddProcSetToPage(const host::PDPage& page)
{
    const host::CosDoc cosDoc = host::cosDocOf(page.doc());
    const host::CosObj resources = SubDict(page.dict(), "Resources", cosDoc);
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
    try {
        host::PDPage page = host::acquirePage(doc, pageIndex);
        const host::DoubleMatrix m = host::toDouble(host::pageDefaultMatrix(page));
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
        std::snprintf(head, sizeof head, "%f %f %f %f %f %f cm BT /%s %d Tf ", p, q, q == 0 ? 0.0 : -q, p, tx, ty,
                      resource, fontSize);
        AddFontResourcesToPage(page);
        // Courier draws what WinAnsi encodes; system fonts go into the
        // page's fonts beside it.
        const host::CosDoc cosDoc = host::cosDocOf(doc);
        const host::TextDrawer drawer(cosDoc, host::standardFontMetrics(bold ? "Courier-Bold" : "Courier"));
        const host::CosObj fonts = host::cosDictGet(host::cosDictGet(page.dict(), "Resources"), "Font");
        const std::string content = head + FixedText(x) + " " + FixedText(y) + " TD " +
                                    drawer.showOperators(drawer.shape(text), resource, fontSize, fonts) + "ET";
        AddThisBufferToPageAsStream(page, content);
        host::releasePage(page);
    } catch (const std::exception&) {
        // The line is missing from the page; the report goes on.
    }
}

void AddNewReportPage(HLXReportStruct* report, long afterIndex)
{
    report->pageIndex += 1;
    host::PDPage page = host::createPage(report->pdDoc, static_cast<int>(afterIndex), report->pageRect);
    AddProcSetToPage(page);
    AddFontResourcesToPage(page);
    if (!report->footerText.empty()) {
        std::string footer = report->footerText;
        if (report->addPageNumber)
            footer += std::to_string(host::pageNumber(page) + 1);
        if (report->addDate) {
            char date[400];
            HLXGetCurrentDateAsString(date, true, true, true);
            footer += "  ";
            footer += date;
        }
        AddLineOfText(report->pdDoc, host::pageNumber(page), 12, footer, true, Points(72),
                      Points(28));
    }
    host::releasePage(page);
    report->linesOnPage = 0;
}

void CreateReportDoc(const char* title, const char* heading1, const char* heading2, const char* pathText,
                     const char* footerText, bool addPageNumber, bool addDate, const host::ASFixedRect& pageRect,
                     long lineHeight, HLXReportStruct* report)
{
    report->docTitle = std::string(title ? title : "").substr(0, kReportTitleLimit);
    report->lineHeight = lineHeight;
    report->pageRect = pageRect;
    report->innerRect = {pageRect.left + Points(72), pageRect.top - Points(72), pageRect.right - Points(72),
                         pageRect.bottom + Points(72)};
    report->linesOnPage = 0;
    report->lineBuffer.clear();
    report->addPageNumber = addPageNumber;
    report->addDate = addDate;
    report->lastLineBox = {};
    report->footerText = footerText ? std::string(footerText).substr(0, kReportFooterLimit) : std::string();

    report->pdDoc = host::createDocument();
    report->pageIndex = -1;
    AddNewReportPage(report, -1);

    const bool portrait = IsPortrait(pageRect);
    const host::ASFixed x = pageRect.left + Points(72);
    if (heading1)
        AddLineOfText(report->pdDoc, 0, 18, heading1, true, x, pageRect.top - Points(46));
    if (heading2)
        AddLineOfText(report->pdDoc, 0, 14, heading2, true, x, pageRect.top - Points(61));
    if (pathText) {
        const std::string path = std::string(pathText).substr(0, kReportPathLimit);
        const size_t wrap = portrait ? 65 : 95;
        std::string line;
        long k = 0;
        for (size_t n = 0; n < path.size(); ++n) {
            const char c = path[n];
            const size_t i = line.size();
            line.push_back(c);
            if ((i >= wrap && (c == '/' || c == ' ')) || i == wrap + 15 || n + 1 == path.size()) {
                AddLineOfText(report->pdDoc, 0, 10, line, true, x,
                              pageRect.top - Points(74 + 10 * k));
                line.clear();
                ++k;
            }
        }
    }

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

void ReportString(const char* text, HLXReportStruct* report, bool bold)
{
    if (!report || !text || report->pdDoc.isNull())
        return;
    const size_t wrap = IsPortrait(report->pageRect) ? 90 : 120;
    for (const char* at = text; *at; ++at) {
        const char c = *at;
        if (c == '\r') {
            WriteLine(report, bold);
            continue;
        }
        const size_t length = report->lineBuffer.size();
        // A character of several bytes is never cut by the hard limit.
        const bool whole = (static_cast<unsigned char>(at[1]) & 0xC0) != 0x80;
        const bool breaks = whole && (length >= wrap + 15 || (length > wrap && (c == ' ' || c == '/' || c == '_')));
        report->lineBuffer.push_back(c);
        if (breaks)
            WriteLine(report, bold);
    }
}

void ReportInt32(long value, HLXReportStruct* report, bool bold)
{
    ReportString(std::to_string(value).c_str(), report, bold);
}

void ReportPreString(const char* text, HLXReportStruct* report, bool bold)
{
    if (!report || !text || report->pdDoc.isNull())
        return;
    const host::ASFixed y = report->innerRect.top - Points(report->linesOnPage * report->lineHeight);
    const host::ASFixed x = report->innerRect.left - Points(10);
    AddLineOfText(report->pdDoc, static_cast<int>(report->pageIndex), static_cast<int>(report->lineHeight),
                  text, bold, x, y);
    report->lastLineBox = {x, y + Points(report->lineHeight - 2), report->innerRect.right, y - Points(2)};
}

bool ReportPageIsFull(const HLXReportStruct* report)
{
    if (report->linesOnPage == 0)
        return false;
    const long height = static_cast<long>(
        std::floor(host::fixedToDouble(report->innerRect.top - report->innerRect.bottom) + 0.5));
    return (report->linesOnPage + 1) * report->lineHeight > height;
}

host::PDPage AcquireCurrentReportPage(const HLXReportStruct* report)
{
    if (!report || report->pdDoc.isNull())
        return {};
    try {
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

void CloseReportDoc(HLXReportStruct* report)
{
    if (!report)
        return;
    if (report->avDoc && host::isDocOpen(report->avDoc))
        host::closeDoc(report->avDoc);
    else if (!report->pdDoc.isNull())
        host::closeDocument(report->pdDoc);
    *report = HLXReportStruct{};
}
