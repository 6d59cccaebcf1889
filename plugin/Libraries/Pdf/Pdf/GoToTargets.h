// The pages that go-to actions made in one go lead to, each acquired and
// its media box read once for all of them (the box is the destination's
// rectangle when none is given), and the destination of a page's media box
// built once for all the actions to it.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>

#include "host/actions.h"
#include "host/fixed.h"
#include "host/pd.h"

class GoToTargets {
public:
    explicit GoToTargets(const host::PDDoc& doc);
    ~GoToTargets();
    GoToTargets(const GoToTargets&) = delete;
    GoToTargets& operator=(const GoToTargets&) = delete;

    struct Target {
        host::PDPage page;
        host::ASFixedRect mediaBox{};
    };
    const host::PDDoc& Doc() const { return mDoc; }
    // Raises the host's error for a page outside the document.
    const Target& Page(int32_t page);
    // A new "GoTo" action to the page's media box with that fit and zoom.
    host::PDAction NewGoToMediaBox(int32_t page, host::ASAtom fit, host::ASFixed zoom);

private:
    host::PDDoc mDoc;
    std::map<int32_t, Target> mPages;
    std::map<std::tuple<int32_t, host::ASAtom, host::ASFixed>, host::PageGoToActions> mMediaBoxActions;
};
