// Drawing the annotations of a page view through their handlers (internal).
#pragma once

#include "host/view_types.h"

namespace host {

void drawAnnotations(AVPageView& view, const AVDevRect& area);
void forgetAnnotHandlers();

} // namespace host
