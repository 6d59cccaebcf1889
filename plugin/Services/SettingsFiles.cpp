#include "SettingsFiles.h"

#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include "UOrvindaleUtilsAlerts.h"
#include "host/files.h"

QString SettingsFileRefusal(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return {};
    QString why = QString::fromStdString(host::whyNotARegularFile(host::ASPathName(path.toStdString())));
    if (why.isEmpty() && file.size() > kMaxSettingsFileBytes)
        why = QStringLiteral("is larger than %1 MB").arg(kMaxSettingsFileBytes >> 20);
    if (why.isEmpty())
        return {};
    return QStringLiteral("The settings file %1 %2: it is neither read nor written, and its settings have their "
                          "default values.")
        .arg(path, why);
}

bool SettingsFileUsable(const QString& path)
{
    const QString refusal = SettingsFileRefusal(path);
    if (refusal.isEmpty())
        return true;
    static QMutex guard;
    static QSet<QString> told;
    {
        const QMutexLocker lock(&guard);
        if (told.contains(path))
            return false;
        told.insert(path);
    }
    UOrvindaleUtils::AlertNoteWithTitle(QStringLiteral("Settings"), refusal);
    return false;
}
