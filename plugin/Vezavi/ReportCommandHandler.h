// The ten batch commands of the link reports: five run a report over every
// document of a sequence into one shared report (a PDF report, or one CSV
// file when the CSV setting is on), five press the reports' toolbar
// buttons. The reports read no parameters of their own; a run may name
// its output and the report settings in the command's parameters:
//   "ReportFile" (string)  where the report is written; without it the
//                          report goes beside the first document as
//                          "report.pdf" or "report.csv" (never over a file
//                          that exists: a free name is taken instead);
//   "Lnk:GetUseCsvOutput", "Lnk:GetMakeReportLandscape",
//   "Lnk:GetCheckBadLinks" ... (booleans) the report settings for this run.
#pragma once

#include <string>

inline constexpr const char* kReportBadActionsCmd = "ReportBadActionsCmd";
inline constexpr const char* kReportBadBookmarksCmd = "ReportBadBookmarksCmd";
inline constexpr const char* kReportAllLinksCmd = "ReportAllLinksCmd";
inline constexpr const char* kReportExtDependciesCmd = "ReportExtDependciesCmd";
inline constexpr const char* kReportCountLinksCmd = "ReportCountLinksCmd";
inline constexpr const char* kReportFileKey = "ReportFile";

void PIInitializeReportCommandHandler();
void PITerminateReportCommandHandler();

// Where the last batch report of this process was written (empty when
// none was).
const std::string& LastBatchReportPath();
