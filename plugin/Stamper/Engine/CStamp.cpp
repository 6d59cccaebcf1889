/*
 * Builds a stamp of the cabinet's kind and drives it through one document. ApplyStamp takes the
 * run's preview state and calls PrepareStamp, whose subclass makes the element writer before
 * PrepareCommon sets up the document wrapper, matrix, look, action and page range. It then inserts
 * the element on each chosen page between BeforeInsert and AfterInsert, calls AfterPages, and
 * drops everything prepared. ApplyBatchStamp inserts one page of a stamp already prepared.
 * Failures are kept in mError and, outside preview, go to the run's log, while mCanContinue tells
 * whether the stamp is still usable.
 */
#include "Stamper/Engine/CStamp.h"

#include <algorithm>
#include <cstring>

#include "Libraries/Pdf/Pdf/CPDFAction.h"
#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "Libraries/Pdf/Pdf/CPDFElement.h"
#include "Libraries/Pdf/Pdf/CPDFMatrix.h"
#include "Services/CPageRange.h"
#include "Stamper/Engine/CSLogFile.h"
#include "Stamper/Engine/PageResources.h"
#include "Stamper/Engine/StampRun.h"
#include "Stamper/Engine/StampUtils.h"
#include "host/actions.h"
#include "host/core.h"
#include "host/cos.h"
#include "host/outlines.h"
#include "host/text_breaks.h"
#include "host/view_documents.h"

using namespace StampParams;

std::unique_ptr<CStamp> CStamp::Make(host::ASCab* cab, bool own)
{
    if (!cab)
        return nullptr;
    // The cabinet's type key picks the subclass, and a missing key reads as 0.
    switch (cab->getInteger(kStampType, 0)) {
    case kTextStamp:
        return std::make_unique<CStampText>(cab, own);
    case kImageStamp:
        return std::make_unique<CStampImage>(cab, own);
    case kPdfStamp:
        return std::make_unique<CStampPDF>(cab, own);
    default:
        // An unknown kind makes no stamp, so an owned cabinet is deleted here, since nothing else
        // holds it.
        if (own)
            delete cab;
        return nullptr;
    }
}

CStamp::CStamp(host::ASCab* cab, bool own) : mCab(cab), mOwnsCab(own) {}

CStamp::CStamp(StampKind kind) : mCab(NewStampCabinet(kind).release()), mOwnsCab(true) {}

CStamp::~CStamp()
{
    host::releaseInDestructor([this] { DestroyPreparedStamp(); });
    if (mOwnsCab)
        delete mCab;
}

long CStamp::GetStampType() const
{
    return mCab->getInteger(kStampType, 0);
}

const char* CStamp::GetName() const
{
    return mCab->getString(kStampName, nullptr);
}

void CStamp::SetName(const char* name)
{
    mCab->putString(kStampName, name ? name : "");
}

StampRun& CStamp::Run()
{
    // A stamp given no run by SetRun makes its own from the preferences on first use and keeps it,
    // so later calls share its counters and notes.
    if (!mRun) {
        mOwnRun = std::make_unique<StampRun>(StampRun::FromPrefs());
        mRun = mOwnRun.get();
    }
    return *mRun;
}

void CStamp::Fail(std::string message)
{
    mError = std::move(message);
    // In preview the message is only kept, and GetError still answers it.
    if (!mPreview && Run().log)
        Run().log->Log(mError);
}

void CStamp::Note(const std::string& what)
{
    if (mPreview)
        return;
    // Notes are added only outside preview; a stamp without a name gives "Stamp """ followed by
    // `what`.
    Run().notes.push_back(std::string("Stamp \"") + (GetName() ? GetName() : "") + "\"" + what);
}

std::string CStamp::PageList(const std::vector<int>& pages)
{
    std::string list;
    // Each pass extends `last` while the next page is one more, so {1, 2, 3, 5, 7, 8} gives "1-3,
    // 5, 7-8".
    for (size_t i = 0; i < pages.size();) {
        size_t last = i;
        while (last + 1 < pages.size() && pages[last + 1] == pages[last] + 1)
            ++last;
        if (!list.empty())
            list += ", ";
        list += std::to_string(pages[i]);
        if (last > i)
            list += "-" + std::to_string(pages[last]);
        i = last + 1;
    }
    return list;
}

bool CStamp::ReadOptions()
{
    std::string problem;
    mOptions = StampOptions::FromCabinet(*mCab, &problem);
    // Any problem text makes the stamp unusable, and the prepared state is dropped so no earlier
    // preparation stays in use.
    mCanContinue = problem.empty();
    if (!mCanContinue) {
        DestroyPreparedStamp();
        // A name of any length is quoted by the whole characters of its
        // first hundred bytes.
        const std::string name = host::shortened(mOptions.name, 100, host::TextLength::Bytes, "...");
        Fail("The stamp \"" + name + "\" cannot be used: " + problem);
    }
    return mCanContinue;
}

bool CStamp::PageIsInPageRange(long page) const
{
    // A page outside 0..size-1, including any page before a preparation, answers false rather than
    // reading past the vector.
    return page >= 0 && page < static_cast<long>(mInRange.size()) && mInRange[static_cast<size_t>(page)];
}

void CStamp::DestroyPreparedStamp()
{
    mDoc.reset();
    mElement.reset();
    mMatrix.reset();
    mAction.reset();
    mIntervals.clear();
    mInRange.clear();
}

bool CStamp::PrepareStamp(const host::PDDoc& doc)
{
    return PrepareCommon(doc);
}

bool CStamp::BeforeInsert(const host::PDDoc&, long)
{
    return true;
}

bool CStamp::PrepareCommon(const host::PDDoc& doc)
{
    mCanContinue = true;
    bool result = true;
    // With no element from the subclass's preparation this answers false while mCanContinue stays
    // true.
    if (!mElement)
        return false;
    mElement->SetUndo(mUndo);
    // This default message is what gets logged when a host error is caught below.
    mError = "Cannot stamp this document";
    try {
        // With undo on, the document shown in a window is wrapped when there is one; otherwise the
        // bare document is wrapped.
        host::AVDoc* shown = mUndo ? host::docFromPDDoc(doc) : nullptr;
        mDoc = shown ? std::make_unique<CPDFDoc>(shown) : std::make_unique<CPDFDoc>(doc);
        mMatrix = std::make_unique<CPDFMatrix>();
        mElement->SetPDFMatrix(mMatrix.get());
        mElement->SetPDFDoc(mDoc.get());

        // The matrix turns the opposite way to the option, so 30 in the options gives -30.
        if (mOptions.rotation != 0)
            mMatrix->SetAngle(-mOptions.rotation);
        double opacity = mOptions.opacity;
        // In preview an opacity of 0 or less, or of 100 or more, is drawn at 99.99, and other
        // values are kept as given. The element takes a fraction, so 50 becomes 0.5.
        if (mPreview && (opacity <= 0 || opacity >= 100))
            opacity = 99.99;
        mElement->SetOpacity(opacity / 100.0);
        mMatrix->mIgnorePageRotation = Run().ignorePageRotation;
        mMatrix->SetPlace(mOptions.HorizontalPoints(), mOptions.VerticalPoints());
        mMatrix->SetJustify(mOptions.horizontalFrom, mOptions.verticalFrom);
        mElement->SetOrder(mOptions.overlay ? 0 : 1);
        // A negative colour means no border. Dash, colour and line width are set only for 0 or
        // more, with the colour split into its red, green and blue bytes scaled to 0..1.
        if (mOptions.color >= 0) {
            mElement->SetDash(mOptions.dashed);
            mElement->SetBorderColor(USUtils::GetRed(mOptions.color) / 255.0, USUtils::GetGreen(mOptions.color) / 255.0,
                                     USUtils::GetBlue(mOptions.color) / 255.0);
            mElement->SetLineWidth(mOptions.weight);
        }
        // An action that cannot be bound fails the result but leaves mCanContinue true, so the
        // stamp is still drawn.
        if (!PrepareAction(doc))
            result = false;
        // A page range that cannot be set makes the stamp unusable, and PreparePages has already
        // put its reason in mError for the log.
        if (!PreparePages(doc)) {
            if (!mPreview && Run().log)
                Run().log->Log(mError);
            result = false;
            mCanContinue = false;
        }
    } catch (const host::HostError&) {
        if (!mPreview && Run().log)
            Run().log->Log(mError);
        result = false;
        mCanContinue = false;
    }
    if (!mCanContinue)
        DestroyPreparedStamp();
    return result;
}

namespace {

// The kept action of a go-to within the document names its page by number
// (the kept document has no page of the stamped one); in the stamped
// document the destination names the page object, as a go-to in the same
// document must.
void PointGoToAtPage(const host::CosObj& action, const host::PDDoc& doc)
{
    if (host::cosType(action) != host::CosType::Dictionary)
        return;
    const host::CosObj kind = host::cosDictGet(action, "S");
    if (host::cosType(kind) != host::CosType::Name || std::strcmp(host::atomToString(host::cosNameValue(kind)), "GoTo") != 0)
        return;
    const host::CosObj dest = host::cosDictGet(action, "D");
    if (host::cosType(dest) != host::CosType::Array || host::cosArrayLength(dest) < 1)
        return;
    const host::CosObj page = host::cosArrayGet(dest, 0);
    if (host::cosType(page) != host::CosType::Integer)
        return;
    const int index = host::cosIntegerValue(page);
    if (index < 0 || index >= host::pageCount(doc))
        return;
    host::PDPage target = host::acquirePage(doc, index);
    host::cosArrayPut(dest, 0, target.dict());
    host::releasePage(target);
}

} // namespace

bool CStamp::PrepareAction(const host::PDDoc& doc)
{
    // With no kept action document there is no action, and that counts as success.
    if (mOptions.actionDocument.empty())
        return true;
    host::PDDoc kept;
    try {
        kept = host::openDocumentFromMemory(mOptions.actionDocument, "stamp action");
    } catch (const host::HostError&) {
        return true; // no usable kept document: no action, no message
    }
    bool bound = true;
    try {
        // Only the action of the kept document's first top-level bookmark is used. With no
        // bookmark or no valid action, nothing is bound and true is answered.
        const host::PDBookmark first = host::bookmarkFirstChild(host::outlineRoot(kept));
        if (host::bookmarkIsValid(first)) {
            const host::PDAction action = host::bookmarkAction(first);
            if (host::actionIsValid(action)) {
                // The action is copied into the stamped document before its page number is turned
                // into that document's page object.
                const host::CosObj copy = host::cosCopyObject(action.cosObj(), host::cosDocOf(doc));
                PointGoToAtPage(copy, doc);
                mAction = std::make_unique<CPDFAction>(doc);
                mAction->SetPDAction(host::actionFromCosObj(copy), doc);
                // An action that does not resolve is dropped, and the element gets none.
                if (mAction->ResolveAction()) {
                    mElement->SetPDFAction(mAction.get());
                } else {
                    bound = false;
                    mAction.reset();
                }
            }
        }
    } catch (const host::HostError&) {
        bound = false;
        mAction.reset();
    }
    // Once opened, the kept document is closed whether or not an action was bound.
    host::closeDocument(kept);
    if (!bound) {
        Fail("Cannot set the selected action");
    }
    return bound;
}

bool CStamp::PreparePages(const host::PDDoc& doc)
{
    // A preview may give its own page count; otherwise the document's count is used.
    const int pages = mPreviewTotalNumber > 0 ? static_cast<int>(mPreviewTotalNumber) : host::pageCount(doc);
    CPageRange range(pages);
    bool accepted = true;
    Run().counters.currentPageOn = false;
    if (mAcceptPageRange) {
        switch (mOptions.pagesMode) {
        case kPagesPreset:
            accepted = range.SetPageRange(static_cast<int>(mOptions.stampOn));
            // For the shown-page preset, the first interval's 1-based start becomes the 0-based
            // shown page in the run's counters, so a start at 4 gives 3.
            if (accepted && mOptions.stampOn == kShownPage && range.GetTotalIntervals() > 0) {
                Run().counters.currentPageOn = true;
                Run().counters.shownPage = range.GetInterval(0)->GetFrom() - 1;
            }
            break;
        case kPagesByText:
            accepted = range.SetPageRange(mOptions.pagesText.c_str());
            break;
        case kPagesEvery:
            // The options hold a first page and a step of at least 1.
            accepted = range.SetPageRangeEveryPage(static_cast<int>(mOptions.fromPage),
                                                   static_cast<int>(mOptions.everyPage));
            break;
        default:
            accepted = range.SetPageRange(static_cast<int>(CPageRange::kAllPages));
            break;
        }
    } else {
        // When page ranges are not accepted, every page is in range.
        accepted = range.SetPageRange(static_cast<int>(CPageRange::kAllPages));
    }
    if (!accepted) {
        mError = std::string("Cannot set the selected page range: ") + (range.GetError() ? range.GetError() : "");
        return false;
    }
    // An interval written high to low ("9-3") stands for the same pages as
    // written low to high, on every road.
    mInRange.assign(static_cast<size_t>(std::max(pages, 0)), 0);
    for (int i = 0; i < range.GetTotalIntervals(); ++i) {
        const CInterval* interval = range.GetInterval(i);
        // The ends of each interval are ordered and then clamped to 1..pages. On a 5-page document
        // "9-3" keeps 3-5, and "7-9" gives low 7 above high 5 and is skipped.
        const int low = std::max(1, std::min(interval->GetFrom(), interval->GetTo()));
        const int high = std::min(pages, std::max(interval->GetFrom(), interval->GetTo()));
        if (low > high)
            continue;
        mIntervals.emplace_back(low, high);
        // mInRange is 0-based, so pages low..high fill indices low-1 through high-1.
        std::fill(mInRange.begin() + (low - 1), mInRange.begin() + high, 1);
    }
    return true;
}

std::vector<std::pair<int, int>> CStamp::PagesToStamp() const
{
    std::vector<std::pair<int, int>> pages;
    const StampRun* run = mRun;
    // In preview only the previewed page is listed, and only if the range holds it. It is counted
    // as that page but drawn on page 0.
    if (run && run->IsPreview()) {
        if (PageIsInPageRange(run->preview.page - 1))
            pages.emplace_back(static_cast<int>(run->preview.page - 1), 0);
        return pages;
    }
    // Each page once, in the order the range names them.
    std::vector<char> done(mInRange.size(), 0);
    // Overlapping intervals such as 1-3 and 2-5 list 0-based pages 0..4 once each, and a page in
    // no interval is never listed.
    for (const auto& [low, high] : mIntervals)
        for (int page = low - 1; page < high; ++page)
            if (!done[static_cast<size_t>(page)]) {
                done[static_cast<size_t>(page)] = 1;
                pages.emplace_back(page, page);
            }
    return pages;
}

bool CStamp::ApplyStamp(const host::PDDoc& doc, bool undo)
{
    mUndo = undo;
    StampRun& run = Run();
    // A preview run sets the preview state here, over anything given through the setters.
    if (run.IsPreview()) {
        mPreview = true;
        mAcceptPageRange = run.preview.pageRange;
        mPreviewTotalNumber = run.preview.total;
    }
    bool result = PrepareStamp(doc);
    // Only an unusable stamp stops here; after a lesser failure the stamp is still drawn, and its
    // false is answered at the end.
    if (!mCanContinue)
        return false;
    mError = "Cannot stamp this document";
    const std::vector<std::pair<int, int>> pages = PagesToStamp();
    // Without a run-wide start, each stamp counts from its first interval's first page, 0-based.
    // With one, the first stamp that finds the start unset takes its lowest counted page.
    if (!mIntervals.empty()) {
        if (!run.runWideStart)
            run.counters.startOnPage = mIntervals.front().first - 1;
        else if (run.counters.startOnPage < 0 && !pages.empty())
            run.counters.startOnPage = std::min_element(pages.begin(), pages.end())->first;
    }
    bool stopped = false;
    try {
        for (const auto& [counted, drawn] : pages) {
            if (!BeforeInsert(doc, counted)) {
                stopped = true;
                break;
            }
            PageResources::MakeOwn(doc, drawn);
            if (!mElement->Insert(drawn)) {
                mError = std::string(GetName() ? GetName() : "") + " is referencing a page that has corrupted resources";
                stopped = true;
                break;
            }
            AfterInsert(counted);
            // Progress and cancel are checked only in a run with a job, after each stamped page,
            // and a cancel marks the whole run cancelled.
            if (run.job) {
                run.PageStamped(doc);
                if (run.CancelRequested()) {
                    mError = "Process was stoped by user";
                    run.cancelled = true;
                    stopped = true;
                    break;
                }
            }
        }
    } catch (const host::HostError&) {
        stopped = true;
    }
    // AfterPages runs even after a stop or a host error, so what the subclass kept for the pages
    // already done is still told.
    AfterPages();
    if (stopped) {
        result = false;
        mCanContinue = false;
        if (!mPreview && run.log)
            run.log->Log(mError);
    }
    // Every way out of the loop ends with the prepared state dropped, so a later ApplyStamp
    // prepares afresh.
    DestroyPreparedStamp();
    return result;
}

bool CStamp::ApplyBatchStamp(const host::PDDoc& doc, long page)
{
    // The stamp must be prepared first; with no element the page is not stamped, and this default
    // message is logged.
    mError = "Cannot stamp this document";
    try {
        if (BeforeInsert(doc, page)) {
            PageResources::MakeOwn(doc, static_cast<int>(page));
            if (mElement && mElement->Insert(page)) {
                AfterInsert(page);
                return true;
            }
            // This is reached when BeforeInsert accepted the page but the insert failed; a false
            // BeforeInsert keeps whatever error it set instead.
            mError = std::string(GetName() ? GetName() : "") + " is referencing a page that has corrupted resources";
        }
    } catch (const host::HostError&) {
    }
    // Every failure here, a host error included, is logged outside preview, and mCanContinue is
    // left as it was.
    if (!mPreview && Run().log)
        Run().log->Log(mError);
    return false;
}
