// Named destinations of a split output: the source's entries whose page
// lies in this output, aimed at its copy of the page. Entries leading
// elsewhere stay out, so no output carries the whole list: a go-to by name
// into another output becomes a go-to-remote whose name that output holds.
#include <string>
#include <utility>
#include <vector>

#include "SM/Engine/Split/CFragment.h"
#include "SM/Engine/Split/SplitDestinations.h"
#include "SM/Engine/Split/SplitNamedDestinations.h"
#include "SM/Engine/USMUtils.h"
#include "host/name_trees.h"
#include "host/text.h"

namespace {

// The longest progress line of one name, in bytes, and what the line
// holds beside the name ("Copying name [" and "]").
constexpr size_t kNameProgressLimit = 1023;
constexpr size_t kNameProgressFrame = 15;

using Entries = const std::vector<SplitNamedDestinations::Entry>& (SplitNamedDestinations::*)(int) const;

// Calls `visit(outputPage, entry)` for each entry of `entriesOnPage` that
// leads to a source page this output holds (once, at its first copy);
// stops when it answers false.
template <typename Visit>
void ForEachOwnEntry(const SplitNamedDestinations& names, Entries entriesOnPage,
                     const std::vector<int>& outputPageOfSourcePage, Visit&& visit)
{
    for (int source = 0; source < static_cast<int>(outputPageOfSourcePage.size()); ++source) {
        const int page = outputPageOfSourcePage[static_cast<size_t>(source)];
        if (page < 0)
            continue;
        for (const SplitNamedDestinations::Entry& entry : (names.*entriesOnPage)(source))
            if (!visit(page, entry))
                return;
    }
}

} // namespace

void CFragment::CopyDests()
{
    if (mJob.DoCancel())
        return;
    mJob.ProgMonSetTask("Copying dests", true);
    const SplitNamedDestinations* names = mPlan.namedDests.get();
    if (!names || !names->HasDict())
        return;
    try {
        const host::CosObj catalog = host::documentCatalog(mDoc);
        host::CosObj dests;
        ForEachOwnEntry(*names, &SplitNamedDestinations::DictEntriesOnPage, mOutputPageOfSourcePage,
                        [&](int page, const SplitNamedDestinations::Entry& entry) {
                            if (dests.isNull()) {
                                dests = host::cosDictGet(catalog, "Dests");
                                if (!USMUtils::CosObjIsThisType(dests, host::CosType::Dictionary)) {
                                    dests = host::cosNewDict(mCosDoc, true, 500);
                                    host::cosDictPut(catalog, "Dests", dests);
                                }
                            }
                            const host::CosObj value = host::cosNewDict(mCosDoc, true, 1);
                            host::cosDictPut(value, "D", SplitDestinations::Retargeted(entry.destination,
                                                                                       OutputPage(page), mCosDoc));
                            host::cosDictPut(dests, entry.name, value);
                            return true;
                        });
    } catch (const host::HostError&) {
        // The entries carried so far stay.
    }
}

void CFragment::CopyNames()
{
    if (mJob.DoCancel())
        return;
    mJob.ProgMonSetTask("Copying names", true);
    const SplitNamedDestinations* names = mPlan.namedDests.get();
    if (!names || !names->HasTree())
        return;
    try {
        std::vector<std::pair<std::string, host::CosObj>> entries;
        mNumNames = 0;
        ForEachOwnEntry(*names, &SplitNamedDestinations::TreeEntriesOnPage, mOutputPageOfSourcePage,
                        [&](int, const SplitNamedDestinations::Entry&) {
                            ++mNumNames;
                            return true;
                        });
        if (mNumNames == 0)
            return;
        mJob.ProgMonSetDuration(mNumNames, true);
        mNamesDone = 0;
        ForEachOwnEntry(*names, &SplitNamedDestinations::TreeEntriesOnPage, mOutputPageOfSourcePage,
                        [&](int page, const SplitNamedDestinations::Entry& entry) {
                            if (mJob.DoCancel())
                                return false;
                            ++mNamesDone;
                            mJob.ProgMonSetTask(
                                "Copying name ["
                                    + host::utf8Prefix(entry.name, kNameProgressLimit - kNameProgressFrame) + "]",
                                true);
                            mJob.ProgMonSetCurrValue(mNamesDone, true);
                            const host::CosObj value = host::cosNewDict(mCosDoc, false, 1);
                            host::cosDictPut(value, "D", SplitDestinations::Retargeted(entry.destination,
                                                                                       OutputPage(page), mCosDoc));
                            entries.emplace_back(entry.name, value);
                            return true;
                        });
        if (mJob.DoCancel())
            return;
        host::nameTreeReplaceEntries(host::documentNameTree(mDoc, host::atomFromString("Dests")), entries);
    } catch (const host::HostError&) {
        // The output keeps no name tree.
    }
}
