// The legal notices name every library the build's programs, libraries and
// plug-in load by name (their NEEDED entries, read with readelf), and the
// libraries under the Qt image-format plug-ins that may read a stamp's
// image: a library that comes into the build without its notice fails here.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <map>
#include <set>

#include "Preferences/Engine/LegalTexts.h"

namespace {

// The name each library goes by in the notices, by its file's stem (the
// soname without ".so" and its version). A stem none of these match fails
// the test until the notices and this table name it.
struct KnownLibrary {
    const char* stems; // a regular expression over the whole stem
    const char* name;  // how the notices' paragraph begins
};
constexpr KnownLibrary kKnownLibraries[] = {
    {"libqpdf", "qpdf"},
    {"libpoppler(-qt6)?", "poppler"},
    {"libQt6[A-Za-z]+", "Qt"},
    {"libfreetype", "FreeType"},
    {"libfontconfig", "fontconfig"},
    {"libharfbuzz(-subset)?", "HarfBuzz"},
    {"libicu(uc|i18n|data)", "ICU"},
    {"libjemalloc", "jemalloc"},
    {"libtiff", "libtiff"},
    {"libwebp(mux|demux)?", "libwebp"},
    {"libjpeg", "libjpeg-turbo"},
    {"libmng", "libmng"},
    {"libc|libm|libdl|libpthread|librt|ld-linux(-[a-z0-9-]+)?", "GNU C Library"},
    {"libstdc\\+\\+|libgcc_s", "GCC runtime libraries"},
};

bool IsElf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(4) == QByteArray("\x7f" "ELF", 4);
}

// Every ELF file the build puts beside the programs: the programs, the
// host's libraries, the web-request library and the plug-in module.
QStringList BuiltBinaries()
{
    QStringList found;
    for (const char* folder : {"/bin", "/lib", "/plugins"}) {
        const QDir dir(QStringLiteral(ORVINDALE_BUILD_DIR) + QLatin1String(folder));
        for (const QString& name : dir.entryList(QDir::Files))
            if (IsElf(dir.filePath(name)))
                found << dir.filePath(name);
    }
    return found;
}

// The Qt image-format plug-ins that may read a stamp's image: every one. An
// image is read by the plug-in of its file's suffix, whether or not the
// stamp's file dialog offers that kind (an MNG image stamps), and one whose
// suffix none knows is offered to each plug-in in turn, which Qt loads to
// ask.
QStringList StampImagePlugins()
{
    QStringList plugins;
    const QDir dir(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/imageformats"));
    for (const QString& name : dir.entryList({QStringLiteral("*.so")}, QDir::Files))
        plugins << dir.filePath(name);
    return plugins;
}

// The libraries `binary` names in its dynamic section, as readelf reads them.
QStringList NeededLibraries(const QString& binary)
{
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("--dynamic"), QStringLiteral("--wide"), binary});
    if (!readelf.waitForFinished(60000) || readelf.exitCode() != 0) {
        ADD_FAILURE() << "readelf could not read " << binary.toStdString() << ": "
                      << readelf.readAllStandardError().toStdString();
        return {};
    }
    static const QRegularExpression needed(QStringLiteral("\\(NEEDED\\)\\s+Shared library: \\[([^\\]]+)\\]"));
    QStringList names;
    for (auto it = needed.globalMatch(QString::fromLocal8Bit(readelf.readAllStandardOutput())); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

// The names the notices give a paragraph of their own: the words before
// " - ", in a paragraph that says its licence.
std::vector<QString> NoticeHeads(const QString& notices)
{
    std::vector<QString> heads;
    for (const QString& paragraph : notices.split(QRegularExpression(QStringLiteral("\\n\\s*\\n")))) {
        const qsizetype dash = paragraph.indexOf(QLatin1String(" - "));
        if (dash > 0 && paragraph.contains(QLatin1String("Licensed under ")))
            heads.push_back(paragraph.left(dash).trimmed());
    }
    return heads;
}

TEST(LegalNotices, NameEveryLibraryTheProgramsAndPlugInLinkWithItsLicence)
{
    const QStringList built = BuiltBinaries();
    QStringList builtNames;
    for (const QString& path : built)
        builtNames << QFileInfo(path).fileName();
    for (const char* shipped : {"orvindale-batch", "orvindale-workbench", "libOrvindaleHost.so",
                                "libOrvindaleHostPageReader.so", "libOrvindaleWebRequests.so", "OrvindalePlugin.so"})
        ASSERT_TRUE(builtNames.contains(QString::fromLatin1(shipped))) << shipped << " is not built";
    const QStringList plugins = StampImagePlugins();
    QStringList pluginNames;
    for (const QString& path : plugins)
        pluginNames << QFileInfo(path).fileName();
    // The package depends on Qt's image-format plug-ins for these two.
    for (const char* plugin : {"libqtiff.so", "libqwebp.so"})
        EXPECT_TRUE(pluginNames.contains(QString::fromLatin1(plugin))) << plugin << " is not installed here";

    legaltexts::smHostFolder = QStringLiteral(ORVINDALE_BIN_DIR);
    const QString notices = legaltexts::Read(QString::fromLatin1(legaltexts::kLegalNotices));
    legaltexts::smHostFolder.clear();
    ASSERT_NE(notices, legaltexts::kNotFound);
    const std::vector<QString> heads = NoticeHeads(notices);
    const auto named = [&](const QString& name) {
        for (const QString& head : heads)
            if (head == name || head.startsWith(name + QLatin1Char(' ')))
                return true;
        return false;
    };

    // Each library once, with the first file that needs it.
    std::map<QString, QString> needers;
    for (const QString& binary : built + plugins)
        for (const QString& library : NeededLibraries(binary))
            needers.emplace(library, QFileInfo(binary).fileName());
    ASSERT_FALSE(needers.empty());
    std::set<std::string> namesFound;
    for (const auto& [library, needer] : needers) {
        const QString stem = library.left(library.indexOf(QLatin1String(".so")));
        if (stem.startsWith(QLatin1String("libOrvindale")))
            continue; // the build's own
        const KnownLibrary* known = nullptr;
        for (const KnownLibrary& candidate : kKnownLibraries)
            if (QRegularExpression(QStringLiteral("^(?:%1)$").arg(QLatin1String(candidate.stems))).match(stem).hasMatch())
                known = &candidate;
        if (!known) {
            ADD_FAILURE() << library.toStdString() << " (needed by " << needer.toStdString()
                          << ") has no notice: name it, with its licence, in the legal notices and in this test's table";
            continue;
        }
        namesFound.insert(known->name);
        EXPECT_TRUE(named(QString::fromLatin1(known->name)))
            << library.toStdString() << " (needed by " << needer.toStdString() << "): the legal notices have no "
            << known->name << " paragraph with its licence";
    }
    // What the programs are known to link is among what was read.
    for (const char* name : {"qpdf", "poppler", "Qt", "HarfBuzz", "ICU", "libtiff", "libwebp", "libmng"})
        EXPECT_TRUE(namesFound.count(name)) << name << " was not found linked";
}

} // namespace
