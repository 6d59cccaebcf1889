/*
 * Menu procedures that run the link reports on the front document. Each report command passes a
 * constant ReportMenu to Run. Run refuses unattended runs and fills ReportOptions from the menu
 * entry and the saved preferences. It asks for a CSV file when the report writes CSV, runs the
 * report as a host job and then tells the user of any notes or of where the file went. The
 * selected-link report instead builds a one-link HLX report directly from the check result and the
 * link's raw objects.
 */
#include "Vezavi/Ui/Reports/CLinkReportMenus.h"

#include <QString>
#include <filesystem>
#include <string>

#include "Services/Widgets/CHostModalDlg.h"
#include "Services/UOrvindaleUtilsAlerts.h"
#include "Vezavi/Ui/Tool/CAnnotSelection.h"
#include "Vezavi/Engine/Reports/CLinkReports.h"
#include "Vezavi/Engine/Reports/ReportRun.h"
#include "Libraries/Corvale/Run/HostJob.h"
#include "Vezavi/Ui/Reports/CsvReportChooser.h"
#include "Libraries/Reports/HLXCosDump.h"
#include "Vezavi/Engine/Shared/LinkUtilities.h"
#include "Vezavi/Commands/Reports/ReportCommandHandler.h"
#include "Vezavi/Ui/Tool/UAnnotToolUtils.h"
#include "host/files.h"
#include "host/view_documents.h"

namespace {

using linkreports::Report;

// One report command's fixed texts: the log line, the window title, the heading under it, the CSV
// header, and the batch command named when an unattended run is refused.
struct ReportMenu {
    Report report;
    const char* logText;
    const char* windowTitle;
    const char* secondHeading;
    const char* csvHeader; // null: the report is a PDF report only
    const char* batchCommand; // the batch command that writes this report to a file
};

constexpr ReportMenu kBadActions{Report::BadActions, "Bad Actions Performed", "Report on bad actions",
                                 "Report on bad actions from:", kCsvHeader, kReportBadActionsCmd};
constexpr ReportMenu kBookmarks{Report::Bookmarks, "Bookmarks Performed", "Bookmark report",
                                "List of broken bookmarks from:", kCsvHeader, kReportBadBookmarksCmd};
constexpr ReportMenu kAllLinks{Report::AllLinks, "All Links Performed", "All Links Report", "All links details:",
                               kCsvHeaderWithError, kReportAllLinksCmd};
// These two write only report documents, whatever the CSV setting says.
constexpr ReportMenu kDependencies{Report::Dependencies, "External dependecies Performed", "Dependency report",
                                   "List of external dependencies from:", nullptr, kReportExtDependciesCmd};
constexpr ReportMenu kCountLinks{Report::CountLinks, "Count links Performed", "Count Links Report",
                                 "Details of counted links:", nullptr, kReportCountLinksCmd};

// The folder of the document's file; empty for a document not saved yet.
std::string DocumentFolder(const host::PDDoc& doc)
{
    const host::ASPathName path = host::documentPath(doc);
    // The folder is the parent of the file path; an unsaved document gives an empty string, which
    // ChooseCsvReport takes as no start folder.
    return path.isNull() ? std::string() : std::filesystem::path(path.path()).parent_path().string();
}

void Run(const ReportMenu& menu)
{
    ULUtils::Log("LnkReports", menu.logText);
    // The report is a window of its own (or a file chosen in a dialog):
    // run unattended it would be made and lost unseen.
    if (CHostModalDlg::IsUnattended())
        UOrvindaleUtils::EndWithNothingDone(
            QString::fromUtf8(menu.windowTitle),
            QString("The report opens in a window of its own, which an unattended run does not keep; nothing was "
                    "written. The batch command %1 writes it to a file.")
                .arg(QString::fromUtf8(menu.batchCommand)));
    host::AVDoc* front = host::activeDoc();
    if (!front)
        return;
    linkreports::ReportOptions options;
    options.report = menu.report;
    options.document = front->pdDoc();
    options.settings = LinkReportSettings::FromPreferences();
    options.windowTitle = menu.windowTitle;
    options.secondHeading = menu.secondHeading;
    // A null header is passed on as an empty string.
    options.csvHeader = menu.csvHeader ? menu.csvHeader : "";
    // Whether CSV is written is decided from the filled options, so the file chooser appears only
    // for CSV reports; a cancelled chooser leaves csvPath empty.
    const bool csv = linkreports::WritesCsv(options);
    if (csv)
        options.csvPath = ChooseCsvReport(DocumentFolder(options.document));
    run::HostJob job(menu.windowTitle);
    const run::Result result = linkreports::RunReport(options, job);
    // A report window's notes: values cut, characters no installed font
    // has.
    if (!csv && result.Done() && !result.messages.empty())
        UOrvindaleUtils::AlertNoteWithTitle(menu.windowTitle, QString::fromStdString(result.Message()));
    // A file written out of sight: say where it went.
    if (!csv || result.outcome == run::Outcome::NothingDone || result.outcome == run::Outcome::Cancelled)
        return;
    // A completed file report names its first output path and adds any messages. Any other outcome
    // that is neither nothing-done nor cancelled is reported as not written.
    if (result.Done())
        UOrvindaleUtils::AlertNoteWithTitle(
            menu.windowTitle,
            QStringLiteral("The report was written to \"%1\".").arg(QString::fromStdString(result.outputs.front())) +
                (result.messages.empty() ? QString() : "\n" + QString::fromStdString(result.Message())));
    else
        UOrvindaleUtils::AlertNoteWithTitle(menu.windowTitle, QStringLiteral("The report could not be written."));
}

// The one link of the link tool's selection of the front document.
CPDFAnnot* SelectedLink(host::AVDoc* front)
{
    CAnnotSelection* selection = front ? UAnnotToolUtils::GetSelection(front) : nullptr;
    // No selected annotation, or more than one, counts as no selected link, and so does an
    // annotation that is no longer valid.
    if (!selection || selection->GetNofAnnots() != 1)
        return nullptr;
    CPDFAnnot* annot = selection->GetFirstAnnot();
    if (!annot || !annot->IsValidAnnot())
        return nullptr;
    return annot;
}

} // namespace

namespace ULReports {
void ReportLinkCMD(void*)
{
    ULUtils::Log("LnkReports", "Selected link Performed");
    host::AVDoc* front = host::activeDoc();
    CPDFAnnot* annot = SelectedLink(front);
    if (!annot)
        return;
    const host::PDDoc doc = front->pdDoc();
    const host::PDAnnot link = *annot;
    const LinkReportSettings settings = LinkReportSettings::FromPreferences();
    HLXReportStruct report;
    // The report's lines use "\r" as the line break.
    BeginHLXReport(&report, settings.landscape, "Link Report", "Link Report", "Created By Tolvek",
                   DocumentPathText(doc).c_str(), "Report Page ");
    // The check's good flag chooses between the two texts; a broken link also gets its reason
    // text.
    if (const LinkCheck check = CheckLinkAnnot(link, doc, settings); check.good) {
        ReportString("Annot is good.\r\r", &report, true);
    } else {
        ReportString("Annot is broken:\r", &report, true);
        ReportString(check.ReasonText().c_str(), &report, true);
        ReportString("\r\r", &report, true);
    }
    // The link's own object is then dumped into the same report, and DoneWithReportDoc finishes
    // it.
    ReportThisCosObj(link.cosObj(), &report, false, 0, false);
    DoneWithReportDoc(&report, false);
}

bool ReportLinkCMD_Enabled(void*)
{
    CPDFAnnot* annot = SelectedLink(host::activeDoc());
    // The subtype is compared as text through std::string, so the test does not depend on pointer
    // identity.
    return annot && host::atomToString(annot->GetSubType()) == std::string("Link");
}

void ReportBadActionsCMD(void*) { Run(kBadActions); }
void ReportBookmarksCMD(void*) { Run(kBookmarks); }
void ReportAllLinksCMD(void*) { Run(kAllLinks); }
void ReportDependencyCMD(void*) { Run(kDependencies); }
void CountLinksCMD(void*) { Run(kCountLinks); }
bool ReportEnabled(void*) { return host::activeDoc() != nullptr; }
} // namespace ULReports
