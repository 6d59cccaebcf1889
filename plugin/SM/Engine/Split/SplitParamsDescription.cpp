/*
 * Turns a split parameter cabinet into the numbered text lines the host shows for the command.
 * Each value is read through SplitParams' getters, so an absent key shows its absent-key default.
 * Enumerated values are named from fixed tables, and each line is cut to at most kMaxLineBytes
 * bytes before it is put under its 1-based number.
 */
#include "SM/Engine/Split/SplitParamsDescription.h"

#include <array>
#include <string>

#include "SM/Engine/Split/SplitParams.h"
#include "host/text.h"

namespace {

using namespace SplitParams;

// Each description line holds at most this many bytes.
constexpr size_t kMaxLineBytes = 1023;

// Each array is indexed by an enum value: kMethodNames by SplitMethod, kBookmarkStateNames by
// BookmarkState and kFileNameOptionNames by FileNameOption. Their order must follow those enums.
constexpr std::array<const char*, 4> kMethodNames = {"Split by Page Groups", "Split by Page Marks",
                                                     "Split by Bookmarks", "Split by Page Range"};
constexpr std::array<const char*, 5> kBookmarkStateNames = {"Do not change", "Expand all", "Collapse all",
                                                            "Expand local", "Remove all"};
constexpr std::array<const char*, 5> kFileNameOptionNames = {"nothing", "the page range (pxx_pyy)",
                                                             "a number starting at", "a padded number starting at",
                                                             "a letter (a-z)"};

// A value outside 0 to Count - 1 names nothing: a SplitOperation of 7 gives the line "Split
// Operation: " with an empty name.
template <size_t Count>
std::string NameOf(const std::array<const char*, Count>& names, int32_t value)
{
    return value >= 0 && static_cast<size_t>(value) < Count ? names[static_cast<size_t>(value)] : "";
}

std::string OnOff(bool value) { return value ? "On" : "Off"; }

} // namespace

void PIBuildParamDescFromParams(const host::ASCab& params, host::ASCab& desc)
{
    // The array order fixes the keys: element 0 goes under "1" and the last under "19". This is
    // not the key table's order, since the progress report line comes before the title line.
    const std::string lines[19] = {
        "Split Operation: " + NameOf(kMethodNames, GetInteger(params, kSplitOperation)),
        GetBoolean(params, kPageMarkContainsFullPath) ? "Page Mark: Contains full path"
                                                      : "Page Mark: Contains relative path",
        "Page Range: " + GetString(params, kPageRange),
        "Bookmark Lower Level: " + std::to_string(GetInteger(params, kBookmarkLowerLevel)),
        "Bookmark Upper Level: " + std::to_string(GetInteger(params, kBookmarkUpperLevel)),
        "Pages Per File: " + std::to_string(GetInteger(params, kPagesPerFile)),
        "Fast Web View: " + OnOff(GetBoolean(params, kFastWebView)),
        "Update Navigational Elements: " + OnOff(GetBoolean(params, kUpdateNavigationalElements)),
        "Show Progress Report: " + OnOff(GetBoolean(params, kShowProgressReport)),
        "Page by Page Copy: " + OnOff(GetBoolean(params, kPageByPageCopy)),
        "Update title using output filename: " + OnOff(GetBoolean(params, kUpdateTitle)),
        "Bookmark State: " + NameOf(kBookmarkStateNames, GetInteger(params, kBookmarkState)),
        "Base File Name: " + GetString(params, kBaseFileName),
        "Use filename as base: " + OnOff(GetBoolean(params, kUseFileNameAsBase)),
        "Target Folder Name: " + GetString(params, kTargetFolderName),
        "Target File Name: " + GetString(params, kTargetFileName),
        "Same As Source: " + OnOff(GetBoolean(params, kSaveAsSource)),
        "Output Filename Options: " + NameOf(kFileNameOptionNames, GetInteger(params, kOutputFilenameOptions)),
        "First File Number: " + std::to_string(GetInteger(params, kFirstFileNumber)),
    };
    // A host error on any put empties the whole description, so the host never shows only the
    // first few lines.
    try {
        for (size_t i = 0; i < std::size(lines); ++i)
            desc.putText(std::to_string(i + 1), host::ASText::fromUtf8(host::utf8Prefix(lines[i], kMaxLineBytes)));
    } catch (const host::HostError&) {
        desc.makeEmpty();
    }
}
