// The ten batch commands of the link reports: five run a report over every
// document of a sequence into one shared report (a PDF report, or one CSV
// file when the CSV setting is on); five stand for the toolbar buttons of
// a viewer's report window and fail in a batch run, naming the report
// command to run instead. The reports read no parameters of their own; a run may name
// its output and the report settings in the command's parameters:
//   "ReportFile" (string)  where the report is written; without it the
//                          report goes beside the first document as
//                          "report.pdf" or "report.csv". Named or not, a
//                          file that exists there is kept and a free name
//                          ("report 2.csv" ...) is taken; a folder, device
//                          or pipe there, or a missing folder, fails the
//                          run, as does a report that cannot be written
//                          whole (a full disk);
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
