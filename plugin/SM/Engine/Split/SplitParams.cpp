/*
 * Holds the one key table of the split parameters and reads, checks and fills cabinets through it.
 * Every getter goes through Keys(), so the absent-key defaults live only in that table. The
 * created defaults are that table without kNotInCreated, with kCreatedDiffers written over it.
 */
#include "SM/Engine/Split/SplitParams.h"

#include <cstring>
#include <vector>

namespace SplitParams {

// The function-local static is built on the first call and shared by every later caller. Its entry
// order is the order in which PutCreatedDefaults writes keys and WrongKind searches them.
const run::KeyTable& Keys()
{
    using run::Key;
    // clang-format off
    static const run::KeyTable table{
        Key::Integer(kSplitOperation,             kMethodPageGroups),
        Key::Boolean(kPageMarkContainsFullPath,   false),
        Key::String(kPageRange),
        Key::Integer(kBookmarkLowerLevel,         1),
        Key::Integer(kBookmarkUpperLevel,         5),
        Key::Integer(kPagesPerFile,               1),
        Key::Boolean(kFastWebView,                true),
        Key::Boolean(kUpdateNavigationalElements, true),
        Key::Boolean(kUpdateTitle,                false),
        Key::Boolean(kShowProgressReport,         false),
        Key::Boolean(kPageByPageCopy,             false),
        Key::Integer(kBookmarkState,              kBookmarksUnchanged),
        Key::String(kBaseFileName),
        Key::Boolean(kUseFileNameAsBase,          false),
        Key::String(kTargetFolderName),
        Key::String(kTargetFileName),
        Key::Boolean(kSaveAsSource,               false),
        Key::Integer(kOutputFilenameOptions,      kNameNothing),
        Key::Integer(kFirstFileNumber,            0),
        Key::Integer(kZeroesCount,                0),
    };
    // clang-format on
    return table;
}

// These values are put over the table's defaults in a new command; a boolean key is held here as 1
// or 0.
const CreatedValue kCreatedDiffers[3] = {
    {kBookmarkState, kBookmarksCollapseAll},
    {kUseFileNameAsBase, true},
    {kOutputFilenameOptions, kNameNumber},
};

int32_t GetInteger(const host::ASCab& params, const char* key) { return Keys().Integer(params, key); }

bool GetBoolean(const host::ASCab& params, const char* key) { return Keys().Boolean(params, key); }

std::string GetString(const host::ASCab& params, const char* key) { return Keys().String(params, key); }

std::string WrongKind(const host::ASCab& params)
{
    const std::vector<host::KindMisfit> misfits = Keys().Misfits(params);
    // The outer loop runs over the table rather than the misfits, so the first table key wins.
    // With misfits on PagesPerFile and SplitOperation, the message names SplitOperation, which
    // comes earlier in the table.
    for (const run::Key& entry : Keys().Keys())
        for (const host::KindMisfit& misfit : misfits)
            if (misfit.key == entry.name)
                return std::string(entry.name) + " must be " +
                       (entry.kind == run::KeyKind::Integer   ? "an integer"
                        : entry.kind == run::KeyKind::Boolean ? "a boolean"
                                                              : "a string") +
                       "; it was not split.";
    return {};
}

void PutCreatedDefaults(host::ASCab& params)
{
    for (const run::Key& entry : Keys().Keys())
        if (std::strcmp(entry.name, kNotInCreated) != 0)
            run::PutDefault(params, entry);
    // This runs after the defaults so that these values replace them. The kind comes from the
    // table: UseFileNameAsBase's 1 is put as the boolean true.
    for (const CreatedValue& created : kCreatedDiffers) {
        if (Keys().Find(created.key)->kind == run::KeyKind::Boolean)
            params.putBoolean(created.key, created.value != 0);
        else
            params.putInteger(created.key, created.value);
    }
}

void PutKeysReadOnly(host::ASCab& keys) { run::PutDefault(keys, *Keys().Find(kNotInCreated)); }

} // namespace SplitParams
