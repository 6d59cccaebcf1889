#include "WorkbenchSettings.h"

#include <QWidget>

namespace workbench {
namespace {

constexpr const char* kPlacementKey = "window/geometry";

} // namespace

std::unique_ptr<QSettings> workbenchSettings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Orvindale"),
                                       QStringLiteral("workbench"));
}

void restoreWindowPlacement(QWidget* window)
{
    const QByteArray saved = workbenchSettings()->value(kPlacementKey).toByteArray();
    // Qt moves a window saved on a screen that is gone back onto one.
    if (!saved.isEmpty())
        window->restoreGeometry(saved);
}

void saveWindowPlacement(const QWidget* window) { workbenchSettings()->setValue(kPlacementKey, window->saveGeometry()); }

} // namespace workbench
