#include "RecentFiles.h"

#include <QFileInfo>

#include "WorkbenchSettings.h"

namespace workbench {
namespace {

constexpr const char* kKey = "recentFiles";

std::unique_ptr<QSettings> settings() { return workbenchSettings(); }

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
