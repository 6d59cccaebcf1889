/*
 * Fills cabinets with placeholder values for a contents job. PutEngineDefaults writes each job key
 * with the value the engine takes when it is absent, including every text format. PutReadKeys
 * writes a few legacy keys and one '#'-numbered pattern for each key a heading level can write,
 * each with a value of that key's kind.
 */
#include "TOC/TocDefaults.h"

#include "Libraries/Corvale/Utilities/LengthUnits.h"
#include "TOC/CLevelEntry.h"
#include "TOC/CTextFormatEntry.h"
#include "TOC/TocKeys.h"

namespace toc {

void PutEngineDefaults(host::ASCab& cabinet)
{
    cabinet.putInteger(kBuildType, kTypeDocument);
    // No input files: only the count is written, no path keys.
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
    // An empty cabinet makes each format load the value it takes for absent keys, which it then
    // writes into the target cabinet.
    host::ASCab empty;
    for (int i = 0; i < CTextFormatEntry::kFormatCount; ++i) {
        CTextFormatEntry format;
        format.LoadFromASCab(i, &empty);
        format.SaveToASCab(&cabinet);
    }
}

void PutReadKeys(host::ASCab& keys)
{
    keys.putBoolean("mbuilderTextOnly", false);
    keys.putInteger("mmagnification", 0);
    keys.putDouble("mmagPercent", 100.0);
    // The path key with '#' in place of a file number.
    keys.putString(std::string(kBuildFilePath) + "#", "");
    // Every key of a heading level, as a level with all its criteria on
    // writes them, its number made a '#'.
    CLevelEntry level;
    level.mType = 1;
    level.mIsFontName = level.mIsFontSize = level.mIsFontColor = level.mIsRectLeft = true;
    level.mIsMask = level.mIsKeywordList = level.mMultiline = level.mIgnoreHeadings = true;
    // Saved as level 1, so each written key ends in the single digit '1'; the loop drops that last
    // character, so a key ending in "1" becomes the same key ending in "#".
    host::ASCab written;
    level.SaveToASCab(1, &written);
    for (const std::string& key : written.keys()) {
        const std::string name = key.substr(0, key.size() - 1) + "#";
        // The placeholder takes the kind of the value the level wrote, so each pattern keeps its
        // type; any other kind gets an empty string.
        switch (written.kindOf(key)) {
        case host::CabinetValueKind::Integer: keys.putInteger(name, 0); break;
        case host::CabinetValueKind::Boolean: keys.putBoolean(name, false); break;
        case host::CabinetValueKind::Double: keys.putDouble(name, 0.0); break;
        case host::CabinetValueKind::Text: keys.putText(name, host::ASText::fromUtf8("")); break;
        default: keys.putString(name, ""); break;
        }
    }
}

} // namespace toc
