// orvindale-workbench: the desktop window in which the plug-in runs as in
// its host. Loads the plug-ins, then opens the files given on the command
// line.
#include <QApplication>
#include <QCommandLineParser>
#include <QPointer>
#include <QWidget>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "DisplayCheck.h"
#include "MainWindow.h"
#include "SupportFiles.h"
#include "host/file_permissions.h"
#include "host/loader.h"
#include "host/stop_signals.h"
#include "host/window_platform.h"

namespace {

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("orvindale-workbench"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVINDALE_VERSION));
}

// The options, described once for the answer to --help and for the run.
void describeOptions(QCommandLineParser& parser, const QCommandLineOption& pluginDir)
{
    parser.setApplicationDescription(
        QStringLiteral("The Orvindale workbench: PDF documents with the plug-in's tools.\n"
                       "It needs a display (exit status 2 without one); orvindale-batch runs the tools without one.\n"
                       "Ctrl+C, SIGTERM and SIGHUP cancel the job under way and close the workbench without\n"
                       "saving unsaved changes (exit status 3)."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(pluginDir);
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("PDF files to open."), QStringLiteral("[files...]"));
}

// --help and --version need no window: they are answered before the window
// system starts, so that they work without a display (over ssh, in a
// package's build).
bool asksOnlyForText(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--")
            return false;
        if (argument == "-h" || argument == "--help" || argument == "-?" || argument == "--help-all" ||
            argument == "-v" || argument == "--version")
            return true;
    }
    return false;
}

QCommandLineOption pluginDirOption()
{
    return QCommandLineOption(QStringLiteral("plugin-dir"), QStringLiteral("Load the plug-ins of <folder>."),
                              QStringLiteral("folder"));
}

} // namespace

int main(int argc, char** argv)
{
    if (asksOnlyForText(argc, argv)) {
        QCoreApplication text(argc, argv);
        nameApplication();
        QCommandLineParser parser;
        describeOptions(parser, pluginDirOption());
        parser.process(text); // prints the answer and exits
        return 0;
    }
    if (const std::string why = workbench::missingDisplay(argc, argv); !why.empty()) {
        std::fprintf(stderr, "%s\n", workbench::noDisplayMessage(why).c_str());
        return workbench::kExitNoDisplay;
    }
    // Ctrl+C and stop signals from the first moment: one during start-up
    // ends the workbench in order as soon as its window is there, instead
    // of killing the process half-way.
    host::cancelOnStopSignals();
    // A display set but not usable is found only as the window system starts.
    std::optional<host::PlatformFailureExit> platformFailureExit(std::in_place, workbench::platformFailedMessage(),
                                                                 workbench::kExitNoDisplay);
    QApplication application(argc, argv);
    platformFailureExit.reset();
    // A platform that started without a screen cannot show the window.
    if (const std::string why = host::missingScreen(); !why.empty()) {
        std::fprintf(stderr, "%s\n", workbench::noDisplayMessage(why).c_str());
        return workbench::kExitNoDisplay;
    }
    host::failWritesPastFileSizeLimit();
    nameApplication();
    // Ties the windows to the desktop entry (its name and icon).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orvindale.Workbench"));

    QCommandLineParser parser;
    const QCommandLineOption pluginDir = pluginDirOption();
    describeOptions(parser, pluginDir);
    parser.process(application);

    host::PluginLoader loader;
    std::vector<std::string> problems;
    const std::string folder = host::pluginFolder(parser.value(pluginDir).toStdString(), argv[0]);
    workbench::installSupportFiles(
        workbench::shippedSupportFolder(QString::fromStdString(folder), QCoreApplication::applicationDirPath()),
        workbench::userDataFolder());
    loader.loadFolder(folder, problems);
    for (const auto& reason : problems)
        std::fprintf(stderr, "orvindale-workbench: plug-in not loaded: %s\n", reason.c_str());

    int result = 0;
    {
        workbench::MainWindow window;
        window.updateFromHost();
        window.stopOnStopSignals();
        window.show();
        for (const QString& path : parser.positionalArguments())
            window.openFile(path);
        result = application.exec();
    }
    // Dialogs the plug-ins left (closed, not deleted) go before the plug-ins.
    std::vector<QPointer<QWidget>> left;
    for (QWidget* widget : QApplication::topLevelWidgets())
        left.emplace_back(widget);
    for (const QPointer<QWidget>& widget : left)
        delete widget.data();
    loader.unloadAll();
    return result;
}
