// The workbench's own settings (recent files, where the window was): one
// INI file in the user's configuration folder, "Orvindale/workbench.ini".
// It is read whole at each reading and changed under its lock, read again
// there (host/settings_files.h): two workbenches side by side keep what the
// other wrote, a change made within one tick of the file system's clock
// included, and nothing put at its name holds the window.
#pragma once

#include <QString>
#include <QVariant>
#include <functional>

class QSettings;
class QWidget;

namespace workbench {

class WorkbenchSettings {
public:
    // The file, at its place in the user's configuration folder.
    WorkbenchSettings();

    QString filePath() const { return m_path; }
    // The setting as the file holds it now; `missing` when it holds none or
    // cannot be read (a note on standard error says why, once).
    QVariant value(const QString& key, const QVariant& missing = {}) const;
    void setValue(const QString& key, const QVariant& value);
    // Changes the file under its lock: `change` is given the settings as
    // they stand there. Whether the file was written (when it was not, a
    // note on standard error says why, once).
    bool change(const std::function<void(QSettings&)>& change);

private:
    QString m_path;
};

// The window's size and position as it was last closed; a first start
// keeps the size it was given.
void restoreWindowPlacement(QWidget* window);
void saveWindowPlacement(const QWidget* window);

} // namespace workbench
