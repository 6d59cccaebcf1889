// Host icons as Qt icons.
#pragma once

#include <QIcon>

namespace host {
class AVIcon;
}

namespace workbench {

// An empty icon for a null host icon.
QIcon iconOf(const host::AVIcon* icon);

} // namespace workbench
