// The View menu's own commands on a page view: zoom steps, fits, layouts
// and page changes.
#pragma once

namespace host {
class AVPageView;
}

namespace workbench {

// The next zoom of the step table above (or below) `zoom`; at the ends of
// the table the zoom stays.
double nextZoomStep(double zoom, bool larger);

enum class ViewCommand {
    ZoomIn,
    ZoomOut,
    ActualSize,
    FitPage,
    FitWidth,
    SinglePage,
    Continuous,
    PreviousPage,
    NextPage,
    FirstPage,
    LastPage,
};

void applyViewCommand(host::AVPageView& view, ViewCommand command);

} // namespace workbench
