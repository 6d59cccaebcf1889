// The page that the front document's view shows, for the "current page"
// choice of the page dialogs: the viewer's front document's page view,
// unless a source is installed (tests use one).
#pragma once

#include <functional>

// Answers the 0-based page index shown, or -1 when no document is shown.
using CurrentViewPageSource = std::function<int()>;

void SetCurrentViewPageSource(CurrentViewPageSource source);
int GetCurrentViewPage();
