#include "host/window_platform.h"

#include "host/core.h"
#include "host/load_failures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace host {
namespace {

std::string environment(const char* variable)
{
    const char* value = std::getenv(variable);
    return value ? value : "";
}

std::vector<std::string> split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    while (!text.empty()) {
        const size_t end = text.find(separator);
        if (end != 0)
            parts.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return parts;
}

// The folders Qt looks for platform plug-ins in: the one named for them,
// then "platforms" in each plug-in folder named, then in Qt's own.
std::vector<QString> platformPluginFolders()
{
    std::vector<QString> folders;
    if (const QString named = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !named.isEmpty())
        folders.push_back(named);
    for (const QString& folder : qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts))
        folders.push_back(folder + QStringLiteral("/platforms"));
    folders.push_back(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    return folders;
}

// Whether a platform plug-in that answers to `name` (as Qt matches it:
// whatever the case) is installed. Its description is read from the file;
// the plug-in is not loaded.
bool platformPluginInstalled(const std::string& name)
{
    const QString wanted = QString::fromStdString(name);
    for (const QString& folder : platformPluginFolders()) {
        const QDir directory(folder);
        for (const QString& file : directory.entryList(QDir::Files)) {
            if (!QLibrary::isLibrary(file))
                continue;
            const QJsonObject description = QPluginLoader(directory.filePath(file)).metaData();
            if (!description.value(QStringLiteral("IID")).toString().startsWith(
                    QStringLiteral("org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface")))
                continue;
            for (const auto key : description.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray())
                if (key.toString().compare(wanted, Qt::CaseInsensitive) == 0)
                    return true;
        }
    }
    return false;
}

// Why the X server DISPLAY names cannot be reached, asked as the xcb
// plug-in asks it (the connection and its greeting, with the user's
// authority); empty when it answers, and then `held` keeps the connection.
// The X client library is opened only for the question: the xcb plug-in
// cannot start without it either.
std::string xDisplayProblem(std::shared_ptr<void>& held)
{
    const std::string display = environment("DISPLAY");
    if (display.empty())
        return "xcb: DISPLAY is not set";
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    void* library = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return "xcb: the X client library (libxcb) is not installed";
    const auto connect = reinterpret_cast<Connect>(dlsym(library, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(dlsym(library, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(dlsym(library, "xcb_disconnect"));
    if (!connect || !hasError || !disconnect) {
        dlclose(library);
        return "xcb: the X client library (libxcb) cannot be used";
    }
    void* connection = connect(display.c_str(), nullptr);
    const bool answers = !hasError(connection);
    held = std::shared_ptr<void>(connection, [library, disconnect](void* open) {
        disconnect(open);
        dlclose(library);
    });
    if (!answers)
        held.reset();
    return answers ? std::string() : "xcb: the X display \"" + display + "\" does not answer";
}

// Why the Wayland compositor cannot be reached, at the socket its client
// library connects to (WAYLAND_DISPLAY, by default "wayland-0", in
// XDG_RUNTIME_DIR unless a full path); empty when it answers. A socket
// handed over (WAYLAND_SOCKET) is taken to answer.
std::string waylandDisplayProblem(const std::string& platform)
{
    if (!environment("WAYLAND_SOCKET").empty())
        return {};
    std::string name = environment("WAYLAND_DISPLAY");
    if (name.empty())
        name = "wayland-0";
    std::string path = name;
    if (name.front() != '/') {
        const std::string runtime = environment("XDG_RUNTIME_DIR");
        if (runtime.empty())
            return platform + ": XDG_RUNTIME_DIR is not set";
        path = runtime + "/" + name;
    }
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    bool answers = false;
    if (path.size() < sizeof address.sun_path) {
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        answers = socket >= 0 && ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        if (socket >= 0)
            ::close(socket);
    }
    return answers ? std::string() : platform + ": the Wayland display \"" + name + "\" does not answer";
}

// Whether the platform named (lower case) draws its windows where nobody
// sees them: in memory only, for tests and for programs that show none.
bool shownToNobody(const QString& name)
{
    return name == QStringLiteral("offscreen") || name == QStringLiteral("minimal");
}

// Why the platform of `entry` (NAME or NAME:ARGUMENTS) cannot start; empty
// when it can, and then `held` keeps any connection the question made.
std::string platformProblem(const std::string& entry, std::shared_ptr<void>& held)
{
    const std::string name = entry.substr(0, entry.find(':'));
    if (!platformPluginInstalled(name))
        return "no platform plug-in \"" + name + "\" is installed";
    const QString lower = QString::fromStdString(name).toLower();
    if (shownToNobody(lower))
        return name + ": its windows are on no screen anybody sees";
    if (lower == QStringLiteral("xcb"))
        return xDisplayProblem(held);
    if (lower.startsWith(QStringLiteral("wayland")))
        return waylandDisplayProblem(name);
    return {};
}

std::string platformList()
{
    if (std::string asked = environment("QT_QPA_PLATFORM"); !asked.empty())
        return asked;
    if (environment("XDG_SESSION_TYPE") == "wayland")
        return "wayland;xcb";
    return environment("WAYLAND_DISPLAY").empty() ? "xcb" : "xcb;wayland";
}

std::string gExitMessage;
std::string gMemoryMessage;
int gExitStatus = 1;
std::function<void(bool)> gAfterwards;
unsigned gRunOutsBefore = 0;
QtMessageHandler gPreviousHandler = nullptr;

// Whether a platform asked for has its plug-in installed and cannot be
// loaded for want of memory (loadingRanOutOfMemory).
bool platformPluginLacksMemory()
{
    for (const std::string& entry : split(platformList(), ';')) {
        const QString name = QString::fromStdString(entry.substr(0, entry.find(':'))).toLower();
        for (const QString& folder : platformPluginFolders()) {
            const QByteArray path = QFile::encodeName(folder + QStringLiteral("/libq") + name + QStringLiteral(".so"));
            if (::access(path.constData(), R_OK) != 0)
                continue;
            if (void* module = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL)) {
                dlclose(module);
                continue;
            }
            const char* why = dlerror();
            if (why && loadingRanOutOfMemory(why))
                return true;
        }
    }
    return false;
}

void exitOnFatal(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        bool memory = memoryRunOuts() != gRunOutsBefore;
        try {
            memory = memory || platformPluginLacksMemory();
        } catch (...) {
            memory = true;
        }
        const bool sayMemory = memory && !gMemoryMessage.empty();
        std::fputs((sayMemory ? gMemoryMessage : gExitMessage).c_str(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
        if (gAfterwards)
            gAfterwards(memory);
        std::_Exit(sayMemory ? 1 : gExitStatus);
    }
    if (gPreviousHandler)
        gPreviousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

std::string missingDisplay()
{
    if (!environment("DISPLAY").empty() || !environment("WAYLAND_DISPLAY").empty())
        return {};
    return "neither DISPLAY nor WAYLAND_DISPLAY is set";
}

WindowPlatform startablePlatform()
{
    WindowPlatform result;
    const std::vector<std::string> entries = split(platformList(), ';');
    for (const std::string& entry : entries) {
        std::shared_ptr<void> held;
        const std::string problem = platformProblem(entry, held);
        if (problem.empty())
            return {entry, {}, std::move(held)};
        result.problem += (result.problem.empty() ? "" : "; ") + problem;
    }
    if (entries.empty())
        result.problem = "QT_QPA_PLATFORM names no platform";
    return result;
}

std::string missingScreen()
{
    const QString platform = QGuiApplication::platformName();
    if (shownToNobody(platform.toLower()))
        return "the platform \"" + platform.toStdString() + "\" has no screen anybody sees";
    if (QGuiApplication::primaryScreen())
        return {};
    return "the platform \"" + platform.toStdString() + "\" has no screen";
}

PlatformFailureExit::PlatformFailureExit(std::string message, int status, std::string memoryMessage,
                                         std::function<void(bool memory)> afterwards)
{
    gExitMessage = std::move(message);
    gExitStatus = status;
    gMemoryMessage = std::move(memoryMessage);
    gAfterwards = std::move(afterwards);
    gRunOutsBefore = memoryRunOuts();
    gPreviousHandler = qInstallMessageHandler(exitOnFatal);
}

PlatformFailureExit::~PlatformFailureExit()
{
    qInstallMessageHandler(gPreviousHandler);
    gPreviousHandler = nullptr;
    gAfterwards = nullptr;
}

} // namespace host
