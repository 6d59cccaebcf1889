#include "SettingsFiles.h"

#include <QFile>
#include <new>
#include <sys/stat.h>

#include "UOrvindaleUtilsAlerts.h"
#include "host/core.h"

namespace {

// Why the entry at `path` is not one a settings file may be: the words that
// follow its name. Empty when it is, or when nothing is there. The entry
// itself is looked at, never what a link leads to. `bounded`: a file larger
// than kMaxSettingsFileBytes is refused too.
QString WhyNotASettingsFile(const QString& path, bool bounded = true)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return host::whyNotASettingsEntry(status, bounded);
}

// Shows `note` unless this process has shown it already.
void NoteOnce(const QString& note)
{
    if (host::firstSettingsNote(note))
        UOrvindaleUtils::AlertNoteWithTitle(QStringLiteral("Settings"), note);
}

// The note on a settings file refused for `why`, the words after its name.
QString RefusalNote(const QString& path, const QString& why)
{
    return QStringLiteral("The settings file %1 %2: it is neither read nor written, and its settings have their "
                          "default values.")
        .arg(path, why);
}

QString Refusal(const QString& path, bool bounded)
{
    const QString why = WhyNotASettingsFile(path, bounded);
    return why.isEmpty() ? QString() : RefusalNote(path, why);
}

bool Usable(const QString& path, bool bounded)
{
    const QString refusal = Refusal(path, bounded);
    if (refusal.isEmpty())
        return true;
    NoteOnce(refusal);
    return false;
}

} // namespace

QString SettingsFileRefusal(const QString& path) { return Refusal(path, true); }

bool SettingsFileUsable(const QString& path) { return Usable(path, true); }

bool SettingsCabinetUsable(const QString& path) { return Usable(path, false); }

std::optional<QByteArray> SettingsFileBytes(const QString& path)
{
    QByteArray bytes;
    if (const QString why = host::readSettingsFile(path, bytes); !why.isEmpty()) {
        NoteOnce(RefusalNote(path, why));
        return std::nullopt;
    }
    return bytes;
}

bool ReadSettingsFile(const QString& path, SettingsFileContents& contents)
{
    const std::optional<QByteArray> bytes = SettingsFileBytes(path);
    if (!bytes)
        return false;
    if (*bytes != contents.bytes)
        contents = {*bytes, host::settingsFileValues(*bytes)};
    return true;
}

bool ChangeSettingsFile(const QString& path, const std::function<bool(QSettings&)>& change,
                        SettingsFileContents* after)
{
    if (!SettingsFileUsable(path))
        return false;
    try {
        bool written = false;
        if (const QString why = host::changeSettingsFile(path, change, written, after); !why.isEmpty())
            NoteOnce(QStringLiteral("The settings file %1 is not written: %2. The settings of this run are not kept.")
                         .arg(path, why));
        return written;
    } catch (const std::bad_alloc&) {
        // What the change held is let go by now: the note can be made.
        NoteOnce(QString::fromStdString(host::outOfMemoryMessage(
            "the program", "while it wrote the settings file " + path.toStdString(),
            "the settings of this run are not kept", host::OutOfMemoryAdvice)));
        return false;
    }
}
