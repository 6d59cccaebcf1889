// The files opened last, newest first, kept in the workbench's own settings
// file (not the plug-in's).
#pragma once

#include <QStringList>

namespace workbench {

class RecentFiles {
public:
    static constexpr int MaxFiles = 8;

    QStringList files() const;
    // Puts the file first (once), dropping the oldest past MaxFiles.
    void add(const QString& path);
    void remove(const QString& path);
};

} // namespace workbench
