/*
 * Maps each file operation onto the matching QFile call on the specifier's path, read as UTF-8;
 * GetTempFileSpec has UOrvindaleUtils create a temporary file and stores that file's path in the
 * specifier.
 */
#include "Libraries/Corvale/CrossPlatform/CBridgeFile.h"

#include <QFile>
#include <QString>

#include "Libraries/Corvale/CrossPlatform/TempFiles.h"

namespace {

QString PathOf(const TFileSpecifier& spec) { return QString::fromUtf8(static_cast<const char*>(spec)); }

} // namespace

bool CBridgeFile::RenameFile(const TFileSpecifier& from, const TFileSpecifier& to)
{
    return QFile::rename(PathOf(from), PathOf(to));
}

bool CBridgeFile::CopyFile(const TFileSpecifier& from, const TFileSpecifier& to)
{
    return QFile::copy(PathOf(from), PathOf(to));
}

bool CBridgeFile::DoesFileExist(const TFileSpecifier& spec) { return QFile::exists(PathOf(spec)); }

bool CBridgeFile::RemoveFile(const TFileSpecifier& spec) { return QFile::remove(PathOf(spec)); }

TFileSpecifier& CBridgeFile::GetTempFileSpec(const char* prefix, TFileSpecifier& spec, bool leave)
{
    // With leave set the specifier comes back untouched and no file is made.
    if (leave)
        return spec;
    // The file already exists on disk once this returns, before the specifier is assigned.
    const QString path = UOrvindaleUtils::GetTempFilePath(QString::fromUtf8(prefix));
    try {
        spec = path.toUtf8().constData();
    } catch (...) {
        // Too long for a specifier: the file made for it must not stay.
        QFile::remove(path);
        throw;
    }
    return spec;
}
