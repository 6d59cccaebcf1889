// Opening a file as a document in a viewer window. Without an opener of its
// own (the workbench installs one), the viewer model opens the file as a
// viewer document; a failure is reported with an alert.
#pragma once

#include <functional>

#include "host/files.h"

namespace host {

using DocumentOpener = std::function<bool(const ASPathName&)>;
void setDocumentOpener(DocumentOpener opener);
// Answers whether a document was opened.
bool viewerOpenDocument(const ASPathName& path);

} // namespace host
