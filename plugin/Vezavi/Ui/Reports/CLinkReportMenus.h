// The execute and enable procedures of the Links menu's "Reports" submenu
// Each runs one report over the front document, into a new report window
// or, with the CSV setting on, into a CSV file the user chooses.
#pragma once

namespace ULReports {
void ReportBadActionsCMD(void* clientData);
void ReportBookmarksCMD(void* clientData);
void ReportAllLinksCMD(void* clientData);
void ReportDependencyCMD(void* clientData);
void CountLinksCMD(void* clientData);
// True while there is a front document.
bool ReportEnabled(void* clientData);
// The selected link: its check and its raw objects.
void ReportLinkCMD(void* clientData);
// True when the link tool's selection holds exactly one link.
bool ReportLinkCMD_Enabled(void* clientData);
} // namespace ULReports
