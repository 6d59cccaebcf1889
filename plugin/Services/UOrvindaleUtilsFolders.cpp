#include "UOrvindaleUtilsFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Qt's data location ends in the organisation and application names.
const QString kOrganisationAndApplication = QStringLiteral("/Tolvek/PDF Orvindale");

// The tree under the application-data folder.
const QString kTolvekFolder = QStringLiteral("/Tolvek");
const QString kPluginFolder = QStringLiteral("/Tolvek/PDF Orvindale");
const QString kSettingsFolder = QStringLiteral("/Tolvek/PDF Orvindale/Settings");
const QString kProfilesFolder = QStringLiteral("/Tolvek/PDF Orvindale/Profiles");
const QString kReportsFolder = QStringLiteral("/Tolvek/PDF Orvindale/Reports");
const QString kActionReportsFolder = QStringLiteral("/Tolvek/PDF Orvindale/Reports/Action Reports");
const QString kAppLogFolder = QStringLiteral("/Tolvek/PDF Orvindale/Reports/App Log");

const QString kPluginFolderToken = QStringLiteral("#STAMPER_PLUGIN_FOLDER#");
const QString kProgramDataToken = QStringLiteral("#PROGRAMDATA_FOLDER#");

// In the order they are tested.
const QStringList kIllegalNameCharacters = {"/", "\\", "?", "%", "*", ":", "|", "\"", "<", ">"};

// Makes one folder level when it is missing; a failure shows later, when the
// caller uses the folder.
QString EnsureFolder(const QString& path)
{
    if (!QFileInfo(path).isDir())
        QDir().mkdir(path);
    return path;
}

QString EnsureTreeFolder(const QString& tail) { return EnsureFolder(UOrvindaleUtils::GetAppDataFolder() + tail); }

} // namespace

QString UOrvindaleUtils::GetAppDataFolder()
{
    const QString location = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const int cut = location.lastIndexOf(kOrganisationAndApplication);
    // Before the application names are set the location names another
    // program; the user's data folder is then the generic one.
    if (cut < 0)
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return location.left(cut);
}

void UOrvindaleUtils::SetupAppDataFolders()
{
    // A new account may not have its data folder yet (the desktop makes it
    // on first use); the tree needs it.
    const QString root = GetAppDataFolder();
    if (!QFileInfo(root).isDir())
        QDir().mkpath(root);
    EnsureTreeFolder(kTolvekFolder);
    EnsureTreeFolder(kPluginFolder);
}

QString UOrvindaleUtils::GetSettingsFolder() { return EnsureTreeFolder(kSettingsFolder); }

QString UOrvindaleUtils::GetStamperProfilesFolder() { return EnsureTreeFolder(kProfilesFolder); }

QString UOrvindaleUtils::GetReportsFolder()
{
    EnsureTreeFolder(kReportsFolder);
    return EnsureTreeFolder(kActionReportsFolder);
}

QString UOrvindaleUtils::GetAppLogFolder()
{
    EnsureTreeFolder(kReportsFolder);
    return EnsureTreeFolder(kAppLogFolder);
}

bool UOrvindaleUtils::CheckForIlegalPathChars(const QString& name)
{
    for (const QString& character : kIllegalNameCharacters)
        if (name.contains(character))
            return false;
    return true;
}

QString UOrvindaleUtils::ForwardSlashes(QString path) { return path.replace(QLatin1Char('\\'), QLatin1Char('/')); }

namespace {
// Puts `token` in place of `folder` when the path begins with that whole
// folder. The root folder is never replaced: every path begins with it.
bool ReplaceLeadingFolder(QString& path, QString folder, const QString& token)
{
    while (folder.endsWith('/'))
        folder.chop(1);
    if (folder.isEmpty() || !(path == folder || path.startsWith(folder + '/')))
        return false;
    path.replace(0, folder.size(), token);
    return true;
}
} // namespace

QString UOrvindaleUtils::SetRelativePath(QString path)
{
    path = ForwardSlashes(path);
    if (!ReplaceLeadingFolder(path, QDir::currentPath(), kPluginFolderToken))
        ReplaceLeadingFolder(path, GetAppDataFolder(), kProgramDataToken);
    return path;
}

QString UOrvindaleUtils::GetRelativePath(QString path)
{
    path = ForwardSlashes(path);
    if (path.contains(kPluginFolderToken))
        path.replace(kPluginFolderToken, QDir::currentPath());
    if (path.contains(kProgramDataToken))
        path.replace(kProgramDataToken, GetAppDataFolder());
    return path;
}
