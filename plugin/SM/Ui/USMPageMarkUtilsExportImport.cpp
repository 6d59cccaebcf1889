// "Export Page Mark" and "Import Page Marks": the front document's marks
// to and from a page-mark text file.
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QProgressDialog>
#include <algorithm>
#include <climits>

#include "Services/Widgets/CHostModalDlg.h"
#include "Services/DialogStartFolder.h"
#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "SM/Engine/PageMarks/PageMarkDocument.h"
#include "SM/Engine/PageMarks/PageMarkLog.h"
#include "SM/Engine/PageMarks/PageMarkTextFile.h"
#include "SM/Engine/PageMarks/USMPageMarkUtils.h"
#include "Services/UOrvindaleUtilsAlerts.h"
#include "Services/UOrvindaleUtilsLastVisited.h"
#include "host/files.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"

namespace {

const QString kExportLocation = QStringLiteral("SM::PageMark::Export");
const QString kImportLocation = QStringLiteral("SM::PageMark::Import");
const QString kFilter = QStringLiteral("Text files(*.txt)");
constexpr const char* kNoMarks = "There are no Page Marks in this Document!";

enum class Chooser { Save, Open };

// The file chooser over the active window (centred on the screen when there
// is none), inside the host's modal state; an empty path when it was
// cancelled.
QString ChooseFile(Chooser chooser, const QString& caption, const QString& remembered)
{
    QWidget* owner = QApplication::activeWindow();
    const QString folder = DialogStartFolder(remembered);
    StHostModalState modal;
    const QString path = chooser == Chooser::Save ? QFileDialog::getSaveFileName(owner, caption, folder, kFilter)
                                                  : QFileDialog::getOpenFileName(owner, caption, folder, kFilter);
    modal.Leave();
    QCoreApplication::processEvents();
    return path;
}

std::string ExportText(const host::PDDoc& doc)
{
    std::string text;
    for (const pagemark::Record& mark : pagemark::CollectMarks(doc))
        text += pagemark::FormatRecord(mark);
    return text;
}

} // namespace

void USMPageMarkUtils::ExportPageMarks()
{
    using namespace pagemark::log;
    ORV_REQUIRE_HOST(host::Area::View, 2, 0, "gAcroViewVersion >=0x00020000");
    host::AVDoc* front = host::activeDoc();
    if (!front)
        return;
    bool anyMark = false;
    try {
        anyMark = pagemark::HasAnyMark(front->pdDoc());
    } catch (const host::HostError&) {
        Write(kExport, kFailed);
        return;
    }
    if (!anyMark) {
        Write(kExport, kFailed);
        UOrvindaleUtils::EndWithNothingDone(QStringLiteral("Export Page Marks"), QString::fromUtf8(kNoMarks));
        return;
    }
    try {
        const host::PDDoc doc = front->pdDoc();
        QString path = ChooseFile(Chooser::Save, QStringLiteral("Export Page Marks"),
                                  UOrvindaleUtils::GetLastVisitedLocation(kExportLocation));
        if (path.isEmpty()) {
            Write(kExport, kFailed);
            return;
        }
        if (path.right(4).toLower() != QStringLiteral(".txt"))
            path += QStringLiteral(".txt");
        // Written whole or not at all: a failure leaves an earlier file as
        // it was.
        host::writeFileAtomically(host::ASPathName(path.toStdString()), ExportText(doc));
        UOrvindaleUtils::SaveLastVisitedLocation(kExportLocation, path);
        Write(kExport, kSucceeded);
    } catch (const host::HostError&) {
        Write(kExport, kFailed);
    }
}

void USMPageMarkUtils::ImportPageMarks()
{
    using namespace pagemark::log;
    const QString path = ChooseFile(Chooser::Open, QStringLiteral("Import Page Marks"),
                                    UOrvindaleUtils::GetLastVisitedLocation(kImportLocation));
    ORV_REQUIRE_HOST(host::Area::View, 2, 0, "gAcroViewVersion >=0x00020000");
    host::AVDoc* front = host::activeDoc();
    QFile file(path);
    if (!front || path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        Write(kImport, kFailed);
        return;
    }
    UOrvindaleUtils::SaveLastVisitedLocation(kImportLocation, path);
    const QByteArray text = file.readAll();
    try {
        const host::PDDoc doc = front->pdDoc();
        // Every line is checked before any page is touched: a file that
        // cannot be imported whole changes nothing.
        std::vector<pagemark::ImportLine> lines;
        int badLine = 0;
        std::string reason;
        if (!pagemark::ParseText(std::string_view(text.constData(), static_cast<size_t>(text.size())),
                                 host::pageCount(doc), lines, badLine, reason)) {
            host::alertNote("Line " + std::to_string(badLine) + " of the page-mark file cannot be imported: " +
                            reason + ". No page mark was imported.");
            Write(kImport, kFailed);
            return;
        }
        // Over the window, not at a corner of the screen.
        QProgressDialog progress(QStringLiteral("Importing Page Marks..."), QString(), 0,
                                 static_cast<int>(std::min<qint64>(file.size(), INT_MAX)), QApplication::activeWindow(),
                                 Qt::CustomizeWindowHint);
        progress.setValue(1);
        int done = 0;
        for (const pagemark::ImportLine& line : lines) {
            done += line.length + 2;
            progress.setValue(std::min(done, progress.maximum()));
            if (!pagemark::WriteMark(doc, line.record)) {
                Write(kImport, kFailed);
                return;
            }
        }
        Write(kImport, kSucceeded);
    } catch (const host::HostError&) {
        Write(kImport, kFailed);
    }
}
