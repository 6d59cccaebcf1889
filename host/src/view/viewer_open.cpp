/*
 * Opens a document through a replaceable opener, falling back to openDocFromFile when no opener is
 * set.
 */
#include "host/viewer_open.h"

#include "host/view_documents.h"

namespace host {
namespace {
DocumentOpener& opener()
{
    static DocumentOpener instance;
    return instance;
}
} // namespace

void setDocumentOpener(DocumentOpener newOpener) { opener() = std::move(newOpener); }

bool viewerOpenDocument(const ASPathName& path)
{
    // An empty std::function counts as unset.
    if (opener())
        return opener()(path);
    return openDocFromFile(path) != nullptr;
}

} // namespace host
