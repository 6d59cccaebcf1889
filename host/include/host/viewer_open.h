// Opening a file as a document in a viewer window. The viewer model (or the
// workbench window over it) installs the opener; without one, the request is
// reported and refused.
#pragma once

#include <functional>

#include "host/files.h"

namespace host {

using DocumentOpener = std::function<bool(const ASPathName&)>;
void setDocumentOpener(DocumentOpener opener);
// Answers whether a document was opened.
bool viewerOpenDocument(const ASPathName& path);

} // namespace host
