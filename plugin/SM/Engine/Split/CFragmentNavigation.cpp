// The navigation update of one split output: information and catalog
// entries, named destinations, article threads, and the walk over every
// page that fixes links, widget actions and additional actions.
#include <string>

#include "SM/Engine/Split/CFragment.h"
#include "SM/Engine/Split/SplitDestinations.h"
#include "SM/Engine/Split/SplitParams.h"
#include "SM/Engine/USMUtils.h"
#include "host/annotations.h"
#include "host/files.h"

namespace {

// The annotations of a page that the host's page insertion copies: the
// dictionaries of its /Annots, in order.
std::vector<host::CosObj> CopiedAnnotations(const host::PDPage& page)
{
    std::vector<host::CosObj> annots;
    const host::CosObj array = host::cosDictGet(page.dict(), "Annots");
    if (!USMUtils::CosObjIsThisType(array, host::CosType::Array))
        return annots;
    const int count = host::cosArrayLength(array);
    for (int index = 0; index < count; ++index) {
        const host::CosObj annot = host::cosArrayGet(array, index);
        if (USMUtils::CosObjIsThisType(annot, host::CosType::Dictionary))
            annots.push_back(annot);
    }
    return annots;
}

// Links and widgets carry the actions the walk fixes; both of a pair must
// be of the same one.
bool CarriesActions(const host::CosObj& source, const host::CosObj& output)
{
    for (const char* subtype : {"Link", "Widget"}) {
        if (USMUtils::CosNameEqualCharStr(host::cosDictGet(source, "Subtype"), subtype) &&
            USMUtils::CosNameEqualCharStr(host::cosDictGet(output, "Subtype"), subtype))
            return true;
    }
    return false;
}

// The action of a link or widget as stored: /A, else /Dest.
host::CosObj StoredAction(const host::CosObj& annot)
{
    const host::CosObj action = host::cosDictGet(annot, "A");
    return action.isNull() ? host::cosDictGet(annot, "Dest") : action;
}

bool BothDictionaries(const host::CosObj& a, const host::CosObj& b)
{
    return USMUtils::CosObjIsThisType(a, host::CosType::Dictionary) &&
           USMUtils::CosObjIsThisType(b, host::CosType::Dictionary);
}

} // namespace

void CFragment::IndexSourcePages()
{
    mOutputPageOfSourcePage.assign(static_cast<size_t>(std::max(mPlan.numPages, 0)), -1);
    const int pages = std::min(host::pageCount(mDoc), static_cast<int>(mMapBackToOriginalPageNum.size()));
    for (int index = 0; index < pages; ++index) {
        const int source = mMapBackToOriginalPageNum[static_cast<size_t>(index)];
        if (source >= 0 && source < static_cast<int>(mOutputPageOfSourcePage.size()) &&
            mOutputPageOfSourcePage[static_cast<size_t>(source)] < 0)
            mOutputPageOfSourcePage[static_cast<size_t>(source)] = index;
    }
}

CFragment::Target CFragment::TargetOf(int sourcePage) const
{
    Target target;
    if (sourcePage < 0 || sourcePage >= static_cast<int>(mOutputPageOfSourcePage.size()))
        return target;
    const auto page = static_cast<size_t>(sourcePage);
    if (mOutputPageOfSourcePage[page] >= 0) {
        target.kind = Target::Kind::Local;
        target.fragNum = mFragNum;
        target.page = mOutputPageOfSourcePage[page];
        return target;
    }
    if (page >= mPlan.pagesIntoWhichFrag.size() || mPlan.pagesIntoWhichFrag[page] < 1 ||
        mPlan.pageInFrag[page] < 0)
        return target;
    target.kind = Target::Kind::Remote;
    target.fragNum = mPlan.pagesIntoWhichFrag[page];
    target.page = mPlan.pageInFrag[page];
    return target;
}

host::CosObj CFragment::OutputPage(int index) const { return host::acquirePage(mDoc, index).dict(); }

std::string CFragment::RelativeFileSpecification(int fragNum) const
{
    // The names were made unique before the first output was made, so they
    // are the names the files are written under.
    const host::ASPathName target = mPlan.PathName(fragNum - 1);
    const host::ASPathName self = mPlan.PathName(mFragNum - 1);
    return host::relativePath(self, target);
}

bool CFragment::UpdateNavigationalElements()
{
    if (mJob.DoCancel())
        return true;
    mJob.ProgMonSetTask("Updating UI", false);
    if (!mPlan.options.updateNavigationalElements)
        return true;
    try {
        if (host::pageCount(mDoc) == 0 || mPlan.numPages == 0)
            return true;
        IndexSourcePages();
        mJob.ProgMonSetTask("Copying info dictionary", true);
        const host::CosObj sourceInfo = host::documentInfoDict(mPlan.sourceDoc);
        if (!sourceInfo.isNull())
            USMUtils::CopyDictContentsIntoDict(sourceInfo, InfoDict());
    } catch (const host::HostError&) {
        // The information entries are a courtesy; the output stays usable.
    }
    CopyRootStuffFromSource();
    mJob.ProgMonSetTask("Fixing named dests", true);
    CopyDests();
    CopyNames();
    try {
        // The beads of the pages are rebuilt from nothing.
        const int pages = host::pageCount(mDoc);
        for (int index = 0; index < pages; ++index)
            host::cosDictRemove(OutputPage(index), "B");
        mJob.ProgMonSetTask("Fixing article threads", true);
        CopyArticleThreadsFromDictToDict(host::documentCatalog(mPlan.sourceDoc), host::documentCatalog(mDoc));
    } catch (const host::HostError&) {
        // The output keeps no thread; its links are still fixed.
    }
    return FixPageActions();
}

bool CFragment::FixPageActions()
{
    const int pages = host::pageCount(mDoc);
    mJob.ProgMonSetTask("Fixing links and actions", true);
    mJob.ProgMonSetDuration(pages, true);
    mJob.ProgMonSetCurrValue(0, true);
    mUnfixedPages = 0;
    for (int index = 0; index < pages; ++index) {
        mJob.ProgMonSetCurrValue(index + 1, true);
        if (mJob.DoCancel())
            return false;
        const int source = index < static_cast<int>(mMapBackToOriginalPageNum.size())
                               ? mMapBackToOriginalPageNum[static_cast<size_t>(index)]
                               : -1;
        mCurrentOrigPage = source;
        if (source < 0 || source >= mPlan.numPages)
            continue;
        try {
            const host::PDPage sourcePage = host::acquirePage(mPlan.sourceDoc, source);
            const host::PDPage outputPage = host::acquirePage(mDoc, index);
            const host::CosObj sourceAA = host::cosDictGet(sourcePage.dict(), "AA");
            const host::CosObj outputAA = host::cosDictGet(outputPage.dict(), "AA");
            if (BothDictionaries(sourceAA, outputAA))
                FixAdditionalActionsDict(sourceAA, outputAA);
            FixAnnotations(sourcePage, outputPage);
        } catch (const host::HostError&) {
            ++mUnfixedPages;
        }
    }
    // Told once per output; the pages after such a page are still fixed.
    if (mUnfixedPages > 0)
        mJob.Note("Problem: source doc and target have different number of annotations.");
    return true;
}

void CFragment::FixAnnotations(const host::PDPage& sourcePage, const host::PDPage& outputPage)
{
    const std::vector<host::CosObj> sources = CopiedAnnotations(sourcePage);
    const std::vector<host::CosObj> outputs = CopiedAnnotations(outputPage);
    // Annotations are paired by their order; a page where that cannot hold
    // is left as the host copied it, and the others are still fixed.
    if (sources.size() != outputs.size()) {
        ++mUnfixedPages;
        return;
    }
    for (size_t index = 0; index < sources.size(); ++index) {
        const host::CosObj& source = sources[index];
        const host::CosObj& output = outputs[index];
        if (!CarriesActions(source, output))
            continue;
        host::CosObj newAction;
        bool changed = false;
        FixAction(StoredAction(source), StoredAction(output), &newAction, &changed);
        if (changed) {
            host::cosDictPut(output, "A", newAction);
            host::cosDictRemove(output, "Dest");
        }
        const host::CosObj sourceAA = host::cosDictGet(source, "AA");
        const host::CosObj outputAA = host::cosDictGet(output, "AA");
        if (BothDictionaries(sourceAA, outputAA))
            FixAdditionalActionsDict(sourceAA, outputAA);
    }
}

void CFragment::CopyRootStuffFromSource()
{
    mJob.ProgMonSetTask("Copying root data", true);
    try {
        const host::CosObj sourceCatalog = host::documentCatalog(mPlan.sourceDoc);
        const host::CosObj catalog = host::documentCatalog(mDoc);
        if (!BothDictionaries(sourceCatalog, catalog))
            return;
        USMUtils::CopySubDictToDict("PageLayout", sourceCatalog, catalog);
        USMUtils::CopySubDictToDict("PageMode", sourceCatalog, catalog);
        if (mPlan.options.updateNavigationalElements) {
            CopyOpenAction();
            USMUtils::CopySubDictToDict("URI", sourceCatalog, catalog);
            USMUtils::CopySubDictToDict("ViewerPreferences", sourceCatalog, catalog);
        }
    } catch (const host::HostError&) {
    }
}

void CFragment::CopyOpenAction()
{
    try {
        const host::CosObj openAction = host::cosDictGet(host::documentCatalog(mPlan.sourceDoc), "OpenAction");
        if (openAction.isNull())
            return;
        const bool isAction = USMUtils::CosObjIsThisType(openAction, host::CosType::Dictionary);
        const host::CosObj destination = isAction ? host::cosDictGet(openAction, "D") : openAction;
        if (isAction && !USMUtils::CosNameEqualCharStr(host::cosDictGet(openAction, "S"), "GoTo")) {
            // Scripts, web addresses and the like open every output alike.
            host::cosDictPut(host::documentCatalog(mDoc), "OpenAction", host::cosCopyObject(openAction, mCosDoc));
            return;
        }
        // The open action aims at a page of the document being split: in
        // this output it aims at that page's copy, and an output that does
        // not hold the page gets no open action (never a copy of the source
        // page, nor a jump into another file on opening).
        const Target target = TargetOf(SplitDestinations::SourcePageOf(destination, mPlan.sourceDoc));
        if (target.kind != Target::Kind::Local)
            return;
        host::CosObj newDestination = destination;
        if (USMUtils::CosObjIsThisType(destination, host::CosType::Array))
            newDestination = SplitDestinations::Retargeted(destination, OutputPage(target.page), mCosDoc);
        else
            newDestination = host::cosCopyObject(destination, mCosDoc);
        host::CosObj copied = newDestination;
        if (isAction) {
            copied = host::cosNewDict(mCosDoc, false, 2);
            host::cosDictPut(copied, "S", host::cosNewName(mCosDoc, false, host::atomFromString("GoTo")));
            host::cosDictPut(copied, "D", newDestination);
        }
        host::cosDictPut(host::documentCatalog(mDoc), "OpenAction", copied);
    } catch (const host::HostError&) {
        // The output keeps no open action.
    }
}
