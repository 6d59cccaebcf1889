// The outline of a page file: bookmarks given for a source's pages, or the
// source's own as page insertion carries them. Each item's own entries are
// written while its source is at hand; the links between the items, and
// their open counts, when the file ends.
#include <filesystem>

#include "host/text.h"
#include "nav/nav_util.h"
#include "pd/insert_parts.h"
#include "pd/page_file_writing.h"
#include "pd/pages_left_out.h"

namespace host::detail {
namespace {

// What titles the bookmark that holds a source's outline.
std::string labelOf(DocState& source)
{
    // The holder is titled by the source file's name without its directories; a source without a
    // path falls back to its /Info /Title converted to UTF-8, and to an empty title when that is
    // missing or not a string.
    if (!source.path.empty())
        return std::filesystem::path(source.path).filename().string();
    QPDFObjectHandle title = source.document().getTrailer().getKey("/Info").getKey("/Title");
    return title.isString() ? pdfTextToUtf8(title.getStringValue()) : std::string();
}

// Formats an indirect reference with a leading space, so callers can append it straight after a
// key, as in " /First 12 0 R".
std::string reference(int number)
{
    return " " + std::to_string(number) + " 0 R";
}

} // namespace

// Adds an item whose body is filled in later and returns its index in m_outline; the parent is
// such an index, or negative for the top level. The outline root's number is reserved with the
// first item, so items can name it as /Parent before it is written.
int PageFileWriting::addOutlineItem(int parent, bool open)
{
    if (m_outlineRoot == 0)
        m_outlineRoot = reserve();
    OutlineItem item;
    item.parent = parent;
    item.number = reserve();
    item.open = open;
    m_outline.push_back(std::move(item));
    return static_cast<int>(m_outline.size()) - 1;
}

// Given parents are indices into `items`; they are shifted by `base` because items from earlier
// sources already fill the start of m_outline.
void PageFileWriting::addGivenOutline(const std::vector<PageFileBookmark>& items)
{
    const int base = static_cast<int>(m_outline.size());
    for (size_t index = 0; index < items.size(); ++index) {
        const int parent = items[index].parent;
        // A parent must come before its child, which writeOutline's backward tally relies on. A
        // parent of -1, or any lower value, makes the item a top-level one.
        if (parent >= static_cast<int>(index))
            raise(errors::BadParameter, "an outline item's parent comes after it");
        addOutlineItem(parent < 0 ? -1 : base + parent, items[index].open);
    }
    // All items are added before any body is filled, because each item's index is base + index.
    for (size_t index = 0; index < items.size(); ++index) {
        const PageFileBookmark& item = items[index];
        std::string& body = m_outline[static_cast<size_t>(base) + index].entries;
        // An array is a destination and gets wrapped as a GoTo action. A dictionary is written as
        // the action itself. A string or name is a named destination. Anything else leaves the
        // bookmark with no target.
        QPDFObjectHandle action = item.action.handle();
        if (action.isArray()) {
            body += " /A << /D ";
            append(body, action, 1);
            body += " /S /GoTo >>";
        } else if (action.isDictionary()) {
            appendEntry(body, "/A", action, 1);
        } else if (action.isString() || action.isName()) {
            appendEntry(body, "/Dest", action, 1);
        }
        if (item.hasColor) {
            body += " /C ";
            append(body, rgbColorArray(item.color), 1);
        }
        // /F is written only when nonzero, because zero is the same as having no flags.
        if (item.style != 0)
            body += " /F " + std::to_string(item.style);
        body += " /Title " + QPDFObjectHandle::newString(item.title).unparse();
    }
}

// Carries the source's own bookmarks, but only when it has a first bookmark and at least one page
// was given. Bookmarks that lead only to pages of the source that were not given are pruned
// through notGiven.
void PageFileWriting::addSourceOutline(const std::vector<int>& pages)
{
    QPDFObjectHandle sourceRoot = catalogOf(*m_qpdf).getKey("/Outlines");
    if (!sourceRoot.isDictionary() || !sourceRoot.getKey("/First").isDictionary() || pages.empty())
        return;
    ObjGenSet given;
    for (int index : pages)
        given.insert(m_source->pages()[static_cast<size_t>(index)].getObjGen());
    DocState& source = *m_source;
    PagesLeftOut notGiven(*m_qpdf, [&source](const QPDFObjGen& page) { return source.hasPage(page); },
                          std::move(given));

    // The bookmark that holds this source's outline is made with its first
    // bookmark written: into a file without bookmarks they go at the top.
    constexpr int Holder = -2;
    // -2 marks "under the holder". It must differ from -1, which walkCarriedOutline and
    // addOutlineItem use for the top level.
    int holder = Holder;
    // The holder is made on first use, so a source whose walk yields no bookmark adds none. When
    // the file has no items yet, the source's top-level bookmarks go straight to the top (holder
    // -1). Otherwise one open item, titled by labelOf and aimed at this source's first written
    // page, holds them.
    const auto parentOf = [&](int parent) {
        if (parent != Holder)
            return parent;
        if (holder != Holder)
            return holder;
        if (m_outline.empty()) {
            holder = -1;
        } else {
            holder = addOutlineItem(-1, true);
            m_outline[static_cast<size_t>(holder)].entries =
                " /Dest [" + reference(m_pageNumbers.front()) + " /Fit ] /Title " +
                QPDFObjectHandle::newString(utf8ToPdfText(labelOf(*m_source))).unparse();
        }
        return holder;
    };

    // parentOf runs before addOutlineItem adds the item, so the m_outline.empty() check sees only
    // the items that came before it.
    walkCarriedOutline(sourceRoot, &notGiven, Holder, [&](QPDFObjectHandle item, int parent) {
        const int index = addOutlineItem(parentOf(parent), outlineItemIsOpen(item));
        std::string entries;
        // Links and counts are dropped because writeOutline rebuilds them. /Dest and /A go through
        // appendNavigationEntry so they follow this source's renamed destinations.
        for (auto& [key, value] : item.getDictAsMap()) {
            if (key == "/Parent" || key == "/First" || key == "/Last" || key == "/Next" || key == "/Prev" ||
                key == "/Count" || key == "/SE")
                continue;
            appendNavigationEntry(entries, key, value);
        }
        m_outline[static_cast<size_t>(index)].entries = std::move(entries);
        return index;
    });
}

// Writes the outline root and every item, and returns the root's number, or 0 when there are no
// bookmarks. Each item's bookmarks were all written while their sources were at hand.
int PageFileWriting::writeOutline()
{
    if (m_outline.empty())
        return 0;
    const size_t count = m_outline.size();
    // Children in order, per item; the root's at the end.
    std::vector<std::vector<size_t>> children(count + 1);
    for (size_t index = 0; index < count; ++index) {
        const int parent = m_outline[index].parent;
        children[parent < 0 ? count : static_cast<size_t>(parent)].push_back(index);
    }
    // What each item shows when open: its children and what its open
    // children show (children come after their parents, so backwards; the
    // root last).
    std::vector<int> shown(count + 1, 0);
    // Example: a root with open A, whose children are B and C, where B is closed and holds D. Then
    // shown[B] = 1, shown[A] = (1 + 0) + 1 = 2, and the root's count is 1 + 2 = 3. B gets /Count
    // -1 and A gets /Count 2.
    const auto tally = [&](size_t index) {
        for (size_t child : children[index])
            shown[index] += 1 + (m_outline[child].open ? shown[child] : 0);
    };
    for (size_t index = count; index-- > 0;)
        tally(index);
    tally(count);
    // Each item's place among its siblings.
    std::vector<size_t> places(count);
    for (const std::vector<size_t>& siblings : children)
        for (size_t place = 0; place < siblings.size(); ++place)
            places[siblings[place]] = place;
    const auto links = [&](size_t index) {
        std::string text;
        if (!children[index].empty())
            text += " /First" + reference(m_outline[children[index].front()].number) + " /Last" +
                    reference(m_outline[children[index].back()].number);
        return text;
    };
    for (size_t index = 0; index < count; ++index) {
        const OutlineItem& item = m_outline[index];
        std::string body = "<<" + item.entries;
        // /Count is left out for an item without children. A closed item gets the negative of what
        // it would show.
        if (shown[index] != 0)
            body += " /Count " + std::to_string(item.open ? shown[index] : -shown[index]);
        body += links(index);
        const size_t parent = item.parent < 0 ? count : static_cast<size_t>(item.parent);
        const std::vector<size_t>& siblings = children[parent];
        const size_t place = places[index];
        if (place + 1 < siblings.size())
            body += " /Next" + reference(m_outline[siblings[place + 1]].number);
        // Top-level items name the outline root as their parent, because their parent index is
        // negative.
        body += " /Parent" + reference(item.parent < 0 ? m_outlineRoot : m_outline[parent].number);
        if (place > 0)
            body += " /Prev" + reference(m_outline[siblings[place - 1]].number);
        putObject(item.number, body + " >>");
    }
    putObject(m_outlineRoot, "<< /Count " + std::to_string(shown[count]) + links(count) + " /Type /Outlines >>");
    return m_outlineRoot;
}

} // namespace host::detail
