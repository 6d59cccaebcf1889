// "View Page Marks": the front document's marks listed for editing and
// written back on OK.
#include <QCoreApplication>
#include <memory>
#include <set>

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "SM/Ui/CViewPageMarksDlg.h"
#include "SM/Engine/PageMarks/PageMarkDocument.h"
#include "SM/Engine/PageMarks/USMPageMarkUtils.h"
#include "host/view_documents.h"

namespace {

// Pages are taken from the 1-based page value of each entry; duplicates collapse, so a page with
// three rows counts once.
std::set<int> PagesOf(const PageMarkEntries& entries)
{
    std::set<int> pages;
    for (const PageMarkEntry& entry : entries)
        pages.insert(entry.value(pagemark::entry::kPage).toInt());
    return pages;
}

// A page whose every row was deleted loses its marks; pages still listed
// are written again below.
void RemoveDeletedMarks(const host::PDDoc& doc, const std::set<int>& listedBefore, const std::set<int>& listedNow)
{
    for (int page : listedBefore) {
        if (listedNow.count(page))
            continue;
        // A failure on one page leaves that page's marks in place, and the loop goes on to the
        // next page.
        try {
            // Entries keep 1-based pages and the host counts from 0, so page 3 is acquired as
            // index 2.
            host::PDPage pdPage = host::acquirePage(doc, page - 1);
            USMPageMarkUtils::RemoveNameMarksFromThisPage(pdPage);
            host::releasePage(pdPage);
        } catch (const host::HostError&) {
        }
    }
}

} // namespace

bool USMPageMarkUtils::ViewPageMarks()
{
    ORV_REQUIRE_HOST(host::Area::View, 2, 0, "gAcroViewVersion >=0x00020000");
    host::AVDoc* front = host::activeDoc();
    if (!front)
        return true;
    const host::PDDoc doc = front->pdDoc();
    PageMarkEntries entries;
    try {
        const int count = host::pageCount(doc);
        for (const pagemark::Record& mark : pagemark::CollectMarks(doc))
            entries << pagemark::entry::Make(mark, count);
    } catch (const host::HostError&) {
        // A failure while collecting the marks opens no viewer.
        return false;
    }
    // Taken before the viewer runs, because the viewer removes rows from entries in place.
    const std::set<int> listedBefore = PagesOf(entries);

    auto viewer = std::make_unique<CViewPageMarksDlg>(&entries);
    const int result = viewer->ExecModal();
    QCoreApplication::processEvents();
    viewer.reset();
    if (result != QDialog::Accepted)
        return true;

    // Fully deleted pages are cleared first, then each remaining entry is written. A WriteMark
    // answering false stops the loop, and later entries are not written.
    RemoveDeletedMarks(doc, listedBefore, PagesOf(entries));
    for (const PageMarkEntry& entry : entries) {
        try {
            if (!pagemark::WriteMark(doc, pagemark::entry::RecordOf(entry)))
                return false;
        } catch (const host::HostError&) {
            // Only this entry is left out.
        }
    }
    return true;
}
