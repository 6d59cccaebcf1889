// A document's current bytes as poppler reads them, kept until the
// document changes: what the word finder, the font scan and the page
// images of an open document read.
#pragma once

#include <memory>

#include "host/pd.h"
#include "host/render.h"
#include "host/words.h"
#include "poppler/poppler_document.h"

namespace host {

struct DocumentSnapshot {
    std::shared_ptr<PopplerDocument> document;
    std::shared_ptr<const WordFinder> words;
};

// Writes the document out again only when its change counter moved since
// the last call. Raises PDBadObject for a closed document.
DocumentSnapshot currentSnapshot(const PDDoc& doc);
// The page renderer over the same bytes, made on first use (not every
// reader draws pages) and kept until the document changes.
std::shared_ptr<const PageRenderer> currentRenderer(const PDDoc& doc);

} // namespace host
