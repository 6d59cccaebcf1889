/*
 * Moves links between documents through a scratch PDF, the carrier, which is stored in a cabinet
 * file beside the source page count and an optional range cabinet. Export makes a carrier whose
 * first pages are placeholders, one per source page, then appends one link page per exported page
 * and copies that page's links onto it. Import reads the carrier back and copies link pages,
 * starting right after the placeholders, onto target pages. exportImportLinksOnPage does the
 * copying both ways. ProgressScope and the local cleanup structs tie the progress display and the
 * carrier's lifetime to scope, and smLastError holds the reason for the last refusal.
 */
#include "Vezavi/Engine/ExportImport/CExportImportLinks.h"

#include <memory>

#include "Services/CPageRange.h"
#include "Libraries/Corvale/Acrobat/UCheckForAbort.h"
#include "Libraries/Corvale/Acrobat/UProgressMonitor.h"
#include "Platform/TFileSpecifier.h"
#include "Vezavi/Engine/Shared/LinkSettingsKeys.h"
#include "Libraries/Corvale/Acrobat/CabinetFiles.h"
#include "Libraries/Pdf/Pdf/NewDocument.h"
#include "Libraries/Corvale/CrossPlatform/TempFiles.h"
#include "host/annotations.h"
#include "host/files.h"
#include "host/view_cursors.h"
#include "host/view_documents.h"
#include "host/view_page_view.h"

QString CExportImportLinks::smLastError;

namespace {

constexpr const char* kRangeSettings = "rangeSettings";
constexpr const char* kPageCount = "PageCount";
constexpr const char* kLinks = "Links";
constexpr const char* kVersion = "LinkPositionFileVersion";

// Link pages and placeholders after the first page of the carrier.
constexpr host::ASFixedRect kCarrierPage{0, 264 << 16, 306 << 16, 0};

// Adds one page after the carrier's last, with the kCarrierPage box. It then clears the carrier's
// save flags, so adding pages to the scratch document does not leave it marked as changed.
void AppendCarrierPage(const host::PDDoc& carrier)
{
    host::PDPage page = host::createPage(carrier, host::pageCount(carrier) - 1, kCarrierPage);
    host::clearDocumentFlags(carrier, host::docflags::NeedsSave | host::docflags::RequiresFullSave);
    host::releasePage(page);
}

// The range a cabinet names over `pageCount` pages: the typed text when
// present, else the page-set code (default all pages).
void SetRange(CPageRange& range, const host::ASCab* cab)
{
    // Starting from all pages means a null cabinet, or one naming neither key, still gives a full
    // range.
    range.SetPageRange(CPageRange::kAllPages);
    if (!cab)
        return;
    // Typed range text wins over the page-set code when both are present.
    if (cab->isKnown(kPILPagesRange))
        range.SetPageRange(cab->getString(kPILPagesRange, ""));
    else
        range.SetPageRange(cab->getInteger(kPILPagesDefined, 0));
}

// Decides whether a link belongs to the band export. If both borders are negative there is no band
// and every link passes. If both are at most zero but not both negative, no link passes. Otherwise
// a link is in the footer when its top is at or below the footer border, measured up from 0. It is
// in the header when its bottom is at or above the media box top less the header border: with a
// top of 792 and a header of 72, a bottom of 720 or more passes.
bool LinkQualifies(const host::ASFixedRect& rect, const host::ASFixedRect& mediaBox, long header, long footer)
{
    if (header < 0 && footer < 0)
        return true;
    if (header <= 0 && footer <= 0)
        return false;
    const double upper = host::fixedToDouble(rect.top), lower = host::fixedToDouble(rect.bottom);
    const bool inFooter = upper <= static_cast<double>(footer);
    const bool inHeader = lower >= host::fixedToDouble(mediaBox.top) - static_cast<double>(header);
    return inFooter || inHeader;
}

// Starts the host progress display for `steps` and ends it when the scope closes, including when
// an exception leaves the scope.
struct ProgressScope {
    explicit ProgressScope(long steps) { UProgressMonitor::StartProcess(static_cast<short>(host::cursors::SystemWatch), steps); }
    ~ProgressScope() { UProgressMonitor::EndProcess(); }
};

} // namespace

bool CExportImportLinks::exportLinks(const QString& path, bool headerFooter, long headerBorder, long footerBorder,
                                     host::ASCabinet range)
{
    host::AVDoc* doc = host::activeDoc();
    // With no front document there is nothing to do, and that counts as success.
    if (!doc)
        return true;
    return exportLinksOf(doc->pdDoc(), doc->pageView()->pageNumber(), path, headerFooter, headerBorder, footerBorder,
                         range);
}

bool CExportImportLinks::importLinks(const QString& path, bool headerFooter, host::ASCabinet range)
{
    host::AVDoc* doc = host::activeDoc();
    if (!doc)
        return true;
    return importLinksInto(doc->pdDoc(), path, headerFooter, range);
}

bool CExportImportLinks::exportLinksOf(const host::PDDoc& doc, int currentPage, const QString& path,
                                       bool headerFooter, long headerBorder, long footerBorder,
                                       const host::ASCab* rangeCab)
{
    // Cleared first, so LastError() reports only this run.
    smLastError.clear();
    host::ASCab file;
    // The range cabinet is stored as a copy, so the file keeps which pages were chosen.
    if (rangeCab)
        file.putCabinet(kRangeSettings, rangeCab->duplicate());

    const int n = host::pageCount(doc);
    host::ASFixedRect firstBox;
    {
        // The carrier's first page takes the media box of the source's first page.
        host::PDPage first = host::acquirePage(doc, 0);
        firstBox = host::pageBox(first, host::PageBox::Media);
        host::releasePage(first);
    }
    host::PDDoc carrier = CreateNewPDF(&firstBox);
    if (!host::isDocumentOpen(carrier)) {
        smLastError = "The link position file could not be made.";
        return false;
    }
    // Closes the carrier on every way out of the function, the error returns included.
    struct CloseCarrier {
        host::PDDoc& doc;
        ~CloseCarrier() { host::closeDocument(doc); }
    } closeCarrier{carrier};
    // These n-1 placeholders follow the first page, so the carrier holds one placeholder per
    // source page. The first link page then lands at index n, which is the page count the file
    // stores and where import starts reading. With 3 source pages, placeholders are 0 to 2 and the
    // first exported page's links go on page 3.
    for (int i = 1; i < n; ++i)
        AppendCarrierPage(carrier);

    CPageRange range(n);
    SetRange(range, rangeCab);
    bool result = true;
    // Page-for-page export adds one new carrier page per exported page, in the order pages are
    // visited. A link page does not record which source page it came from.
    if (!headerFooter) {
        ProgressScope progress(n);
        auto exportPage = [&](int page, long position) {
            UProgressMonitor::SetText("Exporting all links, please wait...");
            UProgressMonitor::UpdateProgress(position);
            // The page must be appended before the copy, because exporting copies onto the
            // carrier's last page.
            AppendCarrierPage(carrier);
            // Borders of -1 let LinkQualifies pass every link.
            if (!exportImportLinksOnPage(doc, page, false, carrier, true, -1, -1, 0))
                result = false;
        };
        if (!rangeCab) {
            for (int j = 0; j < n; ++j) {
                // A cancel stops before the next page; the pages already exported are still
                // written to the file.
                if (UCheckForAbort::CheckForAbort())
                    break;
                exportPage(j, j);
            }
        } else {
            for (int i = 0; i < range.GetTotalIntervals(); ++i) {
                const CInterval* interval = range.GetInterval(i);
                if (!interval)
                    continue;
                // Interval bounds are 1-based and inclusive; the loop turns them into page
                // indexes.
                for (int l = interval->GetFrom() - 1; l <= interval->GetTo() - 1; ++l) {
                    if (UCheckForAbort::CheckForAbort())
                        break;
                    exportPage(l, l - (interval->GetFrom() - 1));
                }
            }
        }
    } else {
        // Band export makes a single link page, filled from the page shown, with only the links
        // LinkQualifies keeps.
        ProgressScope progress(n);
        AppendCarrierPage(carrier);
        UProgressMonitor::SetText("Exporting header/footer links, please wait...");
        UProgressMonitor::UpdateProgress(1);
        result = exportImportLinksOnPage(doc, currentPage, true, carrier, true, headerBorder, footerBorder, 0);
    }

    // Written after the copying, so an aborted export still gives a file holding the pages done.
    file.putInteger(kVersion, kFileVersion);
    file.putInteger(kPageCount, n);
    // If the carrier cannot be stored in the cabinet, or the file cannot be written, the function
    // reports why and returns false, even when every page was copied.
    if (!ASCabPutPDF(&file, kLinks, carrier)) {
        smLastError = "The links could not be stored.";
        return false;
    }
    TFileSpecifier spec(path.toUtf8().constData());
    if (!SaveAsCabToFile(&file, spec)) {
        smLastError = "The link position file could not be written: " + path;
        return false;
    }
    return result;
}

bool CExportImportLinks::exportImportLinksOnPage(const host::PDDoc& first, int page, bool headerFooter,
                                                 const host::PDDoc& second, bool exporting, long headerBorder,
                                                 long footerBorder, int carrierIndex)
{
    host::PDPage source, destination;
    if (exporting) {
        source = host::acquirePage(first, page);
        destination = host::acquirePage(second, host::pageCount(second) - 1);
    } else {
        // A carrier index past the carrier's pages is refused before any page is acquired.
        if (host::pageCount(first) == 0 || carrierIndex >= host::pageCount(first))
            return false;
        source = host::acquirePage(first, carrierIndex);
        destination = host::acquirePage(second, page);
    }
    const host::ASAtom link = host::atomFromString("Link");
    const host::ASFixedRect mediaBox = host::pageBox(source, host::PageBox::Media);
    for (int i = host::annotCount(source) - 1; i >= 0; --i) {
        try {
            const host::PDAnnot annot = host::annotAt(source, i);
            // Only valid Link annotations are carried; widgets and other kinds stay behind.
            if (!host::annotIsValid(annot) || host::annotSubtype(annot) != link)
                continue;
            const host::ASFixedRect rect = host::annotRect(annot);
            if (!LinkQualifies(rect, mediaBox, headerBorder, footerBorder))
                continue;
            // Links the host says cannot be copied are skipped without error.
            if (!host::annotCanCopy(annot))
                continue;
            const auto annotCopy = host::copyAnnot(annot);
            const host::PDAction action = host::linkAction(annot);
            // The action is copied apart from the annotation, pasted into the destination document
            // and attached to the pasted link. A link with no action is pasted bare.
            const auto actionCopy = action.isNull() ? nullptr : host::copyAction(action);
            // The paste is placed by the rectangle's center. The sum is taken in 64 bits so that
            // two large fixed-point coordinates cannot overflow before halving.
            const host::ASFixedPoint center{
                static_cast<host::ASFixed>((static_cast<int64_t>(rect.left) + rect.right) / 2),
                static_cast<host::ASFixed>((static_cast<int64_t>(rect.top) + rect.bottom) / 2)};
            const host::PDAnnot pasted = host::pasteAnnot(destination, annotCopy, center);
            if (actionCopy)
                host::setLinkAction(pasted, host::pasteAction(second, actionCopy));
        } catch (const host::HostError&) {
            // That link is left out; the page goes on.
        }
    }
    host::releasePage(destination);
    host::releasePage(source);
    // True once the page was walked, however many links made it across.
    return true;
}

bool CExportImportLinks::importLinksInto(const host::PDDoc& target, const QString& path, bool headerFooter,
                                         const host::ASCab* rangeCab)
{
    smLastError.clear();
    // Everything is read and checked before the target is touched.
    std::unique_ptr<host::ASCab> file;
    try {
        // A file the host cannot read as a cabinet is reported with the host's own message.
        file = host::cabinetReadFile(host::ASPathName(path.toUtf8().toStdString()));
    } catch (const host::HostError& error) {
        smLastError = QString("%1 is not a readable link position file: %2").arg(path, QString::fromUtf8(error.what()));
        return false;
    }
    // A link position file must hold the carrier as binary data and the page count as an integer.
    if (file->kindOf(kLinks) != host::CabinetValueKind::Binary || !file->isKnown(kPageCount)
        || file->kindOf(kPageCount) != host::CabinetValueKind::Integer) {
        smLastError = path + " is not a link position file: it holds no links.";
        return false;
    }
    // A file without a version key is accepted; only a different version is refused.
    if (file->isKnown(kVersion) && file->getInteger(kVersion, 0) != kFileVersion) {
        smLastError = QString("%1 is a link position file of version %2, which this program cannot read.")
                          .arg(path)
                          .arg(file->getInteger(kVersion, 0));
        return false;
    }
    const int p = file->getInteger(kPageCount, 0);
    TFileSpecifier carrierFile;
    host::PDDoc carrier;
    try {
        // carrierFile receives the file behind the carrier, which Cleanup deletes after closing
        // the carrier.
        carrier = ASCabGetPDF(file.get(), kLinks, carrierFile);
    } catch (const host::HostError& error) {
        smLastError = QString("The links of %1 cannot be read: %2").arg(path, QString::fromUtf8(error.what()));
        return false;
    }
    if (!host::isDocumentOpen(carrier)) {
        smLastError = path + " is damaged: the links it holds cannot be read.";
        return false;
    }
    struct Cleanup {
        host::PDDoc& doc;
        TFileSpecifier& file;
        ~Cleanup()
        {
            host::closeDocument(doc);
            DeleteTempFile(file);
        }
    } cleanup{carrier, carrierFile};
    // A carrier whose page tree cannot be read counts as damaged.
    int carrierPages = -1;
    try {
        carrierPages = host::pageCount(carrier);
    } catch (const host::HostError&) {
    }
    // The carrier must hold at least the p placeholders, and a band file also needs its one link
    // page at index p. An unreadable page tree leaves carrierPages at -1 and fails here. With p=4
    // and 6 carrier pages the file is fine. With p=4 and 4 pages it is refused for a band import
    // but accepted page for page, which then places nothing.
    if (p < 0 || carrierPages < p || (headerFooter && carrierPages <= p)) {
        smLastError = path + " is damaged: its page count does not match the links it holds.";
        return false;
    }

    const int targetPages = host::pageCount(target);
    // Page for page never goes past the pages the file came from: a 10-page target and p=4 give
    // n=4. A band import may cover every target page.
    const int n = headerFooter ? targetPages : std::min(targetPages, p);
    CPageRange range(n);
    SetRange(range, rangeCab);
    const char* text =
        headerFooter ? "Importing header/footer links, please wait..." : "Importing all links, please wait...";
    bool result = true;
    // A page-for-page import uses the link pages one after another; a band
    // import uses its one link page for every target page.
    int next = p;
    // Link pages start right after the p placeholders. For a band import `next` never moves, so
    // this stays true.
    auto linkPagesLeft = [&] { return next < carrierPages; };
    auto step = [&](int targetPage) {
        // The call comes before && so that every page is processed even after one fails; `result`
        // stays false from then on.
        result = exportImportLinksOnPage(carrier, targetPage, headerFooter, target, false, -1, -1, next) && result;
        if (!headerFooter)
            ++next;
    };
    {
        ProgressScope progress(n);
        // With no range, target pages 0, 1, ... take link pages p, p+1, ... until either runs out.
        if (!headerFooter && !rangeCab) {
            for (int i = 0; i < n; ++i) {
                if (!linkPagesLeft() || UCheckForAbort::CheckForAbort())
                    break;
                UProgressMonitor::SetText(text);
                UProgressMonitor::UpdateProgress(i);
                step(i);
            }
        } else {
            // At least 1, so the division below never divides by zero. The bar moves by n/total in
            // whole steps per placed page: n=10 and 5 pages give 0, 2, 4 and so on.
            const int total = std::max(1, range.GetTotalPagesInIntervals());
            int c = 0;
            for (int i = 0; i < range.GetTotalIntervals() && linkPagesLeft(); ++i) {
                const CInterval* interval = range.GetInterval(i);
                if (!interval)
                    continue;
                for (int j = interval->GetFrom() - 1; j <= interval->GetTo() - 1; ++j) {
                    if (!linkPagesLeft() || UCheckForAbort::CheckForAbort())
                        break;
                    // Range pages outside the target are skipped without using up a link page.
                    if (j < 0 || j >= targetPages)
                        continue;
                    UProgressMonitor::SetText(text);
                    UProgressMonitor::UpdateProgress(static_cast<long>(c) * (n / total));
                    ++c;
                    step(j);
                }
            }
        }
    }
    // The target is marked as needing a save once the walk ends, whether or not any link was
    // placed.
    host::setDocumentFlags(target, host::docflags::NeedsSave);
    return result;
}
