#include "SM/Engine/Split/SplitParams.h"

#include <cstring>

namespace SplitParams {

// clang-format off
// key                           kind           created                absent
const Entry kDefaults[20] = {
    {kSplitOperation,               Kind::Integer, kMethodPageGroups,     kMethodPageGroups},
    {kPageMarkContainsFullPath,     Kind::Boolean, false,                 false},
    {kPageRange,                    Kind::String,  0,                     0},
    {kBookmarkLowerLevel,           Kind::Integer, 1,                     1},
    {kBookmarkUpperLevel,           Kind::Integer, 5,                     5},
    {kPagesPerFile,                 Kind::Integer, 1,                     1},
    {kFastWebView,                  Kind::Boolean, true,                  true},
    {kUpdateNavigationalElements,   Kind::Boolean, true,                  true},
    {kUpdateTitle,                  Kind::Boolean, false,                 false},
    {kShowProgressReport,           Kind::Boolean, false,                 false},
    {kPageByPageCopy,               Kind::Boolean, false,                 false},
    {kBookmarkState,                Kind::Integer, kBookmarksCollapseAll, kBookmarksUnchanged},
    {kBaseFileName,                 Kind::String,  0,                     0},
    {kUseFileNameAsBase,            Kind::Boolean, true,                  false},
    {kTargetFolderName,             Kind::String,  0,                     0},
    {kTargetFileName,               Kind::String,  0,                     0},
    {kSaveAsSource,                 Kind::Boolean, false,                 false},
    {kOutputFilenameOptions,        Kind::Integer, kNameNumber,           kNameNothing},
    {kFirstFileNumber,              Kind::Integer, 0,                     0},
    {kZeroesCount,                  Kind::Integer, 0,                     0, false},
};

// clang-format on

namespace {

int32_t AbsentDefault(const char* key)
{
    for (const Entry& entry : kDefaults)
        if (std::strcmp(entry.key, key) == 0)
            return entry.absent;
    return 0;
}

} // namespace

int32_t GetInteger(const host::ASCab& params, const char* key) { return params.getInteger(key, AbsentDefault(key)); }

bool GetBoolean(const host::ASCab& params, const char* key) { return params.getBoolean(key, AbsentDefault(key) != 0); }

std::string GetString(const host::ASCab& params, const char* key)
{
    const char* value = params.getString(key, "");
    return value ? value : "";
}

std::string WrongKind(const host::ASCab& params)
{
    using host::CabinetValueKind;
    for (const Entry& entry : kDefaults) {
        const CabinetValueKind kind = params.kindOf(entry.key);
        if (kind == CabinetValueKind::Missing)
            continue;
        const bool fits = entry.kind == Kind::Integer   ? kind == CabinetValueKind::Integer
                          : entry.kind == Kind::Boolean ? kind == CabinetValueKind::Boolean
                                                        : kind == CabinetValueKind::String || kind == CabinetValueKind::Text;
        if (!fits)
            return std::string(entry.key) + " must be " +
                   (entry.kind == Kind::Integer ? "an integer" : entry.kind == Kind::Boolean ? "a boolean" : "a string") +
                   "; it was not split.";
    }
    return {};
}

namespace {

void PutEntries(host::ASCab& params, bool created)
{
    for (const Entry& entry : kDefaults) {
        if (entry.inCreated != created)
            continue;
        switch (entry.kind) {
        case Kind::Integer:
            params.putInteger(entry.key, entry.created);
            break;
        case Kind::Boolean:
            params.putBoolean(entry.key, entry.created != 0);
            break;
        case Kind::String:
            params.putString(entry.key, "");
            break;
        }
    }
}

} // namespace

void PutCreatedDefaults(host::ASCab& params) { PutEntries(params, true); }

void PutKeysReadOnly(host::ASCab& keys) { PutEntries(keys, false); }

} // namespace SplitParams
