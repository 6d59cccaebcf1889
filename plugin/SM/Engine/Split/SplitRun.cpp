#include "SM/Engine/Split/SplitRun.h"

#include <memory>
#include <string>

#include "Libraries/Corvale/Run/Job.h"
#include "SM/Engine/Split/CSplitEngineBookmarks.h"
#include "SM/Engine/Split/CSplitEnginePageGroups.h"
#include "SM/Engine/Split/CSplitEnginePageMarks.h"
#include "SM/Engine/Split/CSplitEnginePageRange.h"
#include "SM/Engine/Split/SplitParams.h"

namespace split {
namespace {

// The engine of a method; null for what is no method at all.
std::unique_ptr<CSplitEngine> MakeEngine(int32_t method)
{
    switch (method) {
    case SplitParams::kMethodPageGroups:
        return std::make_unique<CSplitEnginePageGroups>();
    case SplitParams::kMethodPageMarks:
        return std::make_unique<CSplitEnginePageMarks>();
    case SplitParams::kMethodBookmarks:
        return std::make_unique<CSplitEngineBookmarks>();
    case SplitParams::kMethodPageRange:
        return std::make_unique<CSplitEnginePageRange>();
    default:
        return nullptr;
    }
}

} // namespace

run::Result RunSplit(const SplitRunOptions& options, run::Job& job)
{
    if (!options.params || options.document.isNull())
        return run::Result::Failure("There is no document to split.");
    const host::ASCab& params = *options.params;
    // A value the split would not use is no success: it is said.
    const std::string wrongKind = SplitParams::WrongKind(params);
    if (!wrongKind.empty())
        return run::Result::Failure(wrongKind);
    // What the menu item asks of the front document, asked in a batch run
    // too: the split copies the document's content into new files.
    if (!(host::documentPermissions(options.document) & (host::permissions::Copy | host::permissions::Owner)))
        return run::Result::Failure("Document security does not permit 'Copying of content', which the split "
                                    "needs; nothing was split.");
    const int32_t method = SplitParams::GetInteger(params, SplitParams::kSplitOperation);
    std::unique_ptr<CSplitEngine> engine = MakeEngine(method);
    if (!engine)
        return run::Result::Failure("SplitOperation " + std::to_string(method) +
                                    " is no split method (0 page groups, 1 page marks, 2 bookmark levels, 3 "
                                    "page-range text); nothing was split.");
    engine->InitParams(params, options.document, &job);
    const bool split = engine->Split();
    run::Result result;
    result.outputs = engine->SavedFiles();
    result.SetCount("files", static_cast<long>(result.outputs.size()));
    // An output that failed, or a cancel, is never reported as done.
    if (engine->GetOutcome() == CSplitEngine::Outcome::Cancelled) {
        result.outcome = run::Outcome::Cancelled;
    } else if (!split || engine->GetOutcome() == CSplitEngine::Outcome::Failed) {
        result.outcome = run::Outcome::Failed;
        result.messages.push_back(engine->FailureMessage().empty() ? "The split failed." : engine->FailureMessage());
    }
    return result;
}

} // namespace split
