/*
 * Keeps each file dialog's last-visited folder in LastVisitedLocations.msf of the settings folder,
 * read through ReadSettingsFile and written through ChangeSettingsFile under its lock.
 */
#include "UOrvindaleUtilsLastVisited.h"

#include <QSettings>
#include <QStandardPaths>

#include "SettingsFiles.h"
#include "UOrvindaleUtilsFolders.h"

namespace {

const QString kLastVisitedFile = QStringLiteral("/LastVisitedLocations.msf");

QString LastVisitedStorePath() { return UOrvindaleUtils::GetSettingsFolder() + kLastVisitedFile; }

} // namespace

QString UOrvindaleUtils::GetLastVisitedLocation(const QString& key)
{
    SettingsFileContents store;
    if (ReadSettingsFile(LastVisitedStorePath(), store) && store.values.contains(key))
        return store.values.value(key).toString();
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

void UOrvindaleUtils::SaveLastVisitedLocation(const QString& key, const QString& path)
{
    if (path.isEmpty())
        return;
    QString folder = ForwardSlashes(path).replace(QLatin1Char(':'), QLatin1Char('/'));
    // Cut at the last slash: "/home/u/a.pdf" stores "/home/u"; a path without a slash stores an
    // empty text, since qMax holds the index at 0.
    folder.truncate(qMax(0, folder.lastIndexOf(QLatin1Char('/'))));
    ChangeSettingsFile(LastVisitedStorePath(), [&](QSettings& store) {
        store.setValue(key, folder);
        return true;
    });
}
