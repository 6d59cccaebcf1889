// "Export Page Mark" and "Import Page Marks": the front document's marks
// to and from a page-mark text file.
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFileDialog>
#include <QProgressDialog>
#include <algorithm>
#include <climits>
#include <memory>

#include "Services/Widgets/CHostModalDlg.h"
#include "Services/DialogStartFolder.h"
#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "Libraries/Corvale/Run/Job.h"
#include "SM/Engine/PageMarks/PageMarkDocument.h"
#include "SM/Engine/PageMarks/PageMarkLog.h"
#include "SM/Engine/PageMarks/PageMarkRun.h"
#include "SM/Engine/PageMarks/USMPageMarkUtils.h"
#include "Services/UOrvindaleUtilsAlerts.h"
#include "Services/UOrvindaleUtilsLastVisited.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"

namespace {

// Separate keys, so exporting and importing each start in the folder that each last used.
const QString kExportLocation = QStringLiteral("SM::PageMark::Export");
const QString kImportLocation = QStringLiteral("SM::PageMark::Import");
const QString kFilter = QStringLiteral("Text files(*.txt)");

enum class Chooser { Save, Open };

// The file chooser over the active window (centred on the screen when there
// is none), inside the host's modal state; an empty path when it was
// cancelled.
QString ChooseFile(Chooser chooser, const QString& caption, const QString& remembered)
{
    QWidget* owner = QApplication::activeWindow();
    const QString folder = DialogStartFolder(remembered);
    // The host stays in its modal state only while the chooser is open; Leave ends that state
    // before pending events are processed.
    StHostModalState modal;
    const QString path = chooser == Chooser::Save ? QFileDialog::getSaveFileName(owner, caption, folder, kFilter)
                                                  : QFileDialog::getOpenFileName(owner, caption, folder, kFilter);
    modal.Leave();
    QCoreApplication::processEvents();
    return path;
}

// The import's progress: a dialog over the window, without a Cancel
// button (an import runs to its end).
class ImportProgress : public run::Job {
public:
    void Begin(long steps, const std::string& text) override
    {
        // A new dialog is made on each Begin. The step count is capped because the range is an
        // int: 3000000000 steps becomes 2147483647. The null cancel text gives the dialog no
        // Cancel button.
        mDialog = std::make_unique<QProgressDialog>(QString::fromStdString(text), QString(), 0,
                                                    static_cast<int>(std::min<long>(steps, INT_MAX)),
                                                    QApplication::activeWindow(), Qt::CustomizeWindowHint);
    }
    void Reach(long value) override
    {
        // Values before Begin or after End are ignored; values above the maximum are clamped to
        // it, so the cast to int stays in range.
        if (mDialog)
            mDialog->setValue(static_cast<int>(std::min<long>(value, mDialog->maximum())));
    }
    // Destroying the dialog closes it.
    void End() override { mDialog.reset(); }

private:
    std::unique_ptr<QProgressDialog> mDialog;
};

} // namespace

void USMPageMarkUtils::ExportPageMarks()
{
    using namespace pagemark::log;
    ORV_REQUIRE_HOST(host::Area::View, 2, 0, "gAcroViewVersion >=0x00020000");
    host::AVDoc* front = host::activeDoc();
    if (!front)
        return;
    // No file is asked for when there is nothing to write into it.
    bool anyMark = false;
    try {
        // A host error while looking for marks counts as a failed export and shows no message.
        anyMark = pagemark::HasAnyMark(front->pdDoc());
    } catch (const host::HostError&) {
        Write(kExport, kFailed);
        return;
    }
    if (!anyMark) {
        Write(kExport, kFailed);
        UOrvindaleUtils::EndWithNothingDone(QStringLiteral("Export Page Marks"), QString::fromUtf8(pagemark::kNoMarks));
        return;
    }
    QString path = ChooseFile(Chooser::Save, QStringLiteral("Export Page Marks"),
                              UOrvindaleUtils::GetLastVisitedLocation(kExportLocation));
    if (path.isEmpty()) {
        Write(kExport, kFailed);
        return;
    }
    // A name without the .txt ending, in any letter case, gets one added: "marks" becomes
    // "marks.txt", while "marks.TXT" stays as it is.
    if (path.right(4).toLower() != QStringLiteral(".txt"))
        path += QStringLiteral(".txt");
    run::Job job;
    const run::Result result = pagemark::RunExport({front->pdDoc(), path.toStdString()}, job);
    if (!result.Done()) {
        Write(kExport, kFailed);
        return;
    }
    // The location is remembered only after a successful export; a failed run keeps the previous
    // one.
    UOrvindaleUtils::SaveLastVisitedLocation(kExportLocation, path);
    Write(kExport, kSucceeded);
}

void USMPageMarkUtils::ImportPageMarks()
{
    using namespace pagemark::log;
    // The file is chosen before the front document is looked up, so a cancelled chooser and a
    // missing document both end as a logged failure.
    const QString path = ChooseFile(Chooser::Open, QStringLiteral("Import Page Marks"),
                                    UOrvindaleUtils::GetLastVisitedLocation(kImportLocation));
    ORV_REQUIRE_HOST(host::Area::View, 2, 0, "gAcroViewVersion >=0x00020000");
    host::AVDoc* front = host::activeDoc();
    // An unreadable file is refused before any reading starts.
    if (!front || path.isEmpty() || !QFileInfo(path).isReadable()) {
        Write(kImport, kFailed);
        return;
    }
    // The location is saved as soon as the file is readable, even if the import then fails.
    UOrvindaleUtils::SaveLastVisitedLocation(kImportLocation, path);
    pagemark::ImportOptions options;
    options.document = front->pdDoc();
    options.file = path.toStdString();
    ImportProgress job;
    const pagemark::ImportResult imported = pagemark::RunImport(options, job);
    // A positive badLine names the line that stopped the import; 0 means no line was rejected and
    // no alert is shown.
    if (imported.badLine > 0)
        host::alertNote("Line " + std::to_string(imported.badLine) + " of the page-mark file cannot be imported: " +
                        imported.reason + ". No page mark was imported.");
    // The log entry depends only on the result's Done, whether or not a bad line was reported.
    Write(kImport, imported.result.Done() ? kSucceeded : kFailed);
}
