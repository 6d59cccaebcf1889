// What the outputs of one split read: the options, the document being split
// (which the split only reads), where each of its pages goes, the names of
// the outputs, and the navigation read once from the source. The engine
// fills it as the split goes; an output only reads it.
#pragma once

#include <memory>
#include <vector>

#include "SM/Engine/Split/SplitNamedDestinations.h"
#include "SM/Engine/Split/SplitOptions.h"
#include "SM/Engine/Split/SplitOutline.h"
#include "host/files.h"
#include "host/pd.h"

struct SplitPlan {
    SplitOptions options;
    host::PDDoc sourceDoc;
    // The document the pages are taken from: the source itself.
    host::PDDoc workingCopy;
    int numPages = 0;
    // For each 0-based source page: its 1-based output (-1: none) and its
    // 0-based page there.
    std::vector<int> pagesIntoWhichFrag;
    std::vector<int> pageInFrag;
    // The file of each output, by 0-based output number, once named.
    std::vector<host::ASPathName> pathNames;
    // Read once before the first output; null when not read.
    std::unique_ptr<SplitOutline> outline;
    std::unique_ptr<SplitNamedDestinations> namedDests;

    // The file of 0-based output `zeroBasedFrag`; null when there is none.
    host::ASPathName PathName(int zeroBasedFrag) const
    {
        if (zeroBasedFrag < 0 || zeroBasedFrag >= static_cast<int>(pathNames.size()))
            return {};
        return pathNames[static_cast<size_t>(zeroBasedFrag)];
    }
};
