#include "ImpositionMedia.h"

#include <QFile>
#include <QMetaType>
#include <QSettings>
#include <QVariantMap>

#include <cctype>

#include "Services/SettingsFiles.h"

const std::vector<ImpositionMedia>& PredefinedMedia()
{
    static const std::vector<ImpositionMedia> media = {
        {"Letter", {612, 792}},  {"Legal", {612, 1008}},         {"Executive", {522, 756}}, {"Ledger", {1224, 792}},
        {"Tabloid/11x17", {792, 1224}}, {"Screen", {468, 373}}, {"A3", {842, 1191}},      {"A4", {595, 842}},
    };
    return media;
}

QString CustomMediaFile(const QString& settingsFolder) { return settingsFolder + "/ImpositionCustomMedia.osetf"; }

namespace {

// The bytes a value written as @Variant(...) stands for, its escapes undone.
QByteArray StreamedBytes(const QByteArray& escaped)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '\\' || i + 1 == escaped.size()) {
            bytes += escaped[i];
            continue;
        }
        const char next = escaped[++i];
        if (next == '0') {
            bytes += '\0';
        } else if (next == 'x') {
            // As Qt reads it: every hex digit that follows, the low byte kept.
            unsigned value = 0;
            while (i + 1 < escaped.size() && std::isxdigit(static_cast<unsigned char>(escaped[i + 1])))
                value = value * 16 + static_cast<unsigned>(QByteArray(1, escaped[++i]).toUInt(nullptr, 16));
            bytes += static_cast<char>(value & 0xFF);
        } else {
            bytes += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        }
    }
    return bytes;
}

// Whether every value Qt would read through a binary stream is a size
// (a QSizeF: its type and two doubles), as this file is written.
// Any other streamed value is read by Qt as whatever type it names, with
// whatever length it claims: a damaged file could ask for gigabytes.
bool HoldsOnlySizes(const QByteArray& file)
{
    // The type's number, as the stream writes it: four bytes, high first.
    constexpr unsigned kSize = QMetaType::QSizeF;
    static const QByteArray kSizeHeader = QByteArray(1, char(kSize >> 24)) + char((kSize >> 16) & 0xFF) +
                                          char((kSize >> 8) & 0xFF) + char(kSize & 0xFF);
    for (const QByteArray& line : file.split('\n')) {
        if (line.contains("@DateTime("))
            return false;
        const qsizetype start = line.indexOf("@Variant(");
        if (start < 0)
            continue;
        QByteArray escaped = line.mid(start + 9).trimmed();
        if (escaped.endsWith('"'))
            escaped.chop(1);
        if (escaped.endsWith(')'))
            escaped.chop(1);
        const QByteArray bytes = StreamedBytes(escaped);
        if (bytes.size() != kSizeHeader.size() + 16 || !bytes.startsWith(kSizeHeader))
            return false;
    }
    return true;
}

// Whether an entry of the file is a size: any other value (a line written
// by hand, another program's entry) is neither offered nor rewritten.
bool IsASize(const QVariant& value)
{
    return value.typeId() == QMetaType::QSizeF || value.typeId() == QMetaType::QSize;
}

} // namespace

std::vector<ImpositionMedia> LoadCustomMedia(const QString& file)
{
    const std::optional<QByteArray> bytes = SettingsFileBytes(file);
    if (!bytes || !HoldsOnlySizes(*bytes))
        return {};
    const QVariantMap values = host::settingsFileValues(*bytes);
    std::vector<ImpositionMedia> media;
    for (auto each = values.cbegin(); each != values.cend(); ++each)
        if (IsASize(each.value()))
            media.push_back({each.key(), each.value().toSizeF()});
    return media;
}

bool SaveCustomMedia(const QString& file, const std::vector<ImpositionMedia>& changed, const QStringList& removed)
{
    if (changed.empty() && removed.isEmpty())
        return true;
    return ChangeSettingsFile(file, [&](QSettings& store) {
        // A file that is not read is not written over: it may hold sizes
        // the user still wants from another version. It is looked at as it
        // stands under the lock, before the settings class reads a value.
        QFile copy(store.fileName());
        if (!copy.open(QIODevice::ReadOnly) || !HoldsOnlySizes(copy.readAll()))
            return false;
        for (const QString& name : removed)
            if (IsASize(store.value(name)))
                store.remove(name);
        for (const ImpositionMedia& size : changed)
            store.setValue(size.name, size.points);
        return true;
    });
}

CustomMediaHold::CustomMediaHold(const QString& settingsFolder)
{
    // Refused or not had in time: what the files hold is used as it stands
    // (a writer that cannot have it says so).
    mLock.Take(host::settingsLockName(CustomMediaFile(settingsFolder)));
}
