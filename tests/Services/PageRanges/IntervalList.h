// A range's intervals as (from, to) pairs, for comparing with expectations.
#pragma once

#include <utility>
#include <vector>

#include "Services/CPageRange.h"

using Intervals = std::vector<std::pair<int, int>>;

inline Intervals IntervalsOf(const CPageRange& range)
{
    Intervals intervals;
    for (int i = 0; i < range.GetTotalIntervals(); ++i)
        intervals.emplace_back(range.GetInterval(i)->GetFrom(), range.GetInterval(i)->GetTo());
    return intervals;
}
