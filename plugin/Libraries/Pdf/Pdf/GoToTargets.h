// The pages that go-to actions made in one go lead to, each acquired and
// its media box read once for all of them (the box is the destination's
// rectangle when none is given).
#pragma once

#include <cstdint>
#include <map>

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

private:
    host::PDDoc mDoc;
    std::map<int32_t, Target> mPages;
};
