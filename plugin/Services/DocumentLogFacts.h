// What the application log tells about a document.
#pragma once

#include "LogDocumentFacts.h"
#include "host/pd.h"

// Page count, PDF version, and the "Creator" and "Producer" entries decoded
// from PDF text and cut to 250 bytes on a character boundary.
LogDocumentFacts DocumentLogFacts(const host::PDDoc& doc);


// The facts of the viewer's front document; none when no document is open.
class CFrontDocumentLogFacts : public LogDocumentFactsSource {
public:
    std::optional<LogDocumentFacts> FrontDocumentFacts() override;
};
