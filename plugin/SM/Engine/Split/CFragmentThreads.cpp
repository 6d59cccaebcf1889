// Article threads of a split output: every source thread with beads on
// this output's pages becomes a thread of the output made of those beads,
// in their source order, linked into a closed ring.
#include <set>
#include <utility>

#include "SM/Engine/Split/CFragment.h"
#include "SM/Engine/USMUtils.h"

namespace {

bool IsDictionary(const host::CosObj& object) { return USMUtils::CosObjIsThisType(object, host::CosType::Dictionary); }

// Beads are told apart by object number. A direct bead cannot lead back to
// itself, so each counts as new.
std::pair<int, int> BeadKey(const host::CosObj& bead, int step)
{
    const int number = host::cosObjectNumber(bead);
    return number > 0 ? std::pair{number, 0} : std::pair{0, step};
}

} // namespace

void CFragment::CopyArticleThreadsFromDictToDict(const host::CosObj& sourceCatalog, const host::CosObj& outputCatalog)
{
    if (!IsDictionary(sourceCatalog) || !IsDictionary(outputCatalog))
        return;
    const host::CosObj sourceThreads = host::cosDictGet(sourceCatalog, "Threads");
    if (!USMUtils::CosObjIsThisType(sourceThreads, host::CosType::Array))
        return;
    const int threadCount = host::cosArrayLength(sourceThreads);
    host::CosObj outputThreads;
    for (int threadIndex = 0; threadIndex < threadCount; ++threadIndex) {
        const host::CosObj thread = host::cosArrayGet(sourceThreads, threadIndex);
        if (!IsDictionary(thread))
            continue;
        const host::CosObj firstBead = host::cosDictGet(thread, "F");
        if (!IsDictionary(firstBead))
            continue;
        host::CosObj newThread;
        host::CosObj firstNewBead;
        host::CosObj previousNewBead;
        // A ring that never comes back to its first bead ends at the first
        // bead met twice.
        std::set<std::pair<int, int>> seen;
        int step = 0;
        for (host::CosObj bead = firstBead; IsDictionary(bead); ++step) {
            if (!seen.insert(BeadKey(bead, step)).second)
                break;
            const host::CosObj page = host::cosDictGet(bead, "P");
            const int sourcePage = IsDictionary(page) ? host::pageNumberOfDict(mPlan.sourceDoc, page) : -1;
            const int outputPage = sourcePage >= 0 && sourcePage < static_cast<int>(mOutputPageOfSourcePage.size())
                                       ? mOutputPageOfSourcePage[static_cast<size_t>(sourcePage)]
                                       : -1;
            if (outputPage >= 0) {
                if (outputThreads.isNull()) {
                    outputThreads = host::cosNewArray(mCosDoc, host::cosIsIndirect(sourceThreads), threadCount);
                    host::cosDictPut(outputCatalog, "Threads", outputThreads);
                }
                if (newThread.isNull()) {
                    newThread = host::cosNewDict(mCosDoc, host::cosIsIndirect(thread), 2);
                    host::cosArrayInsert(outputThreads, host::cosArrayLength(outputThreads), newThread);
                    USMUtils::CopySubDictToDict("I", thread, newThread);
                }
                const host::CosObj newBead = host::cosNewDict(mCosDoc, host::cosIsIndirect(bead), 5);
                USMUtils::CopySubDictToDict("R", bead, newBead);
                host::cosDictPut(newBead, "T", newThread);
                const host::CosObj outputPageDict = OutputPage(outputPage);
                host::cosDictPut(newBead, "P", outputPageDict);
                host::CosObj beads = host::cosDictGet(outputPageDict, "B");
                if (!USMUtils::CosObjIsThisType(beads, host::CosType::Array)) {
                    beads = host::cosNewArray(mCosDoc, true, 5);
                    host::cosDictPut(outputPageDict, "B", beads);
                }
                host::cosArrayInsert(beads, host::cosArrayLength(beads), newBead);
                if (previousNewBead.isNull()) {
                    firstNewBead = newBead;
                } else {
                    host::cosDictPut(newBead, "V", previousNewBead);
                    host::cosDictPut(previousNewBead, "N", newBead);
                }
                previousNewBead = newBead;
            }
            bead = host::cosDictGet(bead, "N");
            if (bead == firstBead)
                break;
        }
        if (newThread.isNull())
            continue;
        // The ring closes: the last bead leads back to the first.
        host::cosDictPut(previousNewBead, "N", firstNewBead);
        host::cosDictPut(firstNewBead, "V", previousNewBead);
        host::cosDictPut(newThread, "F", firstNewBead);
    }
}
