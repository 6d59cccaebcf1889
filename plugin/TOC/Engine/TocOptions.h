// What one contents job is built from, read once from the contents
// settings cabinet: the builders and the page writer read these values and
// never the cabinet. The member initialisers are the defaults: the value a
// reader takes when a key is absent and the value a new "TocCmd" holds.
// (The heading levels are read by CHeadingsBuilder, from the same cabinet.)
#pragma once

#include <array>
#include <vector>

#include "Libraries/Corvale/Utilities/LengthUnits.h"
#include "Platform/CString.h"
#include "TOC/Engine/CTextFormatEntry.h"
#include "TOC/Engine/TocKeys.h"
#include "host/cabinet.h"

struct TocOptions {
    // What the contents are built from.
    int buildType = toc::kTypeDocument;        // "kBuildType"
    std::vector<CString> files;                // "kBuildFilesCount", "kBuildFilePath#"
    int textSource = toc::kSourceBookmarks;    // "kBuildTextSource"
    CString customText = CString("");          // "kCustomText"
    // How the entries link.
    int links = toc::kLinksRelative;           // "kBuildLinks"
    int magnification = 0;                     // "kBuildMagnification"
    double zoom = 100.0;                       // "kBuildZoom"
    int sectionNumbers = toc::kSectionsLeave;  // "kBuildSectionNumbers"
    // Where the pages go.
    bool currentFile = true;                   // "kBuildCurrentFile"
    CString newFile = CString("");             // "kBuildNewFile"
    int placement = toc::kPlaceFirst;          // "kBuildCurrentPage"
    int afterPage = 0;                         // "kBuildCurrentAfterPage", 1-based
    // How the pages look.
    int lineSpacing = 0;                       // "kBuildLineSpacing"
    int separator = 0;                         // "kBuildSeparator"
    int size = 0;                              // "kBuildSize"
    bool portrait = true;                      // "kBuildPortrait"
    int marginUnits = UUnitConverter::kInch;   // "kMarginUnits", how the dialog shows the margins
    double top = 0.0, left = 0.0, bottom = 0.0, right = 0.0; // "kBuildTop" ..., points
    std::array<CTextFormatEntry, CTextFormatEntry::kFormatCount> formats; // "kFormat...#"

    // The options of `cabinet`; the defaults when it is null.
    static TocOptions FromCabinet(const host::ASCab* cabinet);
    // The values the build dialog shows for keys its cabinet lacks: the
    // defaults above but for the margins (70 points each) and the page
    // after which the contents go (1).
    static TocOptions DialogDefaults();
    // Writes every key above with its default (no input file).
    static void PutDefaults(host::ASCab& cabinet);
};
