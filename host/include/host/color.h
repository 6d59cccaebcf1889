// The colour record of annotations, bookmarks and form widgets.
#pragma once

#include <array>

#include "host/fixed.h"

namespace host {

enum class PDColorSpace : int { Gray = 0, RGB = 1, CMYK = 2 };

// Components from 0 to 1 in 16.16 fixed point; a space uses the first
// one, three or four of them.
struct PDColorValue {
    PDColorSpace space = PDColorSpace::RGB;
    std::array<ASFixed, 4> value{};
    bool operator==(const PDColorValue&) const = default;
};

// The number of components of a space.
constexpr int colorComponents(PDColorSpace space)
{
    return space == PDColorSpace::Gray ? 1 : space == PDColorSpace::RGB ? 3 : 4;
}

} // namespace host
