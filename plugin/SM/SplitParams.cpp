/*
 * Holds two default tables for the split command's parameters, plus the getters that read them
 * from a cabinet. PutCreatedDefaults writes kCreatedDefaults into a fresh cabinet. kAbsentDefaults
 * supplies the fallback when a key is missing from a cabinet being read. The two tables differ, so
 * a newly created command and an older cabinet that lacks a key do not behave alike.
 */
#include "SM/SplitParams.h"

#include <cstring>

namespace SplitParams {

// Differs from kAbsentDefaults in kBookmarkState, kUseFileNameAsBase and kOutputFilenameOptions,
// and it has no kZeroesCount entry.
const Entry kCreatedDefaults[19] = {
    {kSplitOperation, Kind::Integer, kMethodPageGroups},
    {kPageMarkContainsFullPath, Kind::Boolean, false},
    {kPageRange, Kind::String, 0},
    {kBookmarkLowerLevel, Kind::Integer, 1},
    {kBookmarkUpperLevel, Kind::Integer, 5},
    {kPagesPerFile, Kind::Integer, 1},
    {kFastWebView, Kind::Boolean, true},
    {kUpdateNavigationalElements, Kind::Boolean, true},
    {kUpdateTitle, Kind::Boolean, false},
    {kShowProgressReport, Kind::Boolean, false},
    {kPageByPageCopy, Kind::Boolean, false},
    {kBookmarkState, Kind::Integer, kBookmarksCollapseAll},
    {kBaseFileName, Kind::String, 0},
    {kUseFileNameAsBase, Kind::Boolean, true},
    {kTargetFolderName, Kind::String, 0},
    {kTargetFileName, Kind::String, 0},
    {kSaveAsSource, Kind::Boolean, false},
    {kOutputFilenameOptions, Kind::Integer, kNameNumber},
    {kFirstFileNumber, Kind::Integer, 0},
};

const Entry kAbsentDefaults[20] = {
    {kSplitOperation, Kind::Integer, kMethodPageGroups},
    {kPageMarkContainsFullPath, Kind::Boolean, false},
    {kPageRange, Kind::String, 0},
    {kBookmarkLowerLevel, Kind::Integer, 1},
    {kBookmarkUpperLevel, Kind::Integer, 5},
    {kPagesPerFile, Kind::Integer, 1},
    {kFastWebView, Kind::Boolean, true},
    {kUpdateNavigationalElements, Kind::Boolean, true},
    {kUpdateTitle, Kind::Boolean, false},
    {kShowProgressReport, Kind::Boolean, false},
    {kPageByPageCopy, Kind::Boolean, false},
    {kBookmarkState, Kind::Integer, kBookmarksUnchanged},
    {kBaseFileName, Kind::String, 0},
    {kUseFileNameAsBase, Kind::Boolean, false},
    {kTargetFolderName, Kind::String, 0},
    {kTargetFileName, Kind::String, 0},
    {kSaveAsSource, Kind::Boolean, false},
    {kOutputFilenameOptions, Kind::Integer, kNameNothing},
    {kFirstFileNumber, Kind::Integer, 0},
    {kZeroesCount, Kind::Integer, 0},
};

namespace {

// Searches linearly by string compare. An unknown key gives 0, so GetInteger returns 0 and
// GetBoolean returns false.
int32_t AbsentDefault(const char* key)
{
    for (const Entry& entry : kAbsentDefaults)
        if (std::strcmp(entry.key, key) == 0)
            return entry.value;
    return 0;
}

} // namespace

int32_t GetInteger(const host::ASCab& params, const char* key) { return params.getInteger(key, AbsentDefault(key)); }

// Boolean defaults are stored as integers; any nonzero value means true.
bool GetBoolean(const host::ASCab& params, const char* key) { return params.getBoolean(key, AbsentDefault(key) != 0); }

std::string GetString(const host::ASCab& params, const char* key)
{
    const char* value = params.getString(key, "");
    // A missing key gives an empty string, and a null answer also becomes empty.
    return value ? value : "";
}

void PutCreatedDefaults(host::ASCab& params)
{
    for (const Entry& entry : kCreatedDefaults) {
        switch (entry.kind) {
        case Kind::Integer:
            params.putInteger(entry.key, entry.value);
            break;
        case Kind::Boolean:
            params.putBoolean(entry.key, entry.value != 0);
            break;
        // String entries always start empty, whatever value the table holds for them.
        case Kind::String:
            params.putString(entry.key, "");
            break;
        }
    }
}

} // namespace SplitParams
