/*
 * Fills cabinets with the keys of a contents job: the engine defaults from TocOptions, and a typed
 * placeholder for each indexed key.
 */
#include "TOC/Engine/TocDefaults.h"

#include "TOC/Engine/CLevelEntry.h"
#include "TOC/Engine/TocKeys.h"
#include "TOC/Engine/TocOptions.h"

namespace toc {

void PutEngineDefaults(host::ASCab& cabinet) { TocOptions::PutDefaults(cabinet); }

void PutReadKeys(host::ASCab& keys)
{
    keys.putBoolean("mbuilderTextOnly", false);
    keys.putInteger("mmagnification", 0);
    keys.putDouble("mmagPercent", 100.0);
    keys.putString(std::string(kBuildFilePath) + "#", "");
    // Every key of a heading level, as a level with all its criteria on
    // writes them, its number made a '#'.
    CLevelEntry level;
    // Type 1 with every criterion set makes SaveToASCab write all of a level's keys.
    level.mType = 1;
    level.mIsFontName = level.mIsFontSize = level.mIsFontColor = level.mIsRectLeft = true;
    level.mIsMask = level.mIsKeywordList = level.mMultiline = level.mIgnoreHeadings = true;
    host::ASCab written;
    // The level is saved as number 1, so each key ends in the single character "1", which the
    // substring below swaps for '#'.
    level.SaveToASCab(1, &written);
    for (const std::string& key : written.keys()) {
        const std::string name = key.substr(0, key.size() - 1) + "#";
        // Each placeholder keeps the kind of value that was written; any other kind becomes an
        // empty string.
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
