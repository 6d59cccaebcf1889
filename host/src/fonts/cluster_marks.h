// A letter and the combining marks after it, where the letter's font lacks
// a mark: the composed letter that font may have instead, and where a mark
// drawn from another font goes on the letter.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace host::detail {

struct ComposedCluster {
    // What is drawn: the letter composed with as many of the marks as the
    // font draws composed, then the marks left over (canonical order).
    std::u32string drawn;
    // The characters the composed letter stands for, as given.
    std::u32string given;
};

// `cluster` (a letter, then marks) drawn by a font that draws what `draws`
// says, with each mark it lacks composed into the letter where it has the
// composed character; nothing where no mark composes so.
std::optional<ComposedCluster> composedWhereDrawn(const std::u32string& cluster,
                                                  const std::function<bool(char32_t)>& draws);

// Where a mark set on a letter from another font rises (negative: sinks),
// in the units its arguments are in: a mark above the letter goes clear of
// what the letter (and the marks placed on it so far) reach up to
// (`baseTop`), one below it clear of what they reach down to
// (`baseBottom`); a mark is never moved towards the letter, and one that is
// neither above nor below (an overlay, a spacing mark) stays where its font
// puts it. `markTop` and `markBottom` are how far its outline reaches;
// `clearance` is what is kept between unattached marks and the letter.
double markRise(char32_t mark, double baseTop, double baseBottom, double markTop, double markBottom,
                double clearance);

} // namespace host::detail
