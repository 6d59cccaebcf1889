/*
 * Records at construction whether the document needed saving; Restore clears the needs-save flag
 * only if it was clear then.
 */
#include "Libraries/Corvale/Run/DocumentMark.h"

namespace run {

DocumentMark::DocumentMark(const host::PDDoc& doc) : mDoc(doc)
{
    mNeededSaving = !doc.isNull() && (host::documentFlags(doc) & host::docflags::NeedsSave) != 0;
}

void DocumentMark::Restore() const
{
    // If the document was clean, then edited and taken back, the flag is cleared. If it was
    // already dirty it stays set, and if it has been closed nothing is done.
    if (mDoc.isNull() || mNeededSaving || !host::isDocumentOpen(mDoc))
        return;
    host::clearDocumentFlags(mDoc, host::docflags::NeedsSave);
}

} // namespace run
