/*
 * Runs one imposition and packages it as an ImpositionOutcome. RunImposition checks the options,
 * loads the settings into a fresh UImposition and calls Create. It then maps the returned code to
 * a failure, a cancel or a result counting "pages" and "sides", and hands the made document to the
 * outcome. RefusalOf calls only the engine's PrepareRun, so a dialog can learn why a run would be
 * refused without anything being made or asked. The outcome owns its document until TakeDocument
 * hands it over.
 */
#include "ImpositionRun.h"

#include <QtCore/QString>
#include <filesystem>
#include <utility>

#include "ImpositionMessages.h"
#include "UImposition.h"
#include "host/core.h"

// Leaves the moved-from outcome holding a null document, so only one destructor ever closes it.
ImpositionOutcome::ImpositionOutcome(ImpositionOutcome&& other) noexcept
    : result(std::move(other.result)), document(std::exchange(other.document, host::PDDoc{}))
{
}

ImpositionOutcome::~ImpositionOutcome()
{
    // A document never taken through TakeDocument is closed here, with the outcome.
    if (!document.isNull())
        host::releaseInDestructor([this] { host::closeDocument(document); });
}

host::PDDoc ImpositionOutcome::TakeDocument() { return std::exchange(document, host::PDDoc{}); }

namespace imposition {

ImpositionOutcome RunImposition(const ImpositionOptions& options, run::Job& job)
{
    ImpositionOutcome outcome;
    // Checked before any engine is made, so a missing settings cabinet or a null source fails with
    // no document.
    if (!options.settings || options.source.isNull()) {
        outcome.result = run::Result::Failure("There are no settings or no document to impose.");
        return outcome;
    }
    UImposition engine;
    engine.LoadFromCab(*options.settings);
    engine.mMostPageContentBytes = options.mostPageContentBytes;
    const int code = engine.Create(options.source, job);
    if (code == kImpFailed) {
        outcome.result = run::Result::Failure(engine.mError);
        return outcome;
    }
    if (code == kImpDeclined) {
        outcome.result = run::Result::Cancel(kImpDeclinedNote);
        return outcome;
    }
    outcome.document = engine.TakeOutput();
    // A run stopped before any sheet leaves no document, and sides is then 0 without asking the
    // host to count a null document.
    const int sides = outcome.document.isNull() ? 0 : host::pageCount(outcome.document);
    if (code == kImpCancelled)
        outcome.result = run::Result::Cancel(outcome.document.isNull()
                                                 ? std::string(kImpCancelledBeforeSheetsNote)
                                                 : QString::asprintf(kImpCancelledNote, sides).toStdString());
    outcome.result.SetCount("pages", host::pageCount(options.source));
    outcome.result.SetCount("sides", sides);
    // Save As first offers the source's folder.
    if (const host::ASPathName from = host::documentPath(options.source); !from.isNull() && !outcome.document.isNull())
        host::setDocumentSaveFolder(outcome.document,
                                    std::filesystem::path(from.path()).parent_path().string());
    return outcome;
}

std::string RefusalOf(const ImpositionOptions& options)
{
    if (!options.settings || options.source.isNull())
        return {};
    UImposition engine;
    engine.LoadFromCab(*options.settings);
    // A fresh engine is used, so nothing is shared with a run. Any code but kImpDone answers
    // mError, which PrepareRun cleared first.
    return engine.PrepareRun(options.source) == kImpDone ? std::string() : engine.mError;
}

} // namespace imposition
