/*
 * Converts a host icon's image to a QIcon; no icon or a null image gives an empty one.
 */
#include "IconImages.h"

#include <QPixmap>

#include "host/view_icons.h"

namespace workbench {

QIcon iconOf(const host::AVIcon* icon)
{
    if (!icon || icon->image().isNull())
        return {};
    return QIcon(QPixmap::fromImage(icon->image()));
}

} // namespace workbench
