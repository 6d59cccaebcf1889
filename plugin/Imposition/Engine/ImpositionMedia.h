// The sheet sizes offered for an imposition: eight predefined ones and the
// user's own, kept in "ImpositionCustomMedia.osetf" in the settings folder
// (an INI file, one key per size: the name, and the size in points).
#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

#include "host/settings_lock.h"

struct ImpositionMedia {
    QString name;
    QSizeF points;
};

// Letter, Legal, Executive, Ledger, Tabloid/11x17, Screen, A3, A4.
const std::vector<ImpositionMedia>& PredefinedMedia();

// The file of the user's sizes in `settingsFolder`.
QString CustomMediaFile(const QString& settingsFolder);
// The user's sizes in the order the file lists them; none when the file is
// missing or unreadable, or is not read (Services/SettingsFiles.h: a note
// says so). An entry that is no size is not one of them.
std::vector<ImpositionMedia> LoadCustomMedia(const QString& file);
// Gives the file the sizes `changed` (added, or the size of one of that
// name changed; a later size of the same name wins) and removes the sizes
// named in `removed`, over the file as it is once its lock is had: sizes
// that runs beside this one kept meanwhile stay, and so do entries that are
// no size. A file that may not be written (Services/SettingsFiles.h) is left
// whole. Answers whether the file holds the changes.
bool SaveCustomMedia(const QString& file, const std::vector<ImpositionMedia>& changed,
                     const QStringList& removed = {});

// While it lives, the lock of the custom media file in `settingsFolder` is
// held, so that the user's sizes and the last-used imposition settings,
// which may name one of them, are read and written as one state: a run
// writes a size and then the settings that name it under it, and a dialog
// reads the sizes and the settings under it, never between those writes. A
// lock that cannot be had (refused, or held past the bounded wait) leaves
// the files to be read and written as they stand.
class CustomMediaHold {
public:
    explicit CustomMediaHold(const QString& settingsFolder);

private:
    host::SettingsLock mLock;
};
