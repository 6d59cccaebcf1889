// Adding, deleting and moving pages.
#include "pd/insert_parts.h"
#include "cos/cos_helpers.h"

namespace host {
namespace {

using detail::openState;
using detail::translateErrors;

// Deleting more pages than this rebuilds the page list once instead of
// removing page by page (each removal renumbers the pages after it).
constexpr int RebuildThreshold = 16;

// The two sentinels always pass; any other value must name an existing page, so an empty document
// accepts only the sentinels.
void checkAfterIndex(int afterIndex, int count)
{
    if (afterIndex == BeforeFirstPage || afterIndex == AfterLastPage)
        return;
    if (afterIndex < 0 || afterIndex >= count)
        raise(errors::PDPageRange, "after page " + std::to_string(afterIndex) + " of " + std::to_string(count));
}

// Rebuilds the tree as one level holding `keep`, the inherited attributes
// first pushed down to the pages so that none is lost.
void rebuildPageList(QPDF& qpdf, const std::vector<QPDFObjectHandle>& keep)
{
    // Every kept page gets the root as /Parent and the root's /Count becomes their number; the old
    // intermediate nodes are left unreferenced by the root.
    QPDFObjectHandle root = qpdf.getRoot().getKey("/Pages");
    QPDFObjectHandle kids = QPDFObjectHandle::newArray();
    for (const auto& page : keep) {
        QPDFObjectHandle item = page;
        item.replaceKey("/Parent", root);
        kids.appendItem(item);
    }
    root.replaceKey("/Kids", kids);
    root.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(keep.size())));
    // qpdf's page cache is refreshed, since /Kids was replaced directly rather than through its
    // page calls.
    qpdf.updateAllPagesCache();
}

} // namespace

PDPage createPage(const PDDoc& doc, int afterIndex, const ASFixedRect& mediaBox)
{
    auto& state = openState(doc);
    QPDF& qpdf = state.document();
    const int count = static_cast<int>(state.pages().size());
    checkAfterIndex(afterIndex, count);
    QPDFObjectHandle page = translateErrors(errors::PDBadObject, [&] {
        QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
        dict.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        dict.replaceKey("/MediaBox", detail::rectArray(mediaBox));
        dict.replaceKey("/Resources", QPDFObjectHandle::newDictionary());
        QPDFObjectHandle indirect = qpdf.makeIndirectObject(dict);
        detail::placePage(qpdf, state.pages(), indirect, afterIndex);
        return indirect;
    });
    // count is the page count before the insertion, i.e. the index of the new page when it goes at
    // the end.
    if (afterIndex == AfterLastPage || afterIndex == count - 1)
        state.pagesAppended(static_cast<size_t>(count));
    else
        state.pagesChanged();
    return PDPage(doc, CosObj(page));
}

void deletePages(const PDDoc& doc, int first, int last)
{
    auto& state = openState(doc);
    QPDF& qpdf = state.document();
    const int count = static_cast<int>(state.pages().size());
    // first..last is inclusive and must lie within the document.
    if (first < 0 || last < first || last >= count)
        raise(errors::PDPageRange, "pages " + std::to_string(first) + "-" + std::to_string(last) + " of " + std::to_string(count));
    translateErrors(errors::PDBadObject, [&] {
        // Removing 16 pages goes page by page; 17 or more rebuild the list.
        if (last - first + 1 <= RebuildThreshold) {
            // From the back, so each removal renumbers as few pages as it can.
            const std::vector<QPDFObjectHandle> doomed(state.pages().begin() + first, state.pages().begin() + last + 1);
            for (auto page = doomed.rbegin(); page != doomed.rend(); ++page)
                qpdf.removePage(*page);
        } else {
            // Inherited attributes go down to the pages first, since the rebuilt tree drops the
            // intermediate nodes that held them.
            qpdf.pushInheritedAttributesToPage();
            std::vector<QPDFObjectHandle> keep;
            const auto& pages = state.pages();
            // keep holds the pages before first and after last, in their order.
            keep.reserve(pages.size() - (last - first + 1));
            keep.insert(keep.end(), pages.begin(), pages.begin() + first);
            keep.insert(keep.end(), pages.begin() + last + 1, pages.end());
            rebuildPageList(qpdf, keep);
        }
    });
    state.pagesChanged();
}

void movePage(const PDDoc& doc, int afterIndex, int pageIndex)
{
    auto& state = openState(doc);
    QPDF& qpdf = state.document();
    const int count = static_cast<int>(state.pages().size());
    if (pageIndex < 0 || pageIndex >= count)
        raise(errors::PDPageRange, "page " + std::to_string(pageIndex) + " of " + std::to_string(count));
    // AfterLastPage becomes the last index so the destination arithmetic below works on a real
    // index.
    if (afterIndex == AfterLastPage)
        afterIndex = count - 1;
    checkAfterIndex(afterIndex, count);
    // Where the page ends, counted after the move.
    const int destination = afterIndex >= pageIndex ? afterIndex : afterIndex + 1;
    // Moving a page after itself or after the page just before it changes nothing.
    if (destination == pageIndex)
        return;
    translateErrors(errors::PDBadObject, [&] {
        QPDFObjectHandle page = state.pages()[pageIndex];
        qpdf.removePage(page);
        // rest is the list without the moved page, so rest[destination - 1] is the page it
        // follows. With 5 pages, moving page 1 after page 3 gives destination 3, rest is 0 2 3 4,
        // and the result is 0 2 3 1 4.
        const auto& rest = state.pages();
        if (destination == 0)
            qpdf.addPage(page, true);
        else
            qpdf.addPageAt(page, false, rest[destination - 1]);
    });
    state.pagesChanged();
}

namespace detail {

// `pages` is the list before this insertion. BeforeFirstPage, or AfterLastPage in an empty
// document, puts the page first; AfterLastPage or the last index appends it; any other index puts
// it right after pages[afterIndex].
void placePage(QPDF& qpdf, const std::vector<QPDFObjectHandle>& pages, QPDFObjectHandle page, int afterIndex)
{
    const int count = static_cast<int>(pages.size());
    if (afterIndex == BeforeFirstPage || (count == 0 && afterIndex == AfterLastPage))
        qpdf.addPage(page, true);
    else if (afterIndex == AfterLastPage || afterIndex == count - 1)
        qpdf.addPage(page, false);
    else
        qpdf.addPageAt(page, false, pages[afterIndex]);
}

} // namespace detail
} // namespace host
