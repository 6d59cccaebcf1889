// The PDF report document: a page header with two headings and the examined
// document's path, then lines of monospaced text that wrap and flow onto new
// pages, each page with a footer carrying its number and the date and time.
// One HLXReportStruct per report, owned by the caller; the report stays open
// and unsaved in a viewer window (a batch run saves it itself).
//
// Text is UTF-8 and shown in Courier and Courier-Bold (resources KibFont and
// KibBFont, WinAnsi encoding) where they encode it, in system fonts (see
// host/text_drawing.h) elsewhere; every line is a content stream of its own
// inside a q ... Q pair. Lines wrap by the width the drawing fonts give
// them, in Courier's character widths: a body line ends at the first place
// its script lets a line break (host/text_breaks.h; also after "/" and "_")
// past W Courier characters, and never past W + 15 nor the right margin.
// Lines stand the line height apart, or further where a taller font draws
// one. A line reads left to right; a
// document's text in it (a title) is laid out in its own direction, so that
// a right-to-left title leaves the rest of the line where it stands.
// Characters no installed font has are noted by report page and line.
#pragma once

#include <string>
#include <vector>

#include "Libraries/Corvale/Run/MissingCharacters.h"
#include "host/text_drawing.h"

#include "host/cos.h"
#include "host/fixed.h"
#include "host/pd.h"
#include "host/view_types.h"

struct HLXReportStruct {
    host::AVDoc* avDoc = nullptr;
    host::PDDoc pdDoc;
    long lineHeight = 8;
    host::ASFixedRect pageRect{};
    // pageRect inset by 72 points on every side.
    host::ASFixedRect innerRect{};
    long linesOnPage = 0;
    // From the top of the text area to the baseline of the last line on
    // the page, and how far that line reaches below its baseline: lines
    // are set apart by the tallest font that draws them.
    double usedHeight = 0;
    double previousDepth = 0;
    // The current page: always the last; -1 before the first exists.
    long pageIndex = -1;
    // A stretch of the body line being assembled (UTF-8): the writer's own
    // text, or a document's text that keeps its own direction: that of the
    // paragraph it comes from, on every line the paragraph wraps onto.
    struct Run {
        std::string text;
        bool isolated = false;
        host::TextDirection direction = host::TextDirection::Auto;
    };
    std::vector<Run> lineBuffer;
    std::string footerText;
    bool addPageNumber = false;
    bool addDate = false;
    host::ASFixedRect lastLineBox{};
    std::string docTitle;
    // What draws the text in Courier and Courier-Bold, and in system fonts
    // beside them.
    host::TextDrawer regularDrawer;
    host::TextDrawer boldDrawer;
    // Characters no installed font has, by report page and line.
    run::MissingCharacters missing;
};

inline constexpr size_t kReportTitleLimit = 299;
inline constexpr size_t kReportFooterLimit = 200;
inline constexpr size_t kReportPathLimit = 200;

// Creates the report with its first page and opens it in a window (when the
// host has windows: a headless run keeps the document only). A null
// heading or path is left out; a null footer text means no footer.
void CreateReportDoc(const char* title, const char* heading1, const char* heading2, const char* pathText,
                     const char* footerText, bool addPageNumber, bool addDate, const host::ASFixedRect& pageRect,
                     long lineHeight, HLXReportStruct* report);
// Adds a page after page afterIndex (-1: the first page), with its
// resources and footer.
void AddNewReportPage(HLXReportStruct* report, long afterIndex);
// Adds text to the current line; a carriage return or a wrap writes it.
void ReportString(const char* text, HLXReportStruct* report, bool bold);
// Adds a document's text (a title) to the current line as a stretch laid
// out in its own direction, left of what follows it; each of its forced
// line ends (CR LF, CR, LF, the line and paragraph separators U+2028 and
// U+2029) writes the line, and each line it wraps onto keeps the direction
// of its paragraph.
void ReportIsolatedString(const char* text, HLXReportStruct* report, bool bold);
void ReportInt32(long value, HLXReportStruct* report, bool bold);
// A short marker 10 points left of the text area beside the last line.
void ReportPreString(const char* text, HLXReportStruct* report, bool bold);
// Whether the page has no room for a line set `advance` below the last
// one (a page without lines always has).
bool ReportPageIsFull(const HLXReportStruct* report, double advance);
// One line of UTF-8 text on a page as a new content stream at (x, y) (fixed
// point).
void AddLineOfText(const host::PDDoc& doc, int pageIndex, int fontSize, const std::string& text, bool bold,
                   host::ASFixed x, host::ASFixed y);
// Page pageIndex of the report, or a null page (also for a null record).
host::PDPage AcquireCurrentReportPage(const HLXReportStruct* report);
void SetBoxOverLastReportedLine(HLXReportStruct* report, long left, long top, long right, long bottom);
void GetBoxOverLastReportedLine(const HLXReportStruct* report, host::ASFixedRect* box);
// Marks the end of a report; text still in the line buffer is dropped.
void DoneWithReportDoc(HLXReportStruct* report, bool flag);
// The messages naming what the report drew since the last call with a
// character no installed font has ("Report page 2, line 14: no installed
// font has ..."), handed over once.
std::vector<std::string> TakeMissingCharacters(HLXReportStruct* report);
// Closes the report unsaved, its window with it, and empties the record: a
// report that was stopped leaves nothing open.
void CloseReportDoc(HLXReportStruct* report);

// ---- Page resources ----
// /ProcSet [/PDF /Text] in the page's resources.
void AddProcSetToPage(const host::PDPage& page);
// KibFont (Courier) and KibBFont (Courier-Bold) in the page's resources;
// the font objects are made once per document and shared by its pages.
void AddFontResourcesToPage(const host::PDPage& page);
// Makes a content stream of `content` and appends it to the page.
void AddThisBufferToPageAsStream(const host::PDPage& page, const std::string& content);
