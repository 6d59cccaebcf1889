/*
 * Holds one process-wide callback that reports the viewed page. GetCurrentViewPage returns -1
 * while no callback is set.
 */
#include "CurrentViewPage.h"

#include <utility>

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
    const CurrentViewPageSource& source = Source();
    return source ? source() : -1;
}
