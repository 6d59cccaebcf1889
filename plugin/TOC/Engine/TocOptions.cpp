/*
 * Reads a contents settings cabinet into one TocOptions and writes the engine defaults back into a
 * cabinet. It also gives the dialog its own starting values. Each field read falls back to a
 * default-constructed TocOptions, so an absent key reads the same as the default that PutDefaults
 * writes for it. The six text formats go through CTextFormatEntry for both reading and writing.
 */
#include "TOC/Engine/TocOptions.h"

#include <algorithm>

#include "TOC/Engine/UTocUtils.h"

TocOptions TocOptions::FromCabinet(const host::ASCab* cabinet)
{
    TocOptions options;
    // The formats are read before the null check, so a null cabinet is handed to LoadFromASCab
    // too.
    for (int i = 0; i < CTextFormatEntry::kFormatCount; ++i)
        options.formats[i].LoadFromASCab(i, cabinet);
    // Without a cabinet, every other field keeps its default.
    if (!cabinet)
        return options;
    const host::ASCab& cab = *cabinet;
    const TocOptions d;
    // An absent string key reads as empty text.
    auto text = [&cab](const std::string& key) {
        const char* value = cab.getString(key);
        return CString(value ? value : "");
    };
    options.buildType = cab.getInteger(toc::kBuildType, d.buildType);
    // A negative count reads as none. A count of 2 reads kBuildFilePath0 and kBuildFilePath1, and
    // an absent path is kept as an empty entry so indexes still match the list.
    const int count = std::max(0, cab.getInteger(toc::kBuildFilesCount, 0));
    for (int i = 0; i < count; ++i)
        options.files.push_back(text(static_cast<const char*>(UTocUtils::GetKeyStr(toc::kBuildFilePath, i))));
    options.textSource = cab.getInteger(toc::kBuildTextSource, d.textSource);
    options.customText = text(toc::kCustomText);
    options.links = cab.getInteger(toc::kBuildLinks, d.links);
    options.magnification = cab.getInteger(toc::kBuildMagnification, d.magnification);
    options.zoom = cab.getDouble(toc::kBuildZoom, d.zoom);
    options.sectionNumbers = cab.getInteger(toc::kBuildSectionNumbers, d.sectionNumbers);
    options.currentFile = cab.getBoolean(toc::kBuildCurrentFile, d.currentFile);
    options.newFile = text(toc::kBuildNewFile);
    options.placement = cab.getInteger(toc::kBuildCurrentPage, d.placement);
    options.afterPage = cab.getInteger(toc::kBuildCurrentAfterPage, d.afterPage);
    options.lineSpacing = cab.getInteger(toc::kBuildLineSpacing, d.lineSpacing);
    options.separator = cab.getInteger(toc::kBuildSeparator, d.separator);
    options.size = cab.getInteger(toc::kBuildSize, d.size);
    options.portrait = cab.getBoolean(toc::kBuildPortrait, d.portrait);
    options.marginUnits = cab.getInteger(toc::kMarginUnits, d.marginUnits);
    options.top = cab.getDouble(toc::kBuildTop, d.top);
    options.left = cab.getDouble(toc::kBuildLeft, d.left);
    options.bottom = cab.getDouble(toc::kBuildBottom, d.bottom);
    options.right = cab.getDouble(toc::kBuildRight, d.right);
    return options;
}

// The dialog starts with margins of 70 and after page 1; every other field is the engine default.
TocOptions TocOptions::DialogDefaults()
{
    TocOptions shown;
    shown.top = shown.left = shown.bottom = shown.right = 70.0;
    shown.afterPage = 1;
    return shown;
}

void TocOptions::PutDefaults(host::ASCab& cabinet)
{
    const TocOptions d;
    cabinet.putInteger(toc::kBuildType, d.buildType);
    // No file paths are written, so the count that matches them is zero.
    cabinet.putInteger(toc::kBuildFilesCount, 0);
    cabinet.putInteger(toc::kBuildLinks, d.links);
    cabinet.putInteger(toc::kBuildMagnification, d.magnification);
    cabinet.putDouble(toc::kBuildZoom, d.zoom);
    cabinet.putInteger(toc::kBuildSectionNumbers, d.sectionNumbers);
    cabinet.putBoolean(toc::kBuildCurrentFile, d.currentFile);
    cabinet.putString(toc::kBuildNewFile, static_cast<const char*>(d.newFile));
    cabinet.putInteger(toc::kBuildTextSource, d.textSource);
    cabinet.putInteger(toc::kBuildLineSpacing, d.lineSpacing);
    cabinet.putInteger(toc::kBuildSeparator, d.separator);
    cabinet.putInteger(toc::kBuildSize, d.size);
    cabinet.putBoolean(toc::kBuildPortrait, d.portrait);
    cabinet.putInteger(toc::kMarginUnits, d.marginUnits);
    cabinet.putDouble(toc::kBuildTop, d.top);
    cabinet.putDouble(toc::kBuildLeft, d.left);
    cabinet.putDouble(toc::kBuildBottom, d.bottom);
    cabinet.putDouble(toc::kBuildRight, d.right);
    cabinet.putInteger(toc::kBuildCurrentPage, d.placement);
    cabinet.putInteger(toc::kBuildCurrentAfterPage, d.afterPage);
    cabinet.putString(toc::kCustomText, static_cast<const char*>(d.customText));
    host::ASCab empty;
    for (int i = 0; i < CTextFormatEntry::kFormatCount; ++i) {
        // Each format, loaded as number i from an empty cabinet, holds its defaults and is then
        // written into the target cabinet.
        CTextFormatEntry format;
        format.LoadFromASCab(i, &empty);
        format.SaveToASCab(&cabinet);
    }
}
