#include "TOC/TocDefaults.h"

#include "Libraries/Corvale/Utilities/LengthUnits.h"
#include "TOC/CTextFormatEntry.h"
#include "TOC/TocKeys.h"

namespace toc {

void PutEngineDefaults(host::ASCab& cabinet)
{
    cabinet.putInteger(kBuildType, kTypeDocument);
    cabinet.putInteger(kBuildFilesCount, 0);
    cabinet.putInteger(kBuildLinks, kLinksRelative);
    cabinet.putInteger(kBuildMagnification, 0);
    cabinet.putDouble(kBuildZoom, 100.0);
    cabinet.putInteger(kBuildSectionNumbers, kSectionsLeave);
    cabinet.putBoolean(kBuildCurrentFile, true);
    cabinet.putString(kBuildNewFile, "");
    cabinet.putInteger(kBuildTextSource, kSourceBookmarks);
    cabinet.putInteger(kBuildLineSpacing, 0);
    cabinet.putInteger(kBuildSeparator, 0);
    cabinet.putInteger(kBuildSize, 0);
    cabinet.putBoolean(kBuildPortrait, true);
    cabinet.putInteger(kMarginUnits, static_cast<int32_t>(UUnitConverter::kInch));
    cabinet.putDouble(kBuildTop, 0.0);
    cabinet.putDouble(kBuildLeft, 0.0);
    cabinet.putDouble(kBuildBottom, 0.0);
    cabinet.putDouble(kBuildRight, 0.0);
    cabinet.putInteger(kBuildCurrentPage, kPlaceFirst);
    cabinet.putInteger(kBuildCurrentAfterPage, 0);
    cabinet.putString(kCustomText, "");
    host::ASCab empty;
    for (int i = 0; i < CTextFormatEntry::kFormatCount; ++i) {
        CTextFormatEntry format;
        format.LoadFromASCab(i, &empty);
        format.SaveToASCab(&cabinet);
    }
}

} // namespace toc
