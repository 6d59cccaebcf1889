#include "font_configuration.h"

#include <fontconfig/fontconfig.h>

namespace batchcli {

void releaseFontConfiguration()
{
    FcConfig* empty = FcConfigCreate();
    if (!empty)
        return;
    // The current configuration holds its own reference; the old one, if it
    // was ever loaded, is freed here instead of at the end.
    FcConfigSetCurrent(empty);
    FcConfigDestroy(empty);
}

} // namespace batchcli
