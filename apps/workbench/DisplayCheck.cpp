#include "DisplayCheck.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace workbench {
namespace {

bool isSet(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

// Qt takes "-platform NAME", and "--platform NAME" too.
bool asksForPlatform(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    return false;
}

QtMessageHandler previousHandler = nullptr;

void exitOnFatal(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fputs((noDisplayMessage("its platform plug-in could not start") + "\n").c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(kExitNoDisplay);
    }
    if (previousHandler)
        previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

std::string missingDisplay(int argc, char** argv)
{
    if (isSet("QT_QPA_PLATFORM") || asksForPlatform(argc, argv) || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY"))
        return {};
    return "neither DISPLAY nor WAYLAND_DISPLAY is set";
}

std::string noDisplayMessage(const std::string& why)
{
    return "orvindale-workbench: no display to open the window on (" + why +
           "); orvindale-batch runs the same tools without one";
}

PlatformFailureExit::PlatformFailureExit() { previousHandler = qInstallMessageHandler(exitOnFatal); }

PlatformFailureExit::~PlatformFailureExit()
{
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
}

} // namespace workbench
