#include "Stamper/Ui/StamperMenus.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <deque>

#include "Services/CReportsSystem.h"
#include "Services/UOrvindaleUtilsAlerts.h"
#include "Services/Widgets/UOrvindaleUtilsFileSearch.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Stamper/Engine/CProfile.h"
#include "Stamper/Engine/CSLogFile.h"
#include "Stamper/Engine/ProfileFile.h"
#include "Stamper/Engine/StampDocument.h"
#include "host/menus.h"
#include "host/view_documents.h"

namespace {

// The profile files of the submenu's items; an item's client data is the
// address of its entry, which stays put while the plug-in is loaded.
std::deque<QString> sgProfilePaths;

constexpr const char* kTitle = "Tolvek PDF Orvindale";

void Report(const char* category, const char* status)
{
    CReportsSystem& log = UOrvindaleUtils::gReportsSystem;
    log.UpdateLog(log.ConstructLogInfo(QString::fromLatin1(category), QString::fromLatin1(status)));
}

} // namespace

namespace USCallbacks {

void SStampDocument(void* profilePath)
{
    if (!profilePath)
        return;
    CProfile profile(*static_cast<const QString*>(profilePath));
    USUtils::ApplyStamp(&profile);
    // A profile that cannot be read stamps nothing; the user learns why.
    if (!profile.GetLastError().empty())
        UOrvindaleUtils::AlertNoteWithTitle(kTitle, QString::fromStdString(profile.GetLastError()));
}

bool SStampEnabled(void* profilePath)
{
    return profilePath && QFileInfo(*static_cast<const QString*>(profilePath)).isFile() && USUtils::CheckEnabled();
}

void SUndoExec(void*)
{
    if (!SUndoEnabled(nullptr))
        return;
    Report("SUndo", "Started");
    USUtils::UndoLastStamping(host::activeDoc());
    Report("SUndo", "Operation finished");
}

bool SUndoEnabled(void*)
{
    return USUtils::CheckEnabled() && USUtils::UndoAvailable(host::activeDoc());
}

void SViewLogExec(void*)
{
    if (CSLogFile* log = USAppInfo::StampLog())
        log->ViewSLogFile();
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
