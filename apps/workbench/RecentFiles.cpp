#include "RecentFiles.h"

#include <QFileInfo>
#include <QSettings>
#include <memory>

namespace workbench {
namespace {

constexpr const char* kKey = "recentFiles";

std::unique_ptr<QSettings> settings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Orvindale"),
                                       QStringLiteral("workbench"));
}

} // namespace

QStringList RecentFiles::files() const { return settings()->value(kKey).toStringList(); }

void RecentFiles::add(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList list = files();
    list.removeAll(absolute);
    list.prepend(absolute);
    while (list.size() > MaxFiles)
        list.removeLast();
    settings()->setValue(kKey, list);
}

void RecentFiles::remove(const QString& path)
{
    QStringList list = files();
    list.removeAll(QFileInfo(path).absoluteFilePath());
    settings()->setValue(kKey, list);
}

} // namespace workbench
