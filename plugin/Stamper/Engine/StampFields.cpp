/*
 * Lists the keys whose entries differ between two stamp cabinets: first the keys of `after` that
 * `before` does not hold the same, then the keys only `before` has.
 */
#include "Stamper/Engine/StampFields.h"

namespace stampfields {

std::vector<std::string> Changed(const host::ASCab& before, const host::ASCab& after)
{
    std::vector<std::string> changed;
    for (const std::string& key : after.keys())
        if (!before.sameEntry(after, key))
            changed.push_back(key);
    for (const std::string& key : before.keys())
        if (!after.isKnown(key))
            changed.push_back(key);
    return changed;
}

} // namespace stampfields
