#include "Stamper/Engine/CProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Stamper/Engine/ProfileFile.h"
#include "Stamper/Engine/StampUtils.h"
#include "Services/UOrvindaleUtilsFolders.h"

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
    if (!QFileInfo(mPath).isFile() || QFileInfo::exists(target))
        return false;
    if (!QFile::rename(mPath, target) || !QFileInfo(target).isFile())
        return false;
    mPath = target;
    return true;
}

void CProfile::DeleteProfile()
{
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
    for (int k = 1; QFileInfo::exists(candidate); ++k)
        candidate = folder + "/" + prefix + name + QString::number(k) + "." + ProfileFile::kSuffix;
    mPath = candidate;
}
