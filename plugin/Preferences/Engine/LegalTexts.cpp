/*
 * Read looks for a named legal text in the plug-in folder under the host's folder, then in the
 * user's app-data folder. It decodes the first file that opens, and returns kNotFound if neither
 * opens.
 */
#include "Preferences/Engine/LegalTexts.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>

#include "Services/UOrvindaleUtilsFolders.h"

namespace legaltexts {

const QString kNotFound = QStringLiteral("File not found - please reinstall or contact Tolvek support.");
// When empty, the running application's folder stands in for the host's.
QString smHostFolder;

namespace {

QString Decoded(QByteArray bytes)
{
    // The text ends at the first zero byte; bytes that are not valid UTF-8 are read as Latin-1.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

} // namespace

QString Read(const QString& fileName)
{
    const QString hostFolder = smHostFolder.isEmpty() ? QCoreApplication::applicationDirPath() : smHostFolder;
    const QString places[] = {
        hostFolder + QStringLiteral("/plug_ins/Tolvek PDF Orvindale/") + fileName,
        UOrvindaleUtils::GetAppDataFolder() + QStringLiteral("/Tolvek/PDF Orvindale/") + fileName,
    };
    for (const QString& path : places) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            return Decoded(file.readAll());
    }
    return kNotFound;
}

} // namespace legaltexts
