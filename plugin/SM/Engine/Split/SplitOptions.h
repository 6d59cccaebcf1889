// The options of one split, read once from the split parameters cabinet
// (SplitParams) and never changed afterwards. The engine, its variants and
// the outputs read this value; none of them reads the cabinet.
#pragma once

#include <cstdint>
#include <string>

#include "host/cabinet.h"

struct SplitOptions {
    int32_t splitOperation = -1;
    bool pageMarkContainsFullPath = false;
    std::string pageRange;
    int32_t bookmarkLowerLevel = 0;
    int32_t bookmarkUpperLevel = 0;
    int32_t pagesPerFile = 0;
    bool fastWebView = true;
    bool updateNavigationalElements = false;
    bool updateTitle = false;
    bool showProgressReport = false;
    bool pageByPageCopy = false;
    int32_t bookmarkState = -1;
    bool useFileNameAsBase = false;
    std::string baseFileName;
    // Always ends in "/" when not empty (a folder given without it names
    // the same folder).
    std::string targetFolderName;
    bool saveAsSource = false;
    int32_t outputFilenameOptions = -1;
    int32_t firstFileNumber = 1;
    int32_t zeroesCount = 0;

    // Every option, an absent key taking its reader's default.
    static SplitOptions FromCabinet(const host::ASCab& params);
};
