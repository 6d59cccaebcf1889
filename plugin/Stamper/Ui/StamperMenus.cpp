#include "Stamper/Ui/StamperMenus.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <deque>
#include <memory>
#include <stdexcept>

#include "Services/CReportsSystem.h"
#include "Services/UOrvindaleUtilsAlerts.h"
#include "Services/Widgets/UOrvindaleUtilsFileSearch.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Services/UnattendedRun.h"
#include "Services/UOrvindaleUtilsStampAbort.h"
#include "Stamper/Engine/CProfile.h"
#include "Stamper/Engine/CSLogFile.h"
#include "Stamper/Engine/ProfileFile.h"
#include "Stamper/Engine/StampDocument.h"
#include "Stamper/Engine/StampingRun.h"
#include "host/menus.h"
#include "host/view_documents.h"
#include "host/view_progress.h"

namespace {

// The profile files of the submenu's items; an item's client data is the
// address of its entry, which stays put while the plug-in is loaded.
std::deque<QString> sgProfilePaths;

constexpr const char* kTitle = "Tolvek PDF Orvindale";

} // namespace

void USAppLog::Report(const char* operation, const char* status)
{
    CReportsSystem& log = UOrvindaleUtils::gReportsSystem;
    log.UpdateLog(log.ConstructLogInfo(QString::fromLatin1(operation), QString::fromLatin1(status)));
}

namespace USCallbacks {

void SStampDocument(void* profilePath)
{
    if (!profilePath)
        return;
    const CProfile profile(*static_cast<const QString*>(profilePath));
    std::string error;
    const std::unique_ptr<host::ASCab> cabinet = ProfileFile::Load(profile.GetFileSpec(), error);
    // A profile that cannot be read stamps nothing; the user learns why.
    if (!cabinet) {
        UOrvindaleUtils::EndWithNothingDone(kTitle, QString::fromStdString(error));
        return;
    }
    UOrvindaleUtils::SetStampAborted(false);
    StampingOptions options;
    options.use = StampingOptions::Use::FrontDocument;
    options.profile = cabinet.get();
    options.profileName = profile.GetName().toStdString();
    // Unattended, the runner saves the document next: the log hears
    // whether the stamped copy was kept before it says "Processed OK".
    options.recordAwaitsSave = unattendedrun::Active();
    options.tellLater = [](const std::string& note) { run::HostJob().Note(note); };
    const StampingOutcome outcome = stamping::RunStamping(options, *stamping::FrontDocumentJob());
    // In the window the stamp log keeps the reason. Unattended (--exec) a
    // cancelled run ends as cancelled, and one that left stamps out fails
    // the item with its reason, rather than ending as done with a document
    // stamped short.
    if (!unattendedrun::Active())
        return;
    if (outcome.result.outcome == run::Outcome::Cancelled)
        host::requestCancel();
    else if (outcome.result.outcome == run::Outcome::Failed)
        throw std::runtime_error(outcome.result.Message());
}

bool SStampEnabled(void* profilePath)
{
    return profilePath && QFileInfo(*static_cast<const QString*>(profilePath)).isFile() && USUtils::CheckEnabled();
}

void SUndoExec(void*)
{
    if (!SUndoEnabled(nullptr))
        return;
    USAppLog::Report("SUndo", "Started");
    USUtils::UndoStamps(host::activeDoc());
    USAppLog::Report("SUndo", "Operation finished");
}

bool SUndoEnabled(void*)
{
    return USUtils::CheckEnabled() && USUtils::UndoAvailable(host::activeDoc());
}

void SViewLogExec(void*)
{
    CSLogFile* log = USAppInfo::StampLog();
    if (!log || !log->DoesLogFileExist())
        return;
    // Without a program to show it (no desktop opener, or one that knows
    // no program for text: a minimal system, a remote session) the user
    // would see nothing at all: say so, and where the log is.
    log->ViewSLogFile([path = QDir::toNativeSeparators(log->Path())] {
        UOrvindaleUtils::AlertNoteWithTitle(QStringLiteral("View Log"),
                           QStringLiteral("No program could show the stamp log. It is the file\n%1")
                               .arg(path));
    });
}

bool SViewLogEnabled(void*)
{
    const CSLogFile* log = USAppInfo::StampLog();
    return log && log->DoesLogFileExist();
}

void SClearLogExec(void*)
{
    if (CSLogFile* log = USAppInfo::StampLog())
        log->DeleteSLogFile();
}

bool SClearLogEnabled(void*)
{
    return SViewLogEnabled(nullptr);
}

} // namespace USCallbacks

namespace USProfilesMenu {

QString RemoveSpaces(QString text)
{
    return text.remove(QLatin1Char(' '));
}

void RefreshStampDocMenuItems()
{
    host::AVMenu* submenu = host::menubar().menuByName(kSubmenuName);
    if (!submenu)
        return;
    while (submenu->count() > 0)
        submenu->items().front()->remove();
    QStringList files = UOrvindaleUtils::SearchFilesInDir(QDir(UOrvindaleUtils::GetStamperProfilesFolder()),
                                                          {ProfileFile::kSuffix}, false, nullptr);
    // In name order, letter case ignored.
    std::stable_sort(files.begin(), files.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString& path : files) {
        if (!path.toLower().contains(".nxp"))
            continue;
        const QString name = CProfile(path).GetName();
        sgProfilePaths.push_back(path);
        void* data = &sgProfilePaths.back();
        host::AVMenuItem* item =
            host::menuItemNew(name.toStdString(), "Tolvek:Stamp" + RemoveSpaces(name).toStdString());
        item->setExecuteProc(&USCallbacks::SStampDocument, data);
        item->setComputeEnabledProc(&USCallbacks::SStampEnabled, data);
        submenu->addItem(item);
    }
}

} // namespace USProfilesMenu
