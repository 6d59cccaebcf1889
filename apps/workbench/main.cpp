// orvindale-workbench: the desktop window in which the plug-in runs as in
// its host. Loads the plug-ins, then opens the files given on the command
// line.
#include <QApplication>
#include <QCommandLineParser>
#include <QPointer>
#include <QWidget>
#include <cstdio>
#include <string>
#include <vector>

#include "MainWindow.h"
#include "SupportFiles.h"
#include "host/file_permissions.h"
#include "host/loader.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    host::failWritesPastFileSizeLimit();
    QApplication::setApplicationName(QStringLiteral("orvindale-workbench"));
    QApplication::setApplicationVersion(QStringLiteral(ORVINDALE_VERSION));
    // Ties the windows to the desktop entry (its name and icon).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orvindale.Workbench"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The Orvindale workbench: PDF documents with the plug-in's tools."));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption pluginDir(QStringLiteral("plugin-dir"), QStringLiteral("Load the plug-ins of <folder>."),
                                 QStringLiteral("folder"));
    parser.addOption(pluginDir);
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("PDF files to open."), QStringLiteral("[files...]"));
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
