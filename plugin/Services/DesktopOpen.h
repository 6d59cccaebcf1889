// Shows a file in the program the desktop opens files of its kind with.
#pragma once

#include <QString>
#include <functional>

namespace desktopopen {

// Hands `path` to the desktop's opener. `notShown` is called when no
// program could show it: there is no opener, it could not be started, or
// it ended in failure (no program is known for the file's kind; the opener
// then says so only by its exit status). The opener runs on its own: a
// failure known at once is told before the call returns, a later one from
// the event loop.
void Open(const QString& path, std::function<void()> notShown);

} // namespace desktopopen
