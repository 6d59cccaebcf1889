// The link reports: the link validity check with its failure reasons and
// target texts, the annotation and additional-action checks, the report
// line routines and the report workers (all links, count links, bookmarks,
// bad actions, external dependencies). Each worker writes lines of a PDF
// report (HLXAcroReport.h) or, with the CSV setting on, rows of the CSV
// output (HLXLog.h).
#pragma once

#include <string>

#include "Libraries/Corvale/Acrobat/KeptDocuments.h"
#include "Vezavi/HLXLib/HLXAcroReport.h"
#include "host/actions.h"
#include "host/annotations.h"
#include "host/cabinet.h"
#include "host/cos.h"
#include "host/pd.h"

// ---- Check state (written by every check, read by its caller) ----
extern unsigned long sReasonFailed;
extern std::string sDestPathStr;
extern std::string sActionTargetName;
extern bool doNotReportMe;
// Set by the batch work before each worker call, cleared by the menu
// commands.
extern bool isBatchProcess;

// The report settings, read once per call from the preferences (all off
// when there are none).
struct LinkReportSettings {
    bool useCsv = false;
    bool landscape = false;
    bool checkNamedDestinations = false;
    bool checkWebLinks = false;
    bool reportOnWebLinks = false;
    bool checkBadLinks = false;
};
LinkReportSettings CurrentLinkReportSettings();
// Settings that a batch run names in its parameters (keys as in the
// preferences, booleans) go over the preferences until cleared.
void SetLinkReportOverrides(const host::ASCab* params);

// While one lives, the link check keeps the last few PDF files that
// go-to-remote actions name open and checks further actions against them,
// instead of opening the file again for every action: a walk over a whole
// document holds one. Nested scopes share the outer one's files; the last
// to end closes them.
using ReferencedFilesScope = KeptDocuments;

void ClearReasonFailed();
// 1 good, 0 bad; fills the check state.
unsigned short LinkActionIsGood(const host::PDAction& action, const host::PDDoc& doc, bool acceptNull);
unsigned short CheckNextActionKeyL(const host::CosObj& actionDict, const host::PDDoc& doc);
// The message of sReasonFailed with sDestPathStr filled in.
std::string ConvertReasonFailedIntoText();
std::string ReasonText(unsigned long reason, const std::string& path);

// Annotation checks.
unsigned short LinkAnnotIsGood(const host::PDAnnot& annotation, const host::PDDoc& doc);
unsigned short CheckThisAdditionalActionsDict(const host::CosObj& aaDict, const host::PDDoc& doc, bool* found);
unsigned short CheckAdditionalActionsForPDPage(const host::PDPage& page, const host::PDDoc& doc);

// ---- Report line routines ----
void BeginHLXReport(HLXReportStruct* report, const char* title, const char* heading1, const char* heading2,
                    const char* pathText, const char* footerText);
// "page", a blank and the 1-based number padded with blanks to four.
std::string MakePageStrFromPageNum(long pageIndex);
// The document's path as shown to the user.
std::string DocumentPathText(const host::PDDoc& doc);
// The quoted path and the page count, each followed by a comma.
void ReportFirstTwoColumns(const host::PDDoc& doc);
// A link over the last written line carrying a copy of the action.
void PutThisActionOverLastReportedLine(HLXReportStruct* report, const host::CosObj& action);

// ---- Workers: page -1 is the whole document, otherwise one page of a
// batch run; report is null in CSV mode ----
void ReportAllLinks(const host::PDDoc& doc, long page, HLXReportStruct* report);
void CountLinks(const host::PDDoc& doc, long page, HLXReportStruct* report);
void ReportBookmarks(const host::PDDoc& doc, HLXReportStruct* report);
void CountBookmarksInDoc(const host::PDDoc& doc, long* total, long* bad, bool countOnly);
void ReportBadActions(const host::PDDoc& doc, long page, HLXReportStruct* report);
void ReportDependency(const host::PDDoc& doc, long page, HLXReportStruct* report);

// The CSV header rows.
inline constexpr const char* kCsvHeaderWithError = "error,filename,number pages in doc,doc open action,bookmark,page action,link\r\n";
inline constexpr const char* kCsvHeader = "filename,number pages in doc,doc open action,bookmark,page action,link\r\n";
