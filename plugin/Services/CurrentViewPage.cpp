/*
 * Answers the shown page from the installed source, or else from the active document's page view.
 */
#include "CurrentViewPage.h"

#include <utility>

#include "host/view_documents.h"

namespace {

CurrentViewPageSource& Source()
{
    static CurrentViewPageSource sgSource;
    return sgSource;
}

} // namespace

void SetCurrentViewPageSource(CurrentViewPageSource source) { Source() = std::move(source); }

int GetCurrentViewPage()
{
    // An empty source tests false and falls back to the viewer.
    if (const CurrentViewPageSource& source = Source())
        return source();
    host::AVDoc* front = host::activeDoc();
    return front && front->pageView() ? front->pageView()->pageNumber() : -1;
}
