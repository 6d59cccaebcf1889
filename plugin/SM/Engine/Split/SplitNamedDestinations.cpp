/*
 * Reads the catalog's /Dests dictionary and the /Dests name tree once, in the constructor, and
 * files each entry under the 0-based source page its destination array leads to, in one per-page
 * table for each source. File finds the page through SplitDestinations::SourcePageOf, and lookups
 * through EntriesOn answer a shared empty list for any page outside the tables. A host error on
 * one entry is caught inside the enumeration callback; one that reaches the outer try ends that
 * source's reading, keeping the entries filed so far.
 */
#include "SM/Engine/Split/SplitNamedDestinations.h"

#include "SM/Engine/Split/SplitDestinations.h"
#include "SM/Engine/USMUtils.h"
#include "host/name_trees.h"

namespace {

// A static empty list, so a lookup outside the document can still answer a reference that outlives
// the call.
const std::vector<SplitNamedDestinations::Entry> kNoEntries;

// The destination array a value holds; null for anything else.
host::CosObj DestinationArrayOf(host::CosObj value)
{
    // A dictionary is replaced by its /D; a name or string value, or a /D that is not an array,
    // gives null and the entry is left out.
    if (USMUtils::CosObjIsThisType(value, host::CosType::Dictionary))
        value = host::cosDictGet(value, "D");
    return USMUtils::CosObjIsThisType(value, host::CosType::Array) ? value : host::CosObj();
}

const std::vector<SplitNamedDestinations::Entry>& EntriesOn(
    const std::vector<std::vector<SplitNamedDestinations::Entry>>& byPage, int page)
{
    if (page < 0 || page >= static_cast<int>(byPage.size()))
        return kNoEntries;
    return byPage[static_cast<size_t>(page)];
}

} // namespace

SplitNamedDestinations::SplitNamedDestinations(const host::PDDoc& doc)
{
    // Both tables are sized to the page count before reading: File indexes them without a bounds
    // check, which holds because SourcePageOf answers only -1 or a page below that count.
    const auto pages = static_cast<size_t>(host::pageCount(doc));
    mDictByPage.resize(pages);
    mTreeByPage.resize(pages);
    ReadDict(doc);
    ReadTree(doc);
}

bool SplitNamedDestinations::File(std::vector<std::vector<Entry>>& byPage, std::string name,
                                  const host::CosObj& value, const host::PDDoc& doc)
{
    const host::CosObj array = DestinationArrayOf(value);
    if (array.isNull())
        return false;
    const int page = SplitDestinations::SourcePageOf(array, doc);
    if (page < 0)
        return false;
    byPage[static_cast<size_t>(page)].push_back({std::move(name), array});
    return true;
}

void SplitNamedDestinations::ReadDict(const host::PDDoc& doc)
{
    try {
        const host::CosObj dests = host::cosDictGet(host::documentCatalog(doc), "Dests");
        if (!USMUtils::CosObjIsThisType(dests, host::CosType::Dictionary))
            return;
        // Set before enumerating, so HasDict is true even when every entry is left out.
        mHasDict = true;
        host::cosEnumerate(dests, [&](const host::CosObj& key, const host::CosObj& value) {
            // A damaged entry costs that entry only.
            try {
                // Only name keys are filed, by the name's text; other key types are skipped
                // silently.
                if (USMUtils::CosObjIsThisType(key, host::CosType::Name))
                    File(mDictByPage, host::atomToString(host::cosNameValue(key)), value, doc);
            } catch (const host::HostError&) {
            }
            // Answers true after every entry, including skipped or failed ones, so one bad entry
            // does not end the walk.
            return true;
        });
    } catch (const host::HostError&) {
    }
}

void SplitNamedDestinations::ReadTree(const host::PDDoc& doc)
{
    try {
        const host::PDNameTree tree = host::documentNameTree(doc, host::atomFromString("Dests"));
        // An invalid tree returns before mHasTree is set, so HasTree stays false.
        if (!host::nameTreeIsValid(tree))
            return;
        mHasTree = true;
        host::nameTreeEnumerate(tree, [&](const host::CosObj& key, const host::CosObj& value) {
            try {
                // Tree keys must be strings, unlike the dictionary's name keys.
                if (USMUtils::CosObjIsThisType(key, host::CosType::String))
                    File(mTreeByPage, host::cosStringValue(key), value, doc);
            } catch (const host::HostError&) {
            }
            return true;
        });
    } catch (const host::HostError&) {
    }
}

const std::vector<SplitNamedDestinations::Entry>& SplitNamedDestinations::DictEntriesOnPage(int page) const
{
    return EntriesOn(mDictByPage, page);
}

const std::vector<SplitNamedDestinations::Entry>& SplitNamedDestinations::TreeEntriesOnPage(int page) const
{
    return EntriesOn(mTreeByPage, page);
}
