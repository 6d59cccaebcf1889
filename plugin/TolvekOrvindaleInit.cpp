#include "TolvekOrvindaleInit.h"

#include <QApplication>
#include <QCoreApplication>

#include "BatchExports.h"
#include "COrvindalePrefs.h"
#include "CReportsSystem.h"
#include "Libraries/Corvale/Acrobat/ExtensionName.h"
#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "Libraries/Corvale/Cos/UCosKeys.h"
#include "Libraries/Corvale/Cos/UCosKeysFilters.h"
#include "Libraries/Pdf/Pdf/CPDFElementUndoController.h"
#include "Libraries/Pdf/Pdf/PDFElementUndoLifecycle.h"
#include "QOrvindaleApp.h"
#include "RectangleSelectionTool.h"
#include "Radidezive/RadideziveCommandHandler.h"
#include "Vezavi/ReportCommandHandler.h"
#include "SM/PageMarkBatchCommand.h"
#include "SM/SMPageMarkAnnotHandler.h"
#include "SM/SplitBatchCommand.h"
#include "TOC/OVTocCommandHandler.h"
#include "TolvekOrvindaleMenus.h"
#include "UOrvindaleUtilsFolders.h"
#include "Vezavi/CAnnotSelectionServer.h"
#include "Vezavi/CAnnotTool.h"
#include "Vezavi/ULBandSelectionTools.h"
#include "Vezavi/VezaviCommandHandler.h"
#include "host/files.h"
#include "host/notifications.h"
#include "host/view_documents.h"
#include "host/viewer_open.h"

const host::FunctionTable* gAcroFormHFT = nullptr;
COrvindalePrefs* smOrvindalePreferences = nullptr;
host::notify::PDDocDidSave::Proc sm_DocDidSaveProc = nullptr;
host::notify::AVDocDidOpen::Proc sm_DocDidOpenProc = nullptr;

namespace {

constexpr const char* kStyleSheet = "QWidget { font: 10px;}";

// Qt keeps a reference to the argument count, so it outlives the application.
int sgArgumentCount = 0;
bool sgOwnsApplication = false;

// The link selection server and the link tool, from start-up to unload.
CAnnotSelectionServer* sgSelectionServer = nullptr;
CAnnotTool* sgSelectionTool = nullptr;

void CreateLinkSelectionServer() { sgSelectionServer = new CAnnotSelectionServer; }
void CreateLinkTool() { sgSelectionTool = new CAnnotTool; }
void DeleteLinkSelectionServer()
{
    delete sgSelectionServer;
    sgSelectionServer = nullptr;
}
void DeleteLinkTool()
{
    delete sgSelectionTool;
    sgSelectionTool = nullptr;
}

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

void CreateSettingsStore() { smOrvindalePreferences = new COrvindalePrefs; }

// Deleting the store writes its file.
void DeleteSettingsStore()
{
    delete smOrvindalePreferences;
    smOrvindalePreferences = nullptr;
}

// Asked for only so that they exist; no function writes there yet.
void CreateReportFolders()
{
    UOrvindaleUtils::GetReportsFolder();
    UOrvindaleUtils::GetAppLogFolder();
}

// The host keeps notifications after a plug-in unloads; the objects they
// would reach are gone by then.
void UnregisterNotifications() { host::unregisterNotificationsOf(GetExtensionName()); }

void LogPlainLine(const char* text)
{
    CReportsSystem& log = UOrvindaleUtils::gReportsSystem;
    log.UpdateLog(log.GetTime() + text);
}

void AnnounceLoad() { LogPlainLine("Tolvek PDF Orvindale Plugin Loaded"); }

void RegisterDocDidSave()
{
    sm_DocDidSaveProc = &DocDidSaveProc;
    host::registerNotification<host::notify::PDDocDidSave>(sm_DocDidSaveProc, GetExtensionName(), nullptr);
}

void RegisterDocDidOpen()
{
    sm_DocDidOpenProc = &DocDidOpenProc;
    host::registerNotification<host::notify::AVDocDidOpen>(sm_DocDidOpenProc, GetExtensionName(), nullptr);
}

struct SequenceStep {
    const char* what;
    void (*run)();
};

// Start-up, in exactly this order. A step whose module is not built yet has
// no procedure and is skipped (nothing stands in for it); the module's own
// procedure takes its place here when the module arrives.
const SequenceStep kStartupSequence[] = {
    {"Qt application object, style sheet, Forms table, application names", &StartApplicationObject},
    {"SetupHelpAndAboutMenu", &SetupHelpAndAboutMenu},
    {"SetupSplitMergeMenu", &SetupSplitMergeMenu},
    {"SetupStamperMenu", &SetupStamperMenu},
    {"SetupRadideziveMenu", &SetupRadideziveMenu},
    {"SetupVezaviMenu", &SetupVezaviMenu},
    {"SetupTOCMenu", &SetupTOCMenu},
    {"SetupImpositionMenu", &SetupImpositionMenu},
    {"SetupDataleafMenu", &SetupDataleafMenu},
    {"SetupTolvekOrvindalePrefsMenuItem", &SetupTolvekOrvindalePrefsMenuItem},
    {"PIInitializeSplitCommandHandler", &PIInitializeSplitCommandHandler},
    {"PIInitializeStampCommandHandler", nullptr},
    {"PIInitializeVezaviCommandHandler", &PIInitializeVezaviCommandHandler},
    {"PIInitializeReportCommandHandler", &PIInitializeReportCommandHandler},
    {"PIInitializeRadideziveCommandHandler", &PIInitializeRadideziveCommandHandler},
    {"PIInitializeTOCCommandHandler", &PIInitializeTOCCommandHandler},
    {"settings store", &CreateSettingsStore},
    {"application-data folders", &UOrvindaleUtils::SetupAppDataFolders},
    {"InitForPageMarkers", &InitForPageMarkers},
    // Not a step of the host's own start-up: the batch runner's page-mark
    // options run through this command.
    {"page-mark batch command", &PIInitializePageMarksCommandHandler},
    {"USProfilesMenu::RefreshStampDocMenuItems", nullptr},
    {"page-element undo controller", &CreatePDFElementUndoController},
    {"stamp clipboard", nullptr},
    {"link selection server (-108 when none results)", &CreateLinkSelectionServer},
    {"link tool (-108 when none results)", &CreateLinkTool},
    {"InitializeHeaderSelectionTool", &InitializeHeaderSelectionTool},
    {"InitializeFooterSelectionTool", &InitializeFooterSelectionTool},
    {"InitializeRectangleSelectionTool", &InitializeRectangleSelectionTool},
    {"UCosKeys::InitializeCosKeys", &UCosKeys::InitializeCosKeys},
    {"UCosKeysFilters::InitializeCosKeysFilters", &UCosKeysFilters::InitializeCosKeysFilters},
    {"reports and application-log folders", &CreateReportFolders},
    {"load announced to the log", &AnnounceLoad},
    {"document-did-save notification", &RegisterDocDidSave},
    {"document-did-open notification", &RegisterDocDidOpen},
};

// Unload, in exactly this order; skipped steps as above.
const SequenceStep kUnloadSequence[] = {
    {"PITerminateSplitCommandHandler", &PITerminateSplitCommandHandler},
    {"PITerminateStampCommandHandler", nullptr},
    {"PITerminateRadideziveCommandHandler", &PITerminateRadideziveCommandHandler},
    {"PITerminateVezaviCommandHandler", &PITerminateVezaviCommandHandler},
    {"PITerminateReportCommandHandler", &PITerminateReportCommandHandler},
    {"PITerminateTOCCommandHandler", &PITerminateTOCCommandHandler},
    {"UnregisterPageMarksAnnotHandler", &UnregisterPageMarksAnnotHandler},
    {"the plug-in's notifications", &UnregisterNotifications},
    {"link selection server", &DeleteLinkSelectionServer},
    {"link tool", &DeleteLinkTool},
    {"stamp clipboard", nullptr},
    {"page-element undo controller", &DeletePDFElementUndoController},
    {"settings store, which writes its file", &DeleteSettingsStore},
    {"pending Qt events, Qt application object", &StopApplicationObject},
};

template <size_t Count>
void RunSequence(const SequenceStep (&steps)[Count])
{
    for (const SequenceStep& step : steps)
        if (step.run)
            step.run();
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

bool PluginExportHFTs()
{
    // Merge, page marks and unattended dialogs, for programs over the host
    // that have no screen.
    ExportBatchFunctionTable();
    return true;
}
bool PluginImportReplaceAndRegister() { return true; }

bool PluginInit()
{
    RunSequence(kStartupSequence);
    return true;
}

bool PluginUnload()
{
    RunSequence(kUnloadSequence);
    return true;
}

void DocDidSaveProc(host::PDDoc doc, host::ErrorCode error, void*)
{
    // A failed save leaves the file as it was: the records stay undoable.
    if (error != 0)
        return;
    ORV_REQUIRE_HOST(host::Area::View, 2, 0, "gAcroViewVersion >=0x00020000");
    host::AVDoc* shown = host::docFromPDDoc(doc);
    if (!shown)
        return;
    // What was added to the document is in the file now: it can no longer
    // be taken back.
    CPDFElementUndoController::ClearStack(shown);
    LogPlainLine("PDF Doc has been saved");
}

void DocDidOpenProc(host::AVDoc*, host::ErrorCode, void*) {}

bool PluginOwnsApplication() { return sgOwnsApplication; }

void OpenFileInHost(const std::string& utf8Path)
{
    host::viewerOpenDocument(host::pathFromText(utf8Path, host::PathSpecType::CString));
}
