// The imposition run: the one way a document is imposed, whoever asks for
// it (the Imposition menu item in the window, the same item run unattended
// by orvindale-batch's --exec, the guide's pictures, the benchmark). It
// reads the settings once, lays the source's pages out on the sheets of a
// new document and answers the result with that document beside it. The
// source is only read.
#pragma once

#include <cstddef>
#include <string>

#include "Libraries/Corvale/Run/Job.h"
#include "Libraries/Corvale/Run/RunResult.h"
#include "host/cabinet.h"
#include "host/pd.h"

struct ImpositionOptions {
    // The imposition settings (the keys of ImpositionKeys.h), read once at
    // the start; a key that is absent takes the engine's default.
    const host::ASCab* settings = nullptr;
    // The document imposed.
    host::PDDoc source;
    // A page whose content decodes to more bytes is left out and named
    // too large: a page split over several content streams is placed
    // decoded, and a few kilobytes of a file can inflate to gigabytes, each
    // of them costing time.
    size_t mostPageContentBytes = size_t(512) << 20;
};

// What a run answers. The new document is the caller's to take
// (TakeDocument); one not taken is closed with the outcome.
//
// - Done: counts "pages" (the source's) and "sides" (the sheet sides
//   made); the document holds them.
// - Failed: no document; Message() says why and what to change.
// - Cancelled, no document: the user declined the blank pages the layout
//   needs; Message() says so.
// - Cancelled with a document: the user stopped the run; the document
//   holds the sides made before (the window shows them, unsaved) and
//   Message() says how many.
// Notes on a run that goes on (pages left out, marks off the sheet) are
// told through the job.
struct ImpositionOutcome {
    ImpositionOutcome() = default;
    ImpositionOutcome(ImpositionOutcome&& other) noexcept;
    ImpositionOutcome& operator=(ImpositionOutcome&&) = delete;
    ~ImpositionOutcome();

    host::PDDoc TakeDocument();

    run::Result result;
    host::PDDoc document;
};

namespace imposition {

ImpositionOutcome RunImposition(const ImpositionOptions& options, run::Job& job);

// Why a run with these options would be refused before it makes anything
// (settings out of range, a grid or margins the sheet cannot hold with the
// source's first page); empty when it would go ahead, or when there is no
// source to judge by. Makes nothing and asks nothing: the dialog's OK.
std::string RefusalOf(const ImpositionOptions& options);

} // namespace imposition
