// The workbench's own settings (recent files, where the window was): one
// file in the user's configuration folder.
#pragma once

#include <QSettings>
#include <memory>

class QWidget;

namespace workbench {

std::unique_ptr<QSettings> workbenchSettings();

// The window's size and position as it was last closed; a first start
// keeps the size it was given.
void restoreWindowPlacement(QWidget* window);
void saveWindowPlacement(const QWidget* window);

} // namespace workbench
