/*
 * Carries out the profile handle's path work. The name is cut from the path, and a rename or a
 * delete goes through the profile's settings lock. A name correction only moves the stored path to
 * a free file name in the profiles folder.
 */
#include "Stamper/Engine/CProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Stamper/Engine/ProfileFile.h"
#include "Stamper/Engine/StampUtils.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "host/settings_lock.h"

CProfile::CProfile(QString path) : mPath(std::move(path)) {}

QString CProfile::GetName() const
{
    QString name = USUtils::GetNameFromPath(mPath);
    const qsizetype dot = name.lastIndexOf('.');
    if (dot >= 0)
        name.truncate(dot);
    return name;
}

bool CProfile::RenameProfile(const QString& newName)
{
    const QString target = ProfileFile::PathFor(newName);
    host::SettingsLock lock;
    // A non-empty answer from Take is treated as the lock not being had, and the rename gives up
    // before touching the file.
    if (!lock.Take(ProfileFile::LockPath(mPath)).isEmpty())
        return false;
    if (!QFileInfo(mPath).isFile() || QFileInfo::exists(target))
        return false;
    // The target is checked again after the rename, so a rename reported done that left no file
    // there fails and mPath stays.
    if (!QFile::rename(mPath, target) || !QFileInfo(target).isFile())
        return false;
    mPath = target;
    return true;
}

void CProfile::DeleteProfile()
{
    // A lock another run keeps past the wait does not keep the file: the
    // user asked for it to go.
    host::SettingsLock lock;
    lock.Take(ProfileFile::LockPath(mPath));
    if (QFileInfo(mPath).isFile())
        QFile::remove(mPath);
}

void CProfile::DoNameCorrection(const QString& prefix)
{
    if (!QFileInfo(mPath).isFile())
        return;
    const QString folder = UOrvindaleUtils::GetStamperProfilesFolder();
    const QString name = GetName();
    QString candidate = folder + "/" + prefix + name + "." + ProfileFile::kSuffix;
    // Counting starts at 1: with "Copy of Report.nxp" taken, "Copy of Report1.nxp" is tried next.
    for (int k = 1; QFileInfo::exists(candidate); ++k)
        candidate = folder + "/" + prefix + name + QString::number(k) + "." + ProfileFile::kSuffix;
    mPath = candidate;
}
