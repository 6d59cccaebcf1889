/*
 * Implements the helpers every batch command handler shares, each working through the command and
 * the cabinets the host keeps on it. A run keeps the cursor in the state cabinet through
 * KeepCursor, and ResetCommand puts it back and drops that cabinet. Parameters go into the params
 * cabinet through StoreParams, which also drops the cached description, so PutProperties rebuilds
 * it from a CopyParams copy only when none is cached. Most functions catch std::exception and turn
 * it into a status, false or silence.
 */
#include "Libraries/Corvale/Acrobat/BatchCommandCabinets.h"

#include <exception>
#include <memory>

#include "host/command_keys.h"
#include "host/view_cursors.h"

namespace batchcommand {

void RegisterGlobalCommand(const char* name)
{
    // Exceptions from the host are swallowed, so a failed registration leaves the name
    // unregistered and reports nothing.
    try {
        const host::ASAtom atom = host::atomFromString(name);
        // Registers at most once per name.
        if (!host::findGlobalCommand(atom))
            if (host::AVCommand command = host::commandNew(atom))
                host::registerGlobalCommand(command);
    } catch (const std::exception&) {
    }
}

namespace {
constexpr const char* kCursorKey = "AVCursor";
}

void BeginProgress(host::AVCommand command, int steps)
{
    void* monitorData = nullptr;
    const host::ASProgressMonitor monitor = host::commandProgressMonitor(command, &monitorData);
    if (!monitor)
        return;
    // The host may leave out any monitor procedure, so each is checked before it is called; the
    // value starts at 0 of `steps`.
    if (monitor->beginOperation)
        monitor->beginOperation(monitorData);
    if (monitor->setDuration)
        monitor->setDuration(steps, monitorData);
    if (monitor->setCurrValue)
        monitor->setCurrValue(0, monitorData);
}

void KeepCursor(host::AVCommand command, host::ASCab& state)
{
    // Without a document window nothing is kept, so RestoreCursor later finds nothing to set.
    if (!host::commandAVDoc(command))
        return;
    state.putPointer(kCursorKey, "AVCursor", const_cast<host::AVCursorRec*>(host::currentCursor()), nullptr);
    host::setCursor(host::standardCursor(host::cursors::Busy));
}

void RestoreCursor(host::ASCab& state)
{
    // Removing the key makes a second restore do nothing.
    if (auto* cursor = static_cast<host::AVCursor>(state.getPointer(kCursorKey, "AVCursor"))) {
        host::setCursor(cursor);
        state.remove(kCursorKey);
    }
}

host::AVCommandStatus ResetCommand(host::AVCommand command, host::AVCommandStatus status, bool endProgress)
{
    try {
        if (host::ASCab* state = host::commandGetCab(command, host::CommandStateCab, false)) {
            void* monitorData = nullptr;
            if (endProgress)
                if (host::ASProgressMonitor monitor = host::commandProgressMonitor(command, &monitorData))
                    if (monitor->endOperation)
                        monitor->endOperation(monitorData);
            RestoreCursor(*state);
        }
        // The state cabinet is dropped even when none was found.
        host::commandPutCab(command, host::CommandStateCab, nullptr);
        return status;
    } catch (const std::exception&) {
        return host::CommandInError;
    }
}

namespace {

void Report(host::AVCommand command, int kind, host::ErrorCode code, const std::string& message)
{
    void* clientData = nullptr;
    // When the host gives no report procedure, the message is dropped.
    if (const host::AVCommandReportProc report = host::commandReportProc(command, &clientData)) {
        const host::ASText text = host::ASText::fromUtf8(message);
        report(kind, code, message.empty() ? nullptr : &text, nullptr, nullptr, clientData);
    }
}

} // namespace

void ReportError(host::AVCommand command, host::ErrorCode code, const std::string& message)
{
    Report(command, host::CommandReportError, code, message);
}

void ReportNote(host::AVCommand command, const std::string& message)
{
    Report(command, host::CommandReportNote, 0, message);
}

host::AVCommandStatus StoreParams(host::AVCommand command, const host::ASCab* params)
{
    try {
        // A copy is stored, so the caller keeps its own cabinet.
        host::commandPutCab(command, host::CommandParamsCab,
                            params ? params->duplicate() : std::make_unique<host::ASCab>());
        // Dropping the description makes the next PutProperties build it from these parameters.
        host::commandPutCab(command, host::CommandParamsDescCab, nullptr);
        return host::CommandReady;
    } catch (const std::exception&) {
        return host::CommandInError;
    }
}

void CopyParams(host::AVCommand command, host::ASCab* params)
{
    if (!params)
        return;
    try {
        // Emptying first, and again on failure, means `params` never holds a partial or stale set.
        params->makeEmpty();
        if (const host::ASCab* stored = host::commandGetCab(command, host::CommandParamsCab, true))
            params->copyFrom(*stored);
    } catch (const std::exception&) {
        params->makeEmpty();
    }
}

void PutProperties(host::AVCommand command, host::ASCab* props, const Properties& properties)
{
    if (!props)
        return;
    // An empty request asks for everything: it gets GroupTitle, CanBatch, CanDescribeParams,
    // CanShowDialog, Title and the description, plus GenericTitle and the keys when those are
    // given.
    const bool all = props->count() == 0;
    auto wanted = [&](const char* key) { return all || props->isKnown(key); };
    // Any exception stops the answering and leaves `props` with the properties put so far.
    try {
        if (wanted("GroupTitle"))
            props->putText("GroupTitle", host::ASText::fromUtf8(properties.groupTitle));
        // CanBatch is true for every command.
        if (wanted("CanBatch"))
            props->putBoolean("CanBatch", true);
        if (wanted("CanDescribeParams"))
            props->putBoolean("CanDescribeParams", properties.canDescribeParams);
        if (wanted("CanShowDialog"))
            props->putBoolean("CanShowDialog", properties.canShowDialog);
        if (wanted("GenericTitle") && properties.genericTitle)
            props->putText("GenericTitle", host::ASText::fromUtf8(properties.genericTitle));
        // The title answered is the literal text Title.
        if (wanted("Title"))
            props->putText("Title", host::ASText::fromUtf8("Title"));
        if (properties.readKeys && wanted(host::CommandParamKeysProp)) {
            auto keys = std::make_unique<host::ASCab>();
            properties.readKeys(*keys);
            props->putCabinet(host::CommandParamKeysProp, std::move(keys));
        }
        if (wanted(host::CommandParamsDescCab)) {
            // The description is built only while none is cached; without `describe` an empty
            // cabinet is cached.
            if (!host::commandGetCab(command, host::CommandParamsDescCab, false)) {
                auto built = std::make_unique<host::ASCab>();
                if (properties.describe) {
                    host::ASCab params;
                    CopyParams(command, &params);
                    properties.describe(params, *built);
                }
                host::commandPutCab(command, host::CommandParamsDescCab, std::move(built));
            }
            // The host gets a duplicate, and the cached description stays with the command.
            props->putCabinet(host::CommandParamsDescCab,
                              host::commandGetCab(command, host::CommandParamsDescCab, false)->duplicate());
        }
    } catch (const std::exception&) {
    }
}

void ReportError(host::AVCommand command, const std::string& message)
{
    ReportError(command, host::errors::General, message);
}

bool DocumentMayChange(const host::PDDoc& doc)
{
    try {
        return host::permissionRequest(doc, host::permissionrequest::Document, host::permissionrequest::Modify)
               == host::PermissionGranted;
    } catch (const std::exception&) {
        // A failed permission request counts as a refusal.
        return false;
    }
}

bool RefusedBySecurity(host::AVCommand command, const host::PDDoc& doc, const std::string& refusal)
{
    if (DocumentMayChange(doc))
        return false;
    ReportError(command, refusal);
    return true;
}

} // namespace batchcommand
