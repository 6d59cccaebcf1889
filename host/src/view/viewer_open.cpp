#include "host/viewer_open.h"

#include "host/view_alerts.h"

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
    if (!opener()) {
        reportProcedureError("Cannot open " + path.path() + ": this host has no document window.");
        return false;
    }
    return opener()(path);
}

} // namespace host
