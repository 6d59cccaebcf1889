#include "Radidezive/Commands/BuilderCommand.h"

#include "Libraries/Corvale/Run/HostJob.h"
#include "Radidezive/Engine/BuildRun.h"

host::AVCommandStatus BuilderCommandWork(const host::PDDoc& doc, const host::ASCab& params, std::string& why)
{
    bookmarks::BuildOptions options;
    options.settings = &params;
    options.document = doc;
    run::HostJob job;
    const run::Result result = bookmarks::RunBookmarkBuild(options, job);
    if (result.outcome == run::Outcome::Cancelled)
        return host::CommandCancelled;
    if (!result.Done()) {
        why = result.Message();
        return host::CommandInError;
    }
    return host::CommandDone;
}
