// The sheet sizes offered for an imposition: eight predefined ones and the
// user's own, kept in "ImpositionCustomMedia.osetf" in the settings folder
// (an INI file, one key per size: the name, and the size in points).
#pragma once

#include <QSizeF>
#include <QString>
#include <vector>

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
// Rewrites the file's sizes with these; a later size of the same name wins.
// Entries that are no size are left as they are; a file that may not be
// written (Services/SettingsFiles.h) is left whole.
void SaveCustomMedia(const QString& file, const std::vector<ImpositionMedia>& media);
