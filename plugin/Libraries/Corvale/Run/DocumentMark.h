// Whether a document needed saving when a run began. A run that is stopped
// takes back what it changed; every edit it made and took back still marks
// the document as changed, so that closing it would ask to save a document
// that is as it was. Such a run gives the document its mark back.
#pragma once

#include "host/pd.h"

namespace run {

class DocumentMark {
public:
    explicit DocumentMark(const host::PDDoc& doc);

    // The run took back all it changed: the document needs saving only if
    // it did before the run.
    void Restore() const;

private:
    host::PDDoc mDoc;
    bool mNeededSaving = false;
};

} // namespace run
