/*
 * Applies link settings to link annotations: size, highlight, border, color, lock and the zoom of
 * the link's action. It also builds a new action from keyword-creation settings. SetLinkPropsInDoc
 * chooses the links, either the selected ones or those on the pages of a range, and passes each to
 * SetLinkProps, which changes only what a key present in the settings asks for. The page walk
 * reports progress per interval, stops an interval on a cancel and ignores host errors raised by a
 * page.
 */
#include "Vezavi/Engine/Properties/CSetLinkProps.h"

#include <algorithm>
#include <memory>
#include <string>

#include "Services/CPageRange.h"
#include "Libraries/Corvale/Acrobat/UCheckForAbort.h"
#include "Libraries/Corvale/Acrobat/UProgressMonitor.h"
#include "Libraries/Pdf/Pdf/CPDFAction.h"
#include "Libraries/Pdf/Pdf/CPDFLinkAnnot.h"
#include "Vezavi/Engine/Shared/CLinkStuff.h"
#include "Vezavi/Engine/Creation/KeywordSearch.h"
#include "Vezavi/Engine/Creation/LinkCreationKeys.h"
#include "Vezavi/Engine/Creation/NewLinkProps.h"
#include "Vezavi/Engine/Shared/LinkSettingsKeys.h"
#include "Vezavi/Engine/Shared/LinkUtilities.h"
#include "host/files.h"
#include "host/view_documents.h"
#include "host/view_page_view.h"

namespace {

constexpr short kWatchCursor = 4;

// Whole points as 16.16, saturating.
host::ASFixed PointsToFixed(int32_t points)
{
    // Values beyond ±32767 clamp to FixedMin or FixedMax rather than overflow the 16.16 product;
    // 10 points gives 10 × 65536 = 655360.
    if (points < -32767)
        return host::FixedMin;
    if (points > 32767)
        return host::FixedMax;
    return static_cast<host::ASFixed>(points) * 65536;
}

// A 0–255 component is scaled by 256, so 255 gives 65280, just below the 16.16 value 1.0 (65536).
host::ASFixed ComponentToFixed(int32_t value) { return static_cast<host::ASFixed>(value) * 256; }

bool IsLink(const host::PDAnnot& annot)
{
    return host::annotIsValid(annot) && host::annotSubtype(annot) == host::atomFromString("Link");
}

} // namespace

const run::KeyTable& LinkPropsKeys()
{
    using run::Key;
    // The -1 defaults for size and style mean "leave unchanged", since SetLinkProps acts on those
    // keys only when they are present and not negative.
    static const run::KeyTable table{
        Key::Integer(kPILMagnifFrom, 0),       Key::Integer(kPILMagnifTo, 0),
        Key::Integer(kPILSizeHeight, -1),      Key::Integer(kPILSizeWidth, -1),
        Key::Integer(kPILStyleType, -1),       Key::Integer(kPILStyleHigh, -1),
        Key::Integer(kPILStyleWidth, -1),      Key::Integer(kPILStyleStyle, -1),
        Key::Integer(kPILStyleColorSpace, 0),  Key::Integer(kPILStyleColorValue0, 0),
        Key::Integer(kPILStyleColorValue1, 0), Key::Integer(kPILStyleColorValue2, 0),
        Key::Integer(kPILStyleColorValue3, 0), Key::Integer(kLineColorC, 0),
        Key::Boolean(kPILLock, false),         Key::Boolean(kPILVisibleOnly, false),
        Key::Boolean(kPILPagesSelection, false), Key::Integer(kPILPagesDefined, 0),
        Key::String(kPILPagesRange),
    };
    return table;
}

bool CLinkProps::SetLinkProps(CPDFLinkAnnot& link, const host::ASCab& settings)
{
    const bool hasMagnifTo = settings.isKnown(kPILMagnifTo);
    const bool hasHeight = settings.isKnown(kPILSizeHeight);
    const bool hasWidth = settings.isKnown(kPILSizeWidth);
    const int32_t type = LinkPropsKeys().Integer(settings, kPILStyleType);
    const int32_t high = LinkPropsKeys().Integer(settings, kPILStyleHigh);
    const int32_t width = LinkPropsKeys().Integer(settings, kPILStyleWidth);
    const int32_t style = LinkPropsKeys().Integer(settings, kPILStyleStyle);
    const host::ASFixed height = PointsToFixed(LinkPropsKeys().Integer(settings, kPILSizeHeight));
    const host::ASFixed sizeWidth = PointsToFixed(LinkPropsKeys().Integer(settings, kPILSizeWidth));

    // With kPILVisibleOnly, a link without a border is left wholly untouched, including its
    // action, and still counts as success.
    if (LinkPropsKeys().Boolean(settings, kPILVisibleOnly) && link.GetBorderWidth() == 0)
        return true;
    // Height and width keep the bottom-left corner in place.
    if (hasHeight && height >= 0) {
        // Example: a box with bottom 100 and a height setting of 20 gets top 120. The width step
        // keeps left and sets right, rereading the box this step may have changed.
        host::ASFixedRect rect = link.GetBBox();
        rect.top = rect.bottom + height;
        link.SetBBox(rect);
    }
    if (hasWidth && sizeWidth >= 0) {
        host::ASFixedRect rect = link.GetBBox();
        rect.right = rect.left + sizeWidth;
        link.SetBBox(rect);
    }
    if (settings.isKnown(kPILStyleHigh) && high >= 0)
        link.SetHiliteStyle(high);
    if (settings.isKnown(kPILStyleType) && type >= 0) {
        // Border type 0 removes the border. Any other type sets the width setting plus one, so
        // width 0 gives border width 1; without a width key the border is left as it is.
        if (type == 0)
            link.SetBorderWidth(0);
        else if (settings.isKnown(kPILStyleWidth) && width >= 0)
            link.SetBorderWidth(width + 1);
    }
    if (settings.isKnown(kPILStyleStyle) && style >= 0)
        link.SetBorderStyle(style);
    // Both color keys set the same RGB color, and when both are present the packed kLineColorC,
    // applied second, wins.
    if (settings.isKnown(kPILStyleColorSpace)) {
        host::PDColorValue color;
        color.space = host::PDColorSpace::RGB;
        color.value = {ComponentToFixed(LinkPropsKeys().Integer(settings, kPILStyleColorValue0)),
                       ComponentToFixed(LinkPropsKeys().Integer(settings, kPILStyleColorValue1)),
                       ComponentToFixed(LinkPropsKeys().Integer(settings, kPILStyleColorValue2)),
                       ComponentToFixed(LinkPropsKeys().Integer(settings, kPILStyleColorValue3))};
        link.SetColor(color);
    }
    if (settings.isKnown(kLineColorC)) {
        const uint32_t packed = static_cast<uint32_t>(LinkPropsKeys().Integer(settings, kLineColorC));
        host::PDColorValue color;
        color.space = host::PDColorSpace::RGB;
        // The low byte is the first component: packed 0x336699 gives 0x99, 0x66 and 0x33, each
        // scaled by ComponentToFixed.
        color.value = {ComponentToFixed(packed & 0xFF), ComponentToFixed((packed >> 8) & 0xFF),
                       ComponentToFixed((packed >> 16) & 0xFF), 0};
        link.SetColor(color);
    }
    if (settings.isKnown(kPILLock)) {
        // A host error from locking is ignored, so the changes already made above remain.
        try {
            link.SetLocked(LinkPropsKeys().Boolean(settings, kPILLock));
        } catch (const host::HostError&) {
        }
    }
    if (!hasMagnifTo)
        return true;
    CPDFAction action(link.GetAction());
    host::ASFixedRect visible{};
    long zoom = host::FixedOne;
    // The zoom is changed against the front document's visible page area and zoom. With no front
    // view, an empty rectangle and a zoom of FixedOne are passed.
    if (host::AVDoc* front = host::activeDoc()) {
        if (host::AVPageView* view = front->pageView()) {
            visible = view->deviceRectToPage(view->aperture());
            zoom = view->zoomFixed();
        }
    }
    // The action is written back only when the zoom change reports that it altered something.
    if (CLinkStuff::ChangeZoomInThisActionCos(&action, visible, zoom, &settings))
        link.SetAction(action);
    return true;
}

bool CLinkProps::SetLinkAction(const host::PDDoc& doc, const host::PDAnnot& annot, const host::ASCab& settings,
                               const PageWordSource* words)
{
    // A missing or negative action kind leaves the link as it is and still answers true.
    const int32_t kind = settings.getInteger(kKWActionType, -1);
    if (kind < 0)
        return true;
    CPDFLinkAnnot link(annot);
    CPDFAction action(doc);
    NewLinkProps::SetActionView(action, settings);
    const bool named = settings.getBoolean(kKWNamedDest, false);
    const char* name = settings.getString(kKWActionNamedDest, nullptr);
    const int32_t page = settings.getInteger(kKWActionPageNum, 0);
    bool built = false;
    switch (kind) {
    case kGoToPage:
        // With kKWNamedDest the go-to uses the named destination and needs a name; otherwise it
        // uses the page number, 0 by default.
        built = named ? (name && action.CreateGoTo(CString(name))) : action.CreateGoTo(page);
        break;
    case kGoToRemotePage:
        // A remote go-to needs a non-empty file path, and the document's own path is passed along
        // with the target.
        if (const char* path = settings.getString(kKWDocPathName, nullptr); path && *path) {
            const host::ASPathName target = host::pathFromText(path);
            const host::ASPathName source = host::documentPath(doc);
            built = named ? (name && action.CreateGoToR(target, CString(name), source))
                          : action.CreateGoToR(target, page, source);
        }
        break;
    case kOpenWebLink:
        if (const char* address = settings.getString(kKWActionURLPath, nullptr)) {
            std::string trimmed(address);
            // Spaces and tabs are trimmed at both ends, so an address of only blanks becomes empty
            // and builds nothing.
            trimmed.erase(0, trimmed.find_first_not_of(" \t"));
            trimmed.erase(trimmed.find_last_not_of(" \t") + 1);
            built = !trimmed.empty() && action.CreateURI(CString(trimmed.c_str()));
        }
        break;
    case kGoToNextInstance: {
        const char* keyword = settings.getString(kPILStrFind, "");
        if (keyword && *keyword) {
            long foundPage = settings.getInteger(kPIL_From_Page, 0);
            long word = settings.getInteger(kPILFromOffset, 0);
            KeywordHit next;
            // The search starts at kPIL_From_Page and kPILFromOffset. The go-to is built only when
            // a hit is found with a page of 0 or more, and the hit's rectangle becomes its
            // destination.
            if (FindKeywordInDoc(doc, foundPage, -1, word, 0, 1, settings, 0, words, &next) && next.page >= 0) {
                action.SetDestRect(next.rect);
                built = action.CreateGoTo(static_cast<int32_t>(foundPage));
            }
        }
        break;
    }
    default:
        break;
    }
    // Nothing is stored unless the chosen kind built an action; the answer is true either way.
    if (built)
        link.SetAction(action);
    return true;
}

bool CLinkProps::SetLinkPropsOnPage(const host::PDDoc& doc, long pageIndex, const host::ASCab& settings)
{
    const host::PDPage page = host::acquirePage(doc, static_cast<int>(pageIndex));
    bool answer = false;
    const int count = host::annotCount(page);
    for (int i = 0; i < count; ++i) {
        const host::PDAnnot annot = host::annotAt(page, i);
        if (!IsLink(annot))
            continue;
        CPDFLinkAnnot link(annot);
        // The answer is the last link's result, so a page without links answers false.
        answer = SetLinkProps(link, settings);
    }
    return answer;
}

bool CLinkProps::SetLinkPropsInDoc(const host::PDDoc& doc, const host::ASCab& settings,
                                   const std::vector<host::PDAnnot>& selectedLinks)
{
    if (doc.isNull())
        return false;
    bool answer = true;
    // With kPILPagesSelection only the given links are changed, with progress but no cancel check,
    // and the page range is ignored.
    if (LinkPropsKeys().Boolean(settings, kPILPagesSelection)) {
        const long count = static_cast<long>(selectedLinks.size());
        UProgressMonitor::StartProcess(kWatchCursor, count);
        for (long i = 0; i < count; ++i) {
            UProgressMonitor::UpdateProgress(i);
            CPDFLinkAnnot link(selectedLinks[static_cast<size_t>(i)]);
            answer = SetLinkProps(link, settings);
        }
        UProgressMonitor::EndProcess();
        return answer;
    }
    const int pageCount = host::pageCount(doc);
    CPageRange range(pageCount);
    // A kPILPagesRange text is used after the range is switched to text mode; otherwise the
    // predefined choice in kPILPagesDefined is used.
    if (settings.isKnown(kPILPagesRange)) {
        range.SetPageRange(CPageRange::kPageRangeText);
        range.SetPageRange(settings.getString(kPILPagesRange, ""));
    } else {
        range.SetPageRange(LinkPropsKeys().Integer(settings, kPILPagesDefined));
    }
    for (int i = 0; i < range.GetTotalIntervals(); ++i) {
        const CInterval* interval = range.GetInterval(i);
        if (!interval)
            continue;
        const auto [from, to] = ULUtils::IntervalPages(*interval, pageCount);
        UProgressMonitor::StartProcess(kWatchCursor, std::max(0, to - from + 1));
        for (int page = from - 1; page <= to - 1; ++page) {
            if (UCheckForAbort::CheckForAbort())
                break;
            UProgressMonitor::UpdateProgress(page - (from - 1));
            if (!range.IsInPageRange(page))
                continue;
            // A host error on one page is swallowed so the next page still runs; the answer is the
            // last processed page's result.
            try {
                answer = SetLinkPropsOnPage(doc, page, settings);
            } catch (const host::HostError&) {
            }
        }
        UProgressMonitor::EndProcess();
    }
    return answer;
}
