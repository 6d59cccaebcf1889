/*
 * Runs the bookmark build for one batch step over the whole document and turns its result into a
 * command status.
 */
#include "Radidezive/Commands/BuilderCommand.h"

#include "Libraries/Corvale/Run/HostJob.h"
#include "Radidezive/Engine/BuildRun.h"

host::AVCommandStatus BuilderCommandWork(const host::PDDoc& doc, const host::ASCab& params, std::string& why,
                                         std::vector<std::string>& notes)
{
    bookmarks::BuildOptions options;
    options.settings = &params;
    options.document = doc;
    run::HostJob job;
    const run::Result result = bookmarks::RunBookmarkBuild(options, job);
    if (result.outcome == run::Outcome::Cancelled)
        return host::CommandCancelled;
    if (!result.Done()) {
        // One line: the result line of the file says it.
        why.clear();
        // Messages are joined with single spaces: "A." and "B." give "A. B.".
        for (const std::string& message : result.messages)
            why += (why.empty() ? "" : " ") + message;
        return host::CommandInError;
    }
    // A finished build passes its messages on as notes, not as errors.
    notes = result.messages;
    return host::CommandDone;
}
