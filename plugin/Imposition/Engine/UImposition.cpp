// The run: reads the source's pages, makes one form XObject per source page
// in the new document, lays out every sheet side, draws its marks, and
// turns and reorders the sides of a double-sided run.
#include "UImposition.h"

#include <QtCore/QString>
#include <algorithm>
#include <utility>

#include "ImpositionMessages.h"
#include "host/core.h"
#include "host/cos.h"
#include "host/layers.h"
#include "host/page_readable.h"
#include "host/pde.h"

using namespace host;

namespace {

// Converts each edge from the host's fixed-point type to double, keeping SheetRect's order: left,
// top, right, bottom.
SheetRect FromFixed(const ASFixedRect& r)
{
    return {fixedToDouble(r.left), fixedToDouble(r.top), fixedToDouble(r.right), fixedToDouble(r.bottom)};
}

ASFixedRect ToFixed(const SheetRect& r)
{
    return {fixedFromDouble(r.left), fixedFromDouble(r.top), fixedFromDouble(r.right), fixedFromDouble(r.bottom)};
}

DoubleMatrix ToDouble(const PlacementMatrix& m) { return {m.a, m.b, m.c, m.d, m.h, m.v}; }

// Writes the form XObject's BBox as four reals in PDF rectangle order [left bottom right top].
// This puts the key into the stream's dictionary, in place of any BBox already there.
void PutBBox(const CosObj& form, const SheetRect& box)
{
    const CosDoc doc = cosDocOf(form);
    const CosObj array = cosNewArray(doc, false, 4);
    const double values[4] = {box.left, box.bottom, box.right, box.top};
    for (int i = 0; i < 4; ++i)
        cosArrayPut(array, i, cosNewReal(doc, false, values[i]));
    cosDictPut(cosStreamAttributes(form), "BBox", array);
}

// The rectangle `r` (page space) through the diagonal matrix `m`.
SheetRect Through(const DoubleMatrix& m, const SheetRect& r)
{
    // Only two opposite corners are mapped, then min and max are taken, so the result stays
    // normalized when m mirrors. For example, an x-scale of -1 maps left 10 and right 20 to -10
    // and -20, giving left -20 and right -10.
    double x1, y1, x2, y2;
    doubleMatrixTransform(m, r.left, r.bottom, x1, y1);
    doubleMatrixTransform(m, r.right, r.top, x2, y2);
    return {std::min(x1, x2), std::max(y1, y2), std::max(x1, x2), std::min(y1, y2)};
}

// Whether `inner` lies within `outer`, give or take a hundredth of a point.
bool Within(const SheetRect& inner, const SheetRect& outer)
{
    // Absorbs rounding from fixed-point conversion: an inner right of 612.004 still lies within an
    // outer right of 612.
    constexpr double kTolerance = 0.01;
    return inner.left >= outer.left - kTolerance && inner.bottom >= outer.bottom - kTolerance
           && inner.right <= outer.right + kTolerance && inner.top <= outer.top + kTolerance;
}

// A reason said of one page ("its content ...") said of several.
std::string OfSeveral(const std::string& reason)
{
    // "its content is too large" becomes "their content is too large". A reason not starting with
    // "its " comes back unchanged.
    return reason.rfind("its ", 0) == 0 ? "their " + reason.substr(4) : reason;
}

// Page numbers counted from 1, "1, 2, 5".
std::string PageList(const std::vector<int>& indexes)
{
    std::string list;
    for (const int index : indexes)
        list += (list.empty() ? "" : ", ") + std::to_string(index + 1);
    return list;
}

} // namespace

UImposition::UImposition() = default;

UImposition::~UImposition()
{
    // An output not taken by TakeOutput is closed with the engine.
    if (!mOutDoc.isNull())
        releaseInDestructor([this] { closeDocument(mOutDoc); });
}

PDDoc UImposition::TakeOutput() { return std::exchange(mOutDoc, PDDoc{}); }

int UImposition::Refuse(const std::string& why)
{
    mError = why;
    return kImpFailed;
}

int UImposition::PrepareRun(const PDDoc& source)
{
    // Clearing first means a reason from an earlier call never survives into this one.
    mError.clear();
    if (!SettingsError().empty())
        return Refuse(SettingsError());
    mSourcePages = pageCount(source);
    if (mSourcePages == 0)
        return Refuse(kImpNoPages);
    // Refuses a source whose permissions lack the Edit bit before any page is acquired.
    if ((documentPermissions(source) & permissions::Edit) == 0)
        return Refuse(kImpNotPermitted);
    // The first page's boxes place every page.
    SheetRect media, crop, bleed, trim;
    try {
        PDPage first = acquirePage(source, 0);
        media = FromFixed(pageBox(first, PageBox::Media));
        crop = FromFixed(pageBox(first, PageBox::Crop));
        bleed = FromFixed(pageBox(first, PageBox::Bleed));
        trim = FromFixed(pageBox(first, PageBox::Trim));
        releasePage(first);
    } catch (const HostError&) {
        return Refuse(kImpFirstPageUnreadable);
    }
    // As the sheets will be: with the blank pages the layout needs.
    return Prepare(media, crop, bleed, trim, mSourcePages + BlankPagesNeeded(mSourcePages)) ? kImpDone : kImpFailed;
}

int UImposition::Create(const PDDoc& source, run::Job& job)
{
    // A second Create on the same engine closes the earlier untaken output. It also empties
    // mForms, whose form objects belong to that document.
    if (!mOutDoc.isNull())
        closeDocument(std::exchange(mOutDoc, PDDoc{}));
    mForms.clear();
    if (PrepareRun(source) != kImpDone)
        return kImpFailed;
    // The question is asked only while mAddMissingPages is off. A yes turns it on, so a later
    // Create on this engine goes ahead without asking. A no returns before any document exists.
    const int blanks = BlankPagesNeeded(mSourcePages);
    if (blanks > 0 && !mAddMissingPages) {
        if (!job.Ask(QString::asprintf(kImpBlankPagesQuestion, blanks).toStdString(), false))
            return kImpDeclined;
        mAddMissingPages = true;
    }

    // mRotations spans mPageCount, the padded count, so cells of added blank pages read rotation
    // 0. The other vectors span only the source's pages.
    mRotations.assign(mPageCount, 0);
    mRescale.assign(mSourcePages, PlacementMatrix{});
    mRescaled.assign(mSourcePages, false);
    mUnreadable.assign(mSourcePages, std::string());
    mClipped.assign(mSourcePages, false);
    mLargerThanCell.assign(mSourcePages, false);
    // Every page is read before a sheet is made, one at a time, so that a
    // stop is heard at each: nothing is made then.
    job.Begin(mSourcePages, "Reading the pages");
    for (int i = 0; i < mSourcePages; ++i) {
        if (job.CancelRequested()) {
            job.End();
            return kImpCancelled;
        }
        job.Reach(i + 1);
        // This page is checked on its own against mMostPageContentBytes. A page given a reason is
        // skipped below without being acquired.
        for (const UnreadablePage& page : unreadablePageReasons(source, {i}, mMostPageContentBytes))
            mUnreadable[i] = page.reason;
        if (!mUnreadable[i].empty())
            continue;
        try {
            PDPage page = acquirePage(source, i);
            mRotations[i] = pageRotation(page);
            // With scaling on, each page gets its own fit-to-trim matrix. With it off, a page is
            // only flagged when its imposed box reaches beyond mPageBox, which comes from the
            // first page.
            if (mScaleLargePages)
                PrepareRescale(i, FromFixed(pageBox(page, PageBox::Trim)));
            else
                mLargerThanCell[i] = !Within(ImposedBox(FromFixed(pageBox(page, PageBox::Media)),
                                                        FromFixed(pageBox(page, PageBox::Crop)),
                                                        FromFixed(pageBox(page, PageBox::Bleed)),
                                                        FromFixed(pageBox(page, PageBox::Trim))),
                                             mPageBox);
            releasePage(page);
        } catch (const HostError& error) {
            // A page that cannot be opened is left out with the host's message, and the loop goes
            // on to the next page.
            mUnreadable[i] = error.what();
        }
    }
    job.End();
    // Refuses only when every page has a reason: a single readable page is enough for the run to
    // go on.
    if (std::none_of(mUnreadable.begin(), mUnreadable.end(), [](const std::string& why) { return why.empty(); }))
        return Refuse(NoPageReadable());
    // Told once the run is sure to go on: a refused run says only why.
    NoteMarksOffTheSheet(job);

    mOutDoc = createDocument();
    // The marks are prepared against the new document's Cos document, so this has to follow
    // createDocument.
    mPrintMarks->Clear();
    mPrintMarks->PrepareDrawing(cosDocOf(mOutDoc));
    const int result = ImposeSheets(source, job);
    NoteUnreadablePages(job);
    if (const std::string note = layersNotKeptNote(source); !note.empty())
        job.Note(note);
    NoteClippedPages(job);
    // A 4-up booklet not in sheetwise order skips these steps. Otherwise, for a double-sided run,
    // backs are turned and sides reordered. These steps also run on the partial sheets of a
    // stopped run.
    const bool postSteps = mImposType != kImp4UpBooklet || mPageOrder == kOrderSheetwise;
    if (mDoubleSided && postSteps) {
        if (mFlipBacks)
            FlipBacksSheets();
        if (mDoubleSideOrder == kSidesFrontsThenBacks)
            ReorderFrontsThenBacks();
        else if (mDoubleSideOrder == kSidesFrontsThenBacksReversed)
            ReorderFrontsThenBacksReversed();
    }
    return result;
}

int UImposition::ImposeSheets(const PDDoc& source, run::Job& job)
{
    // Each sheet is made, filled and released in turn. The stop request is checked only after a
    // sheet is finished, so a stopped run keeps every finished sheet and no half sheet.
    job.Begin(mSheetCount);
    mPlacedCount = 0;
    int result = kImpDone;
    const CosDoc outCos = cosDocOf(mOutDoc);
    for (int s = 0; s < mSheetCount; ++s) {
        PDPage sheet = createPage(mOutDoc, AfterLastPage, ToFixed(mSheetRect));
        PDEContent content = pdePageAcquireContent(sheet);
        // LayOutSheet advances the run's counters and records this sheet's marks, so sheets are
        // laid out strictly in the order s = 0, 1, 2, and so on.
        const std::vector<Cell> cells = LayOutSheet(s, mRotations);
        for (const Cell& cell : cells) {
            if (cell.page >= mSourcePages || !mUnreadable[cell.page].empty())
                continue; // a blank page added for the layout, or one left out
            CosObj form;
            try {
                // The form is made once per source page and reused for every cell showing it. A
                // failure here marks the page unreadable, so its later cells skip it and
                // NoteUnreadablePages names it.
                form = FormOfPage(source, cell.page);
            } catch (const HostError& error) {
                mUnreadable[cell.page] = error.what();
                continue;
            }
            const DoubleMatrix placement = ToDouble(cell.matrix);
            // Flags the page when its page box, carried to sheet space by the cell's placement,
            // leaves the sheet rectangle by more than Within's tolerance.
            if (!Within(Through(placement, mPageBox), mSheetRect))
                mClipped[cell.page] = true;
            // A rescaled page combines its fit-to-trim matrix with the cell's placement. Every
            // other page uses the placement alone.
            const DoubleMatrix matrix = mRescaled[cell.page]
                ? doubleMatrixConcat(placement, ToDouble(mRescale[cell.page]))
                : placement;
            PDEForm element = pdeFormCreateFromCosObj(form, toFixed(matrix));
            const SheetRect& a = cell.allowance;
            // The bleed divided by the scaling gives it in page points: 9 pt of bleed at a scaling
            // of 0.5 is 18 page points.
            const double maxH = mBleed / mHorScaling;
            const double maxV = mBleed / mVertScaling;
            // The form's BBox already shows the full bleed on every side. A cell that allows less
            // on any side gets a clip, and a side with allowance 0 is cut exactly at the page box.
            if (a.left < maxH || a.right < maxH || a.top < maxV || a.bottom < maxV) {
                // The clip is the page box widened by each side's allowance, carried into sheet
                // space by the placement.
                const SheetRect visible = Through(placement, {mPageBox.left - a.left, mPageBox.top + a.top,
                                                              mPageBox.right + a.right, mPageBox.bottom - a.bottom});
                PDEPath path = pdePathCreate();
                pdePathAddSegment(path, pdesegment::Rect, fixedFromDouble(visible.left), fixedFromDouble(visible.bottom),
                                  fixedFromDouble(visible.right - visible.left),
                                  fixedFromDouble(visible.top - visible.bottom), 0, 0);
                pdePathSetPaintOp(path, 0);
                PDEClip clip = pdeClipCreate();
                pdeClipAddElem(clip, 0, path);
                pdeElementSetClip(element, clip);
                pdeRelease(clip);
                pdeRelease(path);
            }
            pdeContentAddElem(content, -1, element);
            pdeRelease(element);
        }
        mPrintMarks->DrawMarks(content);
        pdePageSetContent(sheet, content);
        pdePageReleaseContent(sheet, content);
        // The sheet's trim box is set only when the marks report one, starting from mMediaBox.
        SheetRect trim = mMediaBox;
        if (mPrintMarks->GetTrimBox(trim))
            setPageBox(sheet, PageBox::Trim, fixedRectNormalize(ToFixed(trim)));
        // Marks are recorded per sheet, so they are cleared before the next LayOutSheet records
        // its own.
        mPrintMarks->Clear();
        releasePage(sheet);
        job.Reach(s + 1);
        if (job.CancelRequested()) {
            result = kImpCancelled;
            break;
        }
    }
    job.End();
    return result;
}

// Scales the page uniformly to fit its trim box inside the first page's trim box, then shifts its
// lower-left corner onto mTrimBox's. For example, a 1224 by 1584 trim box fitted into a 612 by 792
// one gives s = min(0.5, 0.5) = 0.5. A page with the same trim box, or with a zero, negative or
// NaN width or height, gets no rescale, since !(x > 0) is true for NaN.
void UImposition::PrepareRescale(int p, const SheetRect& t)
{
    const double tw = t.right - t.left;
    const double th = t.top - t.bottom;
    if (t == mTrimBox || !(tw > 0) || !(th > 0))
        return;
    const double s = std::min((mTrimBox.right - mTrimBox.left) / tw, (mTrimBox.top - mTrimBox.bottom) / th);
    mRescale[p] = {s, 0, 0, s, -t.left * s + mTrimBox.left, -t.bottom * s + mTrimBox.bottom};
    mRescaled[p] = true;
}

void UImposition::NoteMarksOffTheSheet(run::Job& job) const
{
    // Crop marks run 36 pt beyond the pages; registration marks and
    // descriptions stay within that.
    constexpr double kMarksReach = 36;
    // The note is skipped when no marks are drawn, or when the narrowest margin covers the 36 pt
    // reach. The 1/64 slack accepts a margin of 35.99.
    if (!mAddCropMarks && !mAddRegMarks && !mAddDescription)
        return;
    const double room = std::min({mMarginLeft, mMarginTop, mMarginRight, mMarginBottom});
    if (room >= kMarksReach - 1.0 / 64)
        return;
    // A negative narrowest margin is reported as 0.00.
    job.Note(QString("The printer's marks reach 36 pt beyond the pages, but the sheet leaves only %1 pt on a side: "
                     "the marks there fall off the sheet. Give margins of 36 pt or more, or a larger sheet.")
                 .arg(std::max(room, 0.0), 0, 'f', 2)
                 .toStdString());
}

void UImposition::NoteUnreadablePages(run::Job& job) const
{
    std::vector<int> left;
    for (int p = 0; p < mSourcePages; ++p)
        if (!mUnreadable[p].empty())
            left.push_back(p);
    if (left.empty())
        return;
    const std::string list = PageList(left);
    const std::string why = left.size() == 1 ? " (" + mUnreadable[left.front()] + ")" : "";
    job.Note(left.size() == 1 ? "Page " + list + " could not be read" + why + " and was left out."
                              : "Pages " + list + " could not be read and were left out.");
}

std::string UImposition::NoPageReadable() const
{
    // Why the pages could not be read; pages in a row that share a reason
    // share its line ("pages 1-3: ...").
    std::string said;
    // Called only when every page has a reason. Runs of equal reasons collapse into one entry:
    // reasons A, A, B read "pages 1-2: A with its rewritten by OfSeveral; page 3: B".
    for (int first = 0; first < mSourcePages;) {
        int last = first;
        while (last + 1 < mSourcePages && mUnreadable[last + 1] == mUnreadable[first])
            ++last;
        said += (said.empty() ? "" : "; ")
                + (first == last ? "page " + std::to_string(first + 1)
                                 : "pages " + std::to_string(first + 1) + "-" + std::to_string(last + 1))
                + ": " + (first == last ? mUnreadable[first] : OfSeveral(mUnreadable[first]));
        first = last + 1;
    }
    return "No page of the document could be read, so nothing was made (" + said + ").";
}

void UImposition::NoteClippedPages(run::Job& job) const
{
    std::vector<int> clipped, larger;
    // A clipped page was placed, so it is listed as it stands. A larger page is listed only if
    // FormOfPage made its form, which a stopped run or a left-out page never reached.
    for (int p = 0; p < mSourcePages; ++p) {
        if (mClipped[p])
            clipped.push_back(p);
        // Only the pages placed (not left out, not cut from a stopped run).
        if (mLargerThanCell[p] && mForms.count(p))
            larger.push_back(p);
    }
    if (!clipped.empty()) {
        const bool one = clipped.size() == 1;
        std::string note = (one ? "Page " : "Pages ") + PageList(clipped) + (one ? " reaches" : " reach")
                           + " beyond the edge of the sheet, which cuts " + (one ? "it" : "them") + " off there.";
        if (std::min({mMarginLeft, mMarginTop, mMarginRight, mMarginBottom}) < 0)
            note += " A negative margin places the pages beyond the sheet: give margins of 0 or more to show them "
                    "whole.";
        job.Note(note);
    }
    if (!larger.empty()) {
        const bool one = larger.size() == 1;
        job.Note((one ? "Page " : "Pages ") + PageList(larger) + (one ? " is" : " are")
                 + " larger than the first page, whose size every cell has, which cuts " + (one ? "it" : "them")
                 + " off at the cell's edge. Turn on \"Scale large pages\" (kScaleLargePages) to fit "
                 + (one ? "it" : "them") + " into the cell.");
    }
}

// Forms are cached in mForms, so a page shown in several cells is converted once into the output
// document.
CosObj UImposition::FormOfPage(const PDDoc& source, int p)
{
    if (auto found = mForms.find(p); found != mForms.end())
        return found->second;
    PDPage page = acquirePage(source, p);
    const CosObj form = pdePageToFormXObject(page, cosDocOf(mOutDoc));
    // The form shows the imposed box and as much bleed as any cell allows;
    // cells that allow less clip it.
    const double maxH = mBleed / mHorScaling;
    const double maxV = mBleed / mVertScaling;
    // A rescaled page uses its own trim box and divides the bleed by s as well, because the
    // rescale shrinks it: maxH 9 at s 0.5 widens the box by 18 page points on each side.
    if (mRescaled[p]) {
        const double s = mRescale[p].a;
        const SheetRect t = FromFixed(pageBox(page, PageBox::Trim));
        PutBBox(form, {t.left - maxH / s, t.top + maxV / s, t.right + maxH / s, t.bottom - maxV / s});
    } else {
        PutBBox(form, {mPageBox.left - maxH, mPageBox.top + maxV, mPageBox.right + maxH, mPageBox.bottom - maxV});
    }
    releasePage(page);
    mForms.emplace(p, form);
    return form;
}

// Turns each odd-indexed output page, that is sides 2, 4, 6 and so on counted from 1, by 180
// degrees.
void UImposition::FlipBacksSheets()
{
    const int n = pageCount(mOutDoc);
    for (int i = 1; i < n; i += 2) {
        PDPage page = acquirePage(mOutDoc, i);
        setPageRotation(page, 180);
        releasePage(page);
    }
}

void UImposition::ReorderFrontsThenBacks()
{
    const int n = pageCount(mOutDoc);
    // Loops (n+1)/2 − 1 times, once for each front after the first: twice for n = 6 and twice for
    // n = 5.
    for (int i = 0; i < (n + 1) / 2 - 1; ++i)
        movePage(mOutDoc, i, 2 + 2 * i);
}

void UImposition::ReorderFrontsThenBacksReversed()
{
    const int n = pageCount(mOutDoc);
    // Loops i from 1 to (n+1)/2 − 1, passing n − i and i each time. For n = 6 the pairs are (5, 1)
    // and then (4, 2).
    for (int i = 1; i < (n + 1) / 2; ++i)
        movePage(mOutDoc, n - i, i);
}
