/*
 * Keeps the recent-files list as one string list under a single settings key. Each change reads,
 * edits and writes the list inside one settings-file change, and paths are compared in their
 * absolute form.
 */
#include "RecentFiles.h"

#include <QFileInfo>
#include <QSettings>

#include "WorkbenchSettings.h"

namespace workbench {
namespace {

constexpr const char* kKey = "recentFiles";

// Changes the list as the file holds it under its lock: what another
// workbench added meanwhile stays.
void changeList(const std::function<void(QStringList&)>& change)
{
    WorkbenchSettings().change([&](QSettings& settings) {
        QStringList list = settings.value(kKey).toStringList();
        change(list);
        settings.setValue(kKey, list);
    });
}

} // namespace

QStringList RecentFiles::files() const { return WorkbenchSettings().value(kKey).toStringList(); }

void RecentFiles::add(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    changeList([&](QStringList& list) {
        // Removing before prepending keeps each path once: adding the third file again moves it to
        // the front and leaves the list's size unchanged.
        list.removeAll(absolute);
        list.prepend(absolute);
        while (list.size() > MaxFiles)
            list.removeLast();
    });
}

void RecentFiles::remove(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    changeList([&](QStringList& list) { list.removeAll(absolute); });
}

} // namespace workbench
