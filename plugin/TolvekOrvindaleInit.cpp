#include "TolvekOrvindaleInit.h"

#include <QApplication>
#include <QCoreApplication>

#include "QOrvindaleApp.h"
#include "RectangleSelectionTool.h"
#include "TolvekOrvindaleMenus.h"
#include "host/files.h"
#include "host/viewer_open.h"

const host::FunctionTable* gAcroFormHFT = nullptr;

namespace {

constexpr const char* kExtensionName = "Tolvek::OrvindalePlugin";
constexpr const char* kStyleSheet = "QWidget { font: 10px;}";

// Qt keeps a reference to the argument count, so it outlives the application.
int sgArgumentCount = 0;
bool sgOwnsApplication = false;

// The first steps of start-up: the Qt application object and the tables
// that must exist before anything else runs.
void StartApplicationObject()
{
    // Qt 6 has no plug-in-application attribute: the application object is
    // made only when the host has not made one already.
    if (!QCoreApplication::instance()) {
        new QOrvindaleApp(sgArgumentCount, nullptr, true);
        sgOwnsApplication = true;
    }
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
        application->setStyleSheet(kStyleSheet);
    gAcroFormHFT = host::acquireFunctionTable("Forms", host::makeVersion(1, 2));
    QCoreApplication::setApplicationName("PDF Orvindale");
    QCoreApplication::setOrganizationName("Tolvek");
}

void StopApplicationObject()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (sgOwnsApplication) {
        delete QCoreApplication::instance();
        sgOwnsApplication = false;
    }
}

// Start-up steps 6 to 9: every module's menus and buttons, in the order
// that fixes the order of the plug-in's submenu and toolbar.
void SetupMenusAndToolbars()
{
    SetupHelpAndAboutMenu();
    SetupSplitMergeMenu();
    SetupStamperMenu();
    SetupRadideziveMenu();
    SetupVezaviMenu();
    SetupTOCMenu();
    SetupImpositionMenu();
    SetupDataleafMenu();
    SetupTolvekOrvindalePrefsMenuItem();
}

} // namespace

bool PIHandshake(uint32_t handshakeVersion, void* handshakeData)
{
    if (handshakeVersion != host::HandshakeVersion)
        return false;
    auto* record = static_cast<host::HandshakeRecord*>(handshakeData);
    record->extensionName = GetExtensionName();
    record->exportHFTs = &PluginExportHFTs;
    record->importReplaceAndRegister = &PluginImportReplaceAndRegister;
    record->init = &PluginInit;
    record->unload = &PluginUnload;
    return true;
}

host::ASAtom GetExtensionName() { return host::atomFromString(kExtensionName); }

bool PluginExportHFTs() { return true; }
bool PluginImportReplaceAndRegister() { return true; }

bool PluginInit()
{
    StartApplicationObject();
    SetupMenusAndToolbars();
    // Start-up step 19: the word-pick tool.
    InitializeRectangleSelectionTool();
    return true;
}

bool PluginUnload()
{
    StopApplicationObject();
    return true;
}

bool PluginOwnsApplication() { return sgOwnsApplication; }

void OpenFileInHost(const std::string& utf8Path)
{
    host::viewerOpenDocument(host::pathFromText(utf8Path, host::PathSpecType::CString));
}
