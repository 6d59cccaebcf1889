#include "TolvekOrvindaleInit.h"

#include <QApplication>
#include <QCoreApplication>

#include <algorithm>
#include <functional>
#include <vector>

#include "BatchExports.h"
#include "Libraries/Corvale/Acrobat/ExtensionName.h"
#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "Libraries/Corvale/Cos/UCosKeys.h"
#include "Libraries/Corvale/Cos/UCosKeysFilters.h"
#include "Libraries/Pdf/Pdf/CPDFElementUndoController.h"
#include "Libraries/Pdf/Pdf/PDFElementUndoLifecycle.h"
#include "ModuleFaces.h"
#include "QOrvindaleApp.h"
#include "Services/COrvindalePrefs.h"
#include "Services/CReportsSystem.h"
#include "Services/RectangleSelectionTool.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "TolvekOrvindaleMenus.h"
#include "host/files.h"
#include "host/notifications.h"
#include "host/view_documents.h"

const host::FunctionTable* gAcroFormHFT = nullptr;
host::notify::PDDocDidSave::Proc sm_DocDidSaveProc = nullptr;
host::notify::AVDocDidOpen::Proc sm_DocDidOpenProc = nullptr;

namespace {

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

// The shell's own steps; the modules' steps come from their faces.
const StartupStep kShellStartup[] = {
    {StartupSlot::ApplicationObject, "Qt application object, style sheet, Forms table, application names",
     &StartApplicationObject},
    {StartupSlot::SettingsStore, "settings store", &CreateSettingsStore},
    {StartupSlot::AppDataFolders, "application-data folders", &UOrvindaleUtils::SetupAppDataFolders},
    {StartupSlot::UndoController, "page-element undo controller", &CreatePDFElementUndoController},
    {StartupSlot::RectangleSelectionTool, "InitializeRectangleSelectionTool", &InitializeRectangleSelectionTool},
    {StartupSlot::CosKeys, "UCosKeys::InitializeCosKeys", &UCosKeys::InitializeCosKeys},
    {StartupSlot::CosKeysFilters, "UCosKeysFilters::InitializeCosKeysFilters",
     &UCosKeysFilters::InitializeCosKeysFilters},
    {StartupSlot::ReportFolders, "reports and application-log folders", &CreateReportFolders},
    {StartupSlot::LoadAnnounced, "load announced to the log", &AnnounceLoad},
    {StartupSlot::DocDidSaveNotification, "document-did-save notification", &RegisterDocDidSave},
    {StartupSlot::DocDidOpenNotification, "document-did-open notification", &RegisterDocDidOpen},
};

const UnloadStep kShellUnload[] = {
    {UnloadSlot::Notifications, "the plug-in's notifications", &UnregisterNotifications},
    {UnloadSlot::UndoController, "page-element undo controller", &DeletePDFElementUndoController},
    {UnloadSlot::SettingsStore, "settings store, which writes its file", &DeleteSettingsStore},
    {UnloadSlot::ApplicationObject, "pending Qt events, Qt application object", &StopApplicationObject},
};

// One step of a sequence, in its slot; steps of one slot keep the order of
// the faces.
template <typename Slot>
struct Scheduled {
    Slot slot;
    std::function<void()> run;
};

template <typename Slot>
void RunInSlotOrder(std::vector<Scheduled<Slot>> steps)
{
    std::stable_sort(steps.begin(), steps.end(),
                     [](const Scheduled<Slot>& a, const Scheduled<Slot>& b) { return a.slot < b.slot; });
    for (const Scheduled<Slot>& step : steps)
        step.run();
}

// Start-up: the shell's steps and every module's, menus and host menu items
// included, each in its slot.
void RunStartup()
{
    std::vector<Scheduled<StartupSlot>> steps;
    for (const StartupStep& step : kShellStartup)
        steps.push_back({step.slot, step.run});
    for (const ModuleFace* face : ModuleFaces()) {
        if (face->menu)
            steps.push_back({face->menuSlot, [face] { SetupModuleMenus(*face); }});
        for (const HostMenuStep& item : face->hostMenuItems)
            steps.push_back({item.slot, [entry = item.entry] { AddToHostMenu(*entry); }});
        for (const StartupStep& step : face->startup)
            steps.push_back({step.slot, step.run});
    }
    RunInSlotOrder(std::move(steps));
}

void RunUnload()
{
    std::vector<Scheduled<UnloadSlot>> steps;
    for (const UnloadStep& step : kShellUnload)
        steps.push_back({step.slot, step.run});
    for (const ModuleFace* face : ModuleFaces())
        for (const UnloadStep& step : face->unload)
            steps.push_back({step.slot, step.run});
    RunInSlotOrder(std::move(steps));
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
    RunStartup();
    return true;
}

bool PluginUnload()
{
    RunUnload();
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
