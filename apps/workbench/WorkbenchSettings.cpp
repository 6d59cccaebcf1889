#include "WorkbenchSettings.h"

#include <QSettings>
#include <QStandardPaths>
#include <QWidget>
#include <cstdio>

#include "host/settings_files.h"

namespace workbench {
namespace {

constexpr const char* kPlacementKey = "window/geometry";

// Writes `note` to standard error unless this process has written it.
void NoteOnce(const QString& note)
{
    if (host::firstSettingsNote(note))
        std::fprintf(stderr, "%s\n", note.toLocal8Bit().constData());
}

} // namespace

// Where the settings class puts an INI file of the user's scope for this
// organisation and application; not asked of it, as it reads the file
// (and waits on a pipe there) as it is made.
WorkbenchSettings::WorkbenchSettings()
    : m_path(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
             QStringLiteral("/Orvindale/workbench.ini"))
{
}

QVariant WorkbenchSettings::value(const QString& key, const QVariant& missing) const
{
    QByteArray bytes;
    if (const QString why = host::readSettingsFile(m_path, bytes); !why.isEmpty()) {
        NoteOnce(QStringLiteral("The settings file %1 %2: it is not read, and the workbench's settings have their "
                                "default values.")
                     .arg(m_path, why));
        return missing;
    }
    return host::settingsFileValues(bytes).value(key, missing);
}

void WorkbenchSettings::setValue(const QString& key, const QVariant& value)
{
    change([&](QSettings& settings) { settings.setValue(key, value); });
}

bool WorkbenchSettings::change(const std::function<void(QSettings&)>& change)
{
    bool written = false;
    const QString why = host::changeSettingsFile(
        m_path,
        [&](QSettings& settings) {
            change(settings);
            return true;
        },
        written);
    if (!why.isEmpty())
        NoteOnce(QStringLiteral("The settings file %1 is not written: %2. The workbench's settings of this run are "
                                "not kept.")
                     .arg(m_path, why));
    return written;
}

void restoreWindowPlacement(QWidget* window)
{
    const QByteArray saved = WorkbenchSettings().value(kPlacementKey).toByteArray();
    // Qt moves a window saved on a screen that is gone back onto one.
    if (!saved.isEmpty())
        window->restoreGeometry(saved);
}

void saveWindowPlacement(const QWidget* window)
{
    WorkbenchSettings().setValue(kPlacementKey, window->saveGeometry());
}

} // namespace workbench
