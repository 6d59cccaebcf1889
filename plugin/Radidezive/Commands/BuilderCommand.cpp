#include "Radidezive/Commands/BuilderCommand.h"

#include <exception>

#include "Libraries/Corvale/Acrobat/BatchCommandCabinets.h"
#include "Radidezive/Engine/APIBookmarkBuilder.h"
#include "Radidezive/Engine/BuildRun.h"

namespace {

constexpr const char* kPICommandObject = "CommandObject";
constexpr const char* kBuilderTypeName = "CAPIBookmarkBuilder*";
constexpr const char* kPICurrentPage = "icurrentPage";

void ASCabPointerDestroyProcAPIBuilder(void* pointer) { delete static_cast<CAPIBookmarkBuilder*>(pointer); }

} // namespace

host::AVCommandStatus BuilderCommandWork(host::AVCommand command, const host::PDDoc& doc, const host::ASCab& params,
                                         host::ASCab& state, bool firstCall, std::string& why)
{
    void* clientData = nullptr;
    const host::ASProgressMonitor monitor = host::commandProgressMonitor(command, &clientData);
    const int pages = host::pageCount(doc);
    if (firstCall) {
        batchcommand::BeginProgress(command, pages);
        state.remove(kPICommandObject);
        state.putPointer(kPICommandObject, kBuilderTypeName, new CAPIBookmarkBuilder(doc, &params),
                         &ASCabPointerDestroyProcAPIBuilder);
        state.putInteger(kPICurrentPage, 0);
    }
    auto* builder = static_cast<CAPIBookmarkBuilder*>(state.getPointer(kPICommandObject, kBuilderTypeName));
    if (!builder) {
        why = "The bookmark builder is missing.";
        return host::CommandInError;
    }
    const int page = state.getInteger(kPICurrentPage, 0);
    if (page < pages && !builder->BuildPageBookmarks(page)) {
        why = "Page " + std::to_string(page + 1) + " could not be read.";
        return host::CommandInError;
    }
    const int done = page + 1;
    if (monitor && monitor->setCurrValue)
        monitor->setCurrValue(done, clientData);
    if (done < pages) {
        state.putInteger(kPICurrentPage, done);
        return host::CommandWorking;
    }
    if (builder->HeadingsMade() == 0) {
        why = kNoHeadingFound;
        return host::CommandInError;
    }
    builder->Finish();
    if (monitor && monitor->endOperation)
        monitor->endOperation(clientData);
    return host::CommandDone;
}
