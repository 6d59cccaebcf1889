/*
 * Maps the View menu's commands onto calls of the host page view. Zoom in and out move along a
 * fixed table of steps rather than by a factor.
 */
#include "ViewCommands.h"

#include <iterator>

#include "host/view_page_view.h"

namespace workbench {
namespace {

constexpr double kZoomSteps[] = {0.08, 0.125, 0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0,
                                 3.0,  4.0,   6.0,  8.0, 12.0, 16.0, 24.0, 32.0, 64.0};
// Zooms this close count as equal, so that a step is never a no-op.
constexpr double kSlack = 1.001;

} // namespace

double nextZoomStep(double zoom, bool larger)
{
    if (larger) {
        // The slack skips a step the zoom already sits on: from 1.0005, going larger skips 1.0
        // (1.0005×1.001 is above 1.0) and answers 1.25, and going smaller skips 1.0 too and
        // answers 0.75.
        for (double step : kZoomSteps)
            if (step > zoom * kSlack)
                return step;
        // At 64 or above, no step is larger, so the zoom comes back unchanged.
        return zoom;
    }
    for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it)
        if (*it * kSlack < zoom)
            return *it;
    return zoom;
}

void applyViewCommand(host::AVPageView& view, ViewCommand command)
{
    switch (command) {
    case ViewCommand::ZoomIn:
        view.zoomTo(host::ZoomNoVary, nextZoomStep(view.zoom(), true));
        break;
    case ViewCommand::ZoomOut:
        view.zoomTo(host::ZoomNoVary, nextZoomStep(view.zoom(), false));
        break;
    case ViewCommand::ActualSize:
        view.zoomTo(host::ZoomNoVary, 1.0);
        break;
    case ViewCommand::FitPage:
        view.zoomTo(host::ZoomFitPage, 0);
        break;
    case ViewCommand::FitWidth:
        view.zoomTo(host::ZoomFitWidth, 0);
        break;
    case ViewCommand::SinglePage:
        view.setLayoutMode(host::LayoutSinglePage);
        break;
    case ViewCommand::Continuous:
        view.setLayoutMode(host::LayoutOneColumn);
        break;
    case ViewCommand::PreviousPage:
        // The page number is not checked here: on the first page the view is asked for page −1,
        // and the view decides what that does.
        view.goToPage(view.pageNumber() - 1);
        break;
    case ViewCommand::NextPage:
        view.goToPage(view.pageNumber() + 1);
        break;
    case ViewCommand::FirstPage:
        view.goToPage(0);
        break;
    case ViewCommand::LastPage:
        view.goToPage(view.pageCount() - 1);
        break;
    }
}

} // namespace workbench
