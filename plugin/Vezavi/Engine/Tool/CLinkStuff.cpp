/*
 * The link tool's half of CLinkStuff, with the same text and destination helpers as the shared
 * half. CopyAnnots fills the clipboard held in CAnnotSelectionServer::smClipboard with records of
 * each copyable selected link (its box centre and the host's copy data); PasteAnnots later reads
 * those records back onto a page and makes the pasted links the window's new selection, so a paste
 * has something to place only after a copy. AlignSelectedAnnots first turns the on-screen mode
 * into a page-space mode through ChangeAlignTypeToMatchPageRotation, then makes one pass to find
 * the reference edge or the mean centre and a second to move every link. ChangeZoomInThisActionCos
 * reads destination numbers through GetFixedOrIntegerValueIntoFixed.
 */
#include "Vezavi/Engine/Tool/CLinkStuff.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "Vezavi/Engine/Tool/CAnnotSelectionServer.h"
#include "Vezavi/Engine/Shared/LinkUtilities.h"
#include "Vezavi/Engine/Tool/UAnnotToolUtils.h"
#include "host/annotations.h"
#include "host/view_documents.h"
#include "host/view_page_view.h"

namespace {

// Half the sum of two edges, rounded toward zero, in 16.16.
host::ASFixed Middle(host::ASFixed a, host::ASFixed b)
{
    // Widening to 64 bits keeps the sum of two large edges from wrapping before it is halved.
    return static_cast<host::ASFixed>((static_cast<int64_t>(a) + b) / 2);
}

host::ASFixed HalfSum(host::ASFixed a, host::ASFixed b)
{
    // Dividing by 0x20000, which is 2.0 in 16.16, halves the sum: edges at 100 and 200 points give
    // 150.
    return host::fixedDiv(static_cast<host::ASFixed>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)), 0x20000);
}

std::string Lower(std::string text)
{
    // Byte-wise lowering keeps the length, so positions in the lowered text also fit the original.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

void CLinkStuff::CopyAnnots(void* data)
{
    // The clipboard is made on the first copy and emptied on every call, so an empty or null
    // selection still clears an earlier copy.
    if (!CAnnotSelectionServer::smClipboard)
        CAnnotSelectionServer::smClipboard = new CBridgeArray;
    CAnnotSelectionServer::ClearClipboard();
    auto* selection = static_cast<CAnnotSelection*>(data);
    if (!selection || selection->GetNofAnnots() == 0)
        return;
    for (long i = 0; i < selection->GetNofAnnots(); ++i) {
        const CPDFAnnot* annot = selection->GetAnnotAt(i);
        if (!annot)
            continue;
        try {
            const host::PDAnnot handle = *annot;
            // Links the host will not copy are skipped and the rest are still copied.
            if (!host::annotCanCopy(handle))
                continue;
            const host::ASFixedRect box = annot->GetBBox();
            auto record = std::make_unique<AnnotClipRec>();
            // The centre of the bounding box is kept so that a paste can place the copy where the
            // original sat.
            record->center = {Middle(box.left, box.right), Middle(box.top, box.bottom)};
            record->copyData = host::copyAnnot(handle);
            // `release` hands the record to the clipboard; this function does not free it
            // afterwards.
            AnnotClipRec* item = record.release();
            CAnnotSelectionServer::smClipboard->AddItem(&item);
        } catch (const host::HostError&) {
            // That link is left out; the others are copied.
        }
    }
}

bool CLinkStuff::PasteAnnots(const host::PDDoc& doc, long pageNumber)
{
    // A closed document or a page outside 0..count-1 returns false before the window's selection
    // is touched.
    if (!host::isDocumentOpen(doc) || pageNumber < 0 || pageNumber >= host::pageCount(doc))
        return false;
    AVBaseDocument* window = host::docFromPDDoc(doc);
    // A fresh selection on the target page is started before the clipboard is read, so even an
    // empty clipboard replaces the selection and returns true.
    CAnnotSelection* selection = window ? UAnnotToolUtils::StartNewSelection(window, pageNumber) : nullptr;
    try {
        if (CAnnotSelectionServer::ClipboardCount() == 0)
            return true;
        host::PDPage page = host::acquirePage(doc, static_cast<int>(pageNumber));
        // Pasted links are highlighted only when the target page is the one the view is showing.
        const bool shown = window && window->pageView()->pageNumber() == pageNumber;
        const long count = CAnnotSelectionServer::ClipboardCount();
        for (long i = 0; i < count; ++i) {
            AnnotClipRec* record = nullptr;
            if (!CAnnotSelectionServer::smClipboard->FetchItemAt(static_cast<int32_t>(i), &record) || !record)
                continue;
            // An item the host will not paste at its centre is skipped; the others still go in.
            if (!host::annotCanPaste(page, record->copyData, record->center))
                continue;
            const host::PDAnnot pasted = host::pasteAnnot(page, record->copyData, record->center);
            if (!selection)
                continue;
            auto wrapper = std::make_unique<CPDFAnnot>(pasted);
            // The wrapper is released only when the selection accepts it; otherwise it is deleted
            // at the end of the iteration and the pasted link stays on the page, unselected.
            if (selection->AddAnnot(wrapper.get(), 1)) {
                CPDFAnnot* kept = wrapper.release();
                if (shown)
                    CAnnotSelectionServer::HilightSelection(window, kept);
            }
        }
        host::releasePage(page);
        return true;
    } catch (const host::HostError&) {
        return false;
    }
}

long CLinkStuff::ChangeAlignTypeToMatchPageRotation(long mode, short rotation)
{
    // Each table gives, for an on-screen mode 0..5, the page-space mode with that effect: Left
    // becomes Bottom (4) at 90, Right (1) at 180 and Top (3) at 270 degrees.
    static constexpr long kTurned90[] = {4, 3, 5, 0, 1, 2};
    static constexpr long kTurned180[] = {1, 0, 2, 4, 3, 5};
    static constexpr long kTurned270[] = {3, 4, 5, 1, 0, 2};
    // A mode outside 0..5, or a rotation other than 90, 180 or 270 (0 included), comes back
    // unchanged.
    if (mode < 0 || mode > 5)
        return mode;
    switch (rotation) {
    case 90: return kTurned90[mode];
    case 180: return kTurned180[mode];
    case 270: return kTurned270[mode];
    default: return mode;
    }
}

void CLinkStuff::AlignSelectedAnnots(long mode)
{
    AVBaseDocument* doc = host::activeDoc();
    if (!doc)
        return;
    host::AVPageView* view = doc->pageView();
    CAnnotSelection* selection = UAnnotToolUtils::GetSelection(doc);
    if (!selection)
        return;
    const long n = selection->GetNofAnnots();
    // With fewer than two selected links there is nothing to line up against.
    if (n < 2)
        return;
    const host::PDPage shown = host::acquirePage(doc->pdDoc(), view->pageNumber());
    // The rotation of the page shown in the view is applied to the mode for every selected link.
    mode = ChangeAlignTypeToMatchPageRotation(mode, static_cast<short>(host::pageRotation(shown)));

    // Minimum-seeking modes start from FixedMax and maximum-seeking ones from FixedMin, so the
    // first link always sets the reference; the centre modes use `sum` instead.
    host::ASFixed reference = 0;
    double sum = 0.0;
    if (mode == kAlignLeft || mode == kAlignBottom)
        reference = host::FixedMax;
    else if (mode == kAlignRight || mode == kAlignTop)
        reference = host::FixedMin;

    for (long i = 0; i < n; ++i) {
        const CPDFAnnot* annot = selection->GetAnnotAt(i);
        if (!annot)
            continue;
        const host::ASFixedRect r = annot->GetBBox();
        switch (mode) {
        case kAlignLeft: reference = std::min(reference, r.left); break;
        case kAlignRight: reference = std::max(reference, r.right); break;
        case kAlignTop: reference = std::max(reference, r.top); break;
        case kAlignBottom: reference = std::min(reference, r.bottom); break;
        case kAlignCenterHorizontal:
            // Centres are summed in single precision, then added as doubles.
            sum += static_cast<double>(static_cast<float>(host::fixedToDouble(HalfSum(r.left, r.right))));
            break;
        case kAlignCenterVertical:
            sum += static_cast<double>(static_cast<float>(host::fixedToDouble(HalfSum(r.top, r.bottom))));
            break;
        default: break;
        }
    }
    // The mean centre: links centred at 100 and 200 points give 150.
    const host::ASFixed mean = host::fixedFromDouble(sum / static_cast<double>(n));

    // Second pass: both edges on the moved axis shift by the same amount, so each link keeps its
    // width and height; aligning left to 72 moves a link spanning 100..180 to 72..152.
    for (long i = 0; i < n; ++i) {
        CPDFAnnot* annot = selection->GetAnnotAt(i);
        if (!annot)
            continue;
        host::ASFixedRect r = annot->GetBBox();
        switch (mode) {
        case kAlignLeft:
            r.right += reference - r.left;
            r.left = reference;
            break;
        case kAlignRight:
            r.left += reference - r.right;
            r.right = reference;
            break;
        case kAlignTop:
            r.bottom += reference - r.top;
            r.top = reference;
            break;
        case kAlignBottom:
            r.top += reference - r.bottom;
            r.bottom = reference;
            break;
        case kAlignCenterHorizontal: {
            // A link centred at 200 with a mean of 150 shifts by -50; one centred at 100 shifts by
            // +50.
            const host::ASFixed shift = mean - HalfSum(r.left, r.right);
            r.left += shift;
            r.right += shift;
            break;
        }
        case kAlignCenterVertical: {
            const host::ASFixed shift = mean - HalfSum(r.top, r.bottom);
            r.top += shift;
            r.bottom += shift;
            break;
        }
        default: break;
        }
        // The moved rectangle is written back to the link here, once per link.
        annot->SetBBox(r);
    }
}

bool CLinkStuff::ReplaceStringInString(CString source, CString find, CString replace, unsigned short matchCase,
                                       unsigned short complete, CString& result)
{
    std::string src(static_cast<const char*>(source));
    std::string pattern(static_cast<const char*>(find));
    // An empty find text or source returns false and leaves `result` untouched.
    if (pattern.empty() || src.empty())
        return false;
    // Matching is done on `work`, but output pieces come from `src`, so text outside the matches
    // keeps its original case.
    std::string work = src;
    if (!matchCase) {
        work = Lower(work);
        pattern = Lower(pattern);
    }
    // With `complete`, only an exact match of the whole text, after lowering when case is ignored,
    // gives `replace` as the result.
    if (complete) {
        if (work != pattern)
            return false;
        result = replace;
        return true;
    }
    std::string out;
    bool replaced = false;
    size_t from = 0;
    // Searching resumes after each match, so matches do not overlap: "aaa", find "aa", replace "X"
    // gives "Xa".
    for (size_t at = work.find(pattern); at != std::string::npos; at = work.find(pattern, from)) {
        out += src.substr(from, at - from);
        out += static_cast<const char*>(replace);
        from = at + pattern.size();
        replaced = true;
    }
    // The tail after the last match is appended; with no match `result` still receives the
    // unchanged source while false is returned.
    out += src.substr(from);
    result = out.c_str();
    return replaced;
}

bool CLinkStuff::WebLinkIsRelative(CString url) { return ULUtils::URLPathIsRelative(url); }

bool CLinkStuff::AppendURLToURLAction(const host::PDDoc&, CPDFAction* action, const char* base)
{
    // A null action or an empty or null base changes nothing.
    if (!action || !base || !*base)
        return false;
    const host::ASAtom subtype = action->GetSubtype();
    // Only URI and SubmitForm actions carry a web address to extend.
    if (subtype != host::atomFromString("URI") && subtype != host::atomFromString("SubmitForm"))
        return false;
    action->LoadFromAction();
    const CString destination = action->GetDestination();
    if (!WebLinkIsRelative(destination))
        return false;
    std::string address(base);
    const std::string relative(static_cast<const char*>(destination));
    // A slash is added only when neither side has one at the join: base "docs" and "page.html"
    // give "docs/page.html".
    if (!(relative.starts_with("/") || address.ends_with("/")))
        address += "/";
    address += relative;
    return action->SetDestination(CString(address.c_str()));
}

bool CLinkStuff::GetFixedOrIntegerValueIntoFixed(const host::CosObj& value, long* out)
{
    if (!out)
        return false;
    // Any other object type leaves `*out` as it was and returns false.
    switch (host::cosType(value)) {
    case host::CosType::Fixed: *out = host::cosFixedValue(value); return true;
    // An integer n becomes n × 65536: 3 gives 196608.
    case host::CosType::Integer: *out = host::fixedFromInt(host::cosIntegerValue(value)); return true;
    default: return false;
    }
}

bool CLinkStuff::ChangeZoomInThisActionCos(CPDFAction* action, host::ASFixedRect rect, long zoom,
                                           const host::ASCab* settings)
{
    if (!action || !settings || !action->IsPDActionValid())
        return false;
    const int32_t from = settings->getInteger("kPILMagnifFrom", 0);
    const int32_t to = settings->getInteger("kPILMagnifTo", 0);
    // A target code outside 1..5, including the default 0, returns before the action is read.
    if (to < 1 || to > 5)
        return false;
    // These are written when the old destination has no such value; `read` overwrites one only
    // when the entry is a number.
    long left = rect.left, top = rect.top, z = zoom;
    try {
        const host::CosObj object = *action;
        const bool isDict = host::cosType(object) == host::CosType::Dictionary;
        const host::CosObj dest = isDict ? host::cosDictGet(object, "D") : object;
        // A bare destination array as the action cannot be handed back to
        // the link that holds it: it is left alone.
        if (!isDict || host::cosType(dest) != host::CosType::Array)
            return false;
        // Index 0 of an explicit destination is the page and index 1 the view name, followed by
        // the view's numbers.
        const host::CosObj fit = host::cosArrayGet(dest, 1);
        if (host::cosType(fit) != host::CosType::Name)
            return false;
        const std::string view = host::atomToString(host::cosNameValue(fit));
        auto read = [&](int index, long& into) { GetFixedOrIntegerValueIntoFixed(host::cosArrayGet(dest, index), &into); };
        bool matches = false;
        // Codes 2 and 5 both need "XYZ", but 2 takes the old position and zoom only when index 4
        // is a nonzero fixed number; an unlisted code matches nothing.
        switch (from) {
        case 0: matches = true; break;
        case 1: matches = view == "Fit"; break;
        case 3:
        case 4:
            matches = view == (from == 3 ? "FitH" : "FitBH");
            if (matches)
                read(2, top);
            break;
        case 5:
            matches = view == "XYZ";
            if (matches) {
                read(4, z);
                read(2, left);
                read(3, top);
            }
            break;
        case 2: {
            matches = view == "XYZ";
            const host::CosObj zoomObj = host::cosArrayGet(dest, 4);
            if (matches && host::cosType(zoomObj) == host::CosType::Fixed && host::cosFixedValue(zoomObj) != 0) {
                read(4, z);
                read(2, left);
                read(3, top);
            }
            break;
        }
        default: break;
        }
        if (!matches)
            return false;

        const host::CosDoc doc = host::cosDocOf(dest);
        // The new array is indirect exactly when the old one was, and keeps the old page reference
        // at index 0.
        const host::CosObj replacement = host::cosNewArray(doc, host::cosIsIndirect(dest), 5);
        auto name = [&](const char* text) { return host::cosNewName(doc, false, host::atomFromString(text)); };
        auto number = [&](long value) { return host::cosNewFixed(doc, false, static_cast<host::ASFixed>(value)); };
        host::cosArrayPut(replacement, 0, host::cosArrayGet(dest, 0));
        switch (to) {
        case 1: host::cosArrayPut(replacement, 1, name("Fit")); break;
        case 2:
            host::cosArrayPut(replacement, 1, name("XYZ"));
            host::cosArrayPut(replacement, 2, number(left));
            host::cosArrayPut(replacement, 3, number(top));
            // Actual Size becomes an XYZ view with zoom 1.0, that is 100%.
            host::cosArrayPut(replacement, 4, number(host::FixedOne));
            break;
        case 3:
        case 4:
            host::cosArrayPut(replacement, 1, name(to == 3 ? "FitH" : "FitBH"));
            host::cosArrayPut(replacement, 2, number(top));
            break;
        case 5:
            host::cosArrayPut(replacement, 1, name("XYZ"));
            host::cosArrayPut(replacement, 2, number(left));
            host::cosArrayPut(replacement, 3, number(top));
            // A null zoom in an XYZ destination leaves the viewer's current zoom as it is.
            host::cosArrayPut(replacement, 4, host::cosNewNull());
            break;
        }
        // D is replaced only in this final step, so a host error caught below leaves the old
        // destination in place.
        host::cosDictPut(object, "D", replacement);
        (void)z;
        return true;
    } catch (const host::HostError&) {
        return false;
    }
}
