#include "ImpositionMedia.h"

#include <QSettings>

const std::vector<ImpositionMedia>& PredefinedMedia()
{
    static const std::vector<ImpositionMedia> media = {
        {"Letter", {612, 792}},  {"Legal", {612, 1008}},         {"Executive", {522, 756}}, {"Ledger", {1224, 792}},
        {"Tabloid/11x17", {792, 1224}}, {"Screen", {468, 373}}, {"A3", {842, 1191}},      {"A4", {595, 842}},
    };
    return media;
}

QString CustomMediaFile(const QString& settingsFolder) { return settingsFolder + "/ImpositionCustomMedia.osetf"; }

std::vector<ImpositionMedia> LoadCustomMedia(const QString& file)
{
    QSettings store(file, QSettings::IniFormat);
    std::vector<ImpositionMedia> media;
    for (const QString& key : store.allKeys()) {
        const QSizeF size = store.value(key).toSizeF();
        media.push_back({key, size});
    }
    return media;
}

void SaveCustomMedia(const QString& file, const std::vector<ImpositionMedia>& media)
{
    QSettings store(file, QSettings::IniFormat);
    store.clear();
    for (const ImpositionMedia& size : media)
        store.setValue(size.name, size.points);
    store.sync();
}
