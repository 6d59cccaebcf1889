// A document as poppler reads it, kept until the document changes: its
// pages as drawn for the word finder and the font scan, and the whole
// document for the page images of an open document.
#pragma once

#include <memory>

#include "host/pd.h"
#include "host/render.h"
#include "host/words.h"

namespace host {

class PopplerDocument;

struct DocumentSnapshot {
    std::shared_ptr<PopplerDocument> document;
    std::shared_ptr<const WordFinder> words;
};

// Writes the document out again only when its change counter moved since
// the last call. Raises PDBadObject for a closed document.
DocumentSnapshot currentSnapshot(const PDDoc& doc);
// The page renderer over the whole document, made on first use (not every
// reader draws pages) and kept until the document changes.
std::shared_ptr<const PageRenderer> currentRenderer(const PDDoc& doc);

} // namespace host
