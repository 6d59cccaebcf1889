/*
 * Builds small test PDFs with qpdf from a fluent PdfBuilder and reads PDFs back through qpdf and
 * poppler command-line tools. The setters only record specs. bytes() turns all the specs into
 * objects in one fixed order (page tree, annotations and form, outline, named destinations,
 * threads, information) and serializes the result to memory. Page indexes given to the setters are
 * 0-based and are checked with at() only during bytes(), so a bad index throws there. The readers
 * run external commands through runCommand and parse their text output.
 */
#include "PdfFixtures.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include "TestPaths.h"

namespace testsupport {
namespace {

using Handle = QPDFObjectHandle;

// Names are given without the slash, which is added here.
Handle name(const std::string& text) { return Handle::newName("/" + text); }
// Two decimal places with trailing zeros trimmed, so 612 writes as 612 and 72.333 as 72.33.
Handle number(double value) { return Handle::newReal(value, 2, true); }

Handle rect(double left, double bottom, double right, double top)
{
    Handle array = Handle::newArray();
    for (double value : {left, bottom, right, top})
        array.appendItem(number(value));
    return array;
}

// An /XYZ destination whose left, top and zoom are all null, which keeps the viewer's current
// values. The page must be the indirect page object.
Handle destination(const Handle& page)
{
    Handle array = Handle::newArray();
    array.appendItem(page);
    array.appendItem(name("XYZ"));
    array.appendItem(Handle::newNull());
    array.appendItem(Handle::newNull());
    array.appendItem(Handle::newNull());
    return array;
}

Handle goTo(const Handle& page)
{
    Handle action = Handle::newDictionary();
    action.replaceKey("/S", name("GoTo"));
    action.replaceKey("/D", destination(page));
    return action;
}

// Escapes only the three characters special in a literal string; every other byte, non-ASCII
// included, passes through unchanged.
std::string escapeLiteral(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

// The first line is 24 pt and sits 72 points below the top; later lines are 14 pt. The baseline
// drops 36 after the first line and 20 after each other line, so a 792-high page gets 720, 684,
// 664 and so on. Each line is its own BT/ET block, so its Td is absolute.
std::string pageContent(double height, const std::vector<std::string>& lines)
{
    std::ostringstream content;
    double y = height - 72;
    for (size_t index = 0; index < lines.size(); ++index) {
        content << "BT /F1 " << (index == 0 ? 24 : 14) << " Tf 72 " << y << " Td (" << escapeLiteral(lines[index])
                << ") Tj ET\n";
        y -= index == 0 ? 36 : 20;
    }
    return content.str();
}

} // namespace

PdfBuilder::PdfBuilder() = default;

// The calls that add to a page act on the most recent one, and throw logic_error before any page
// exists.
PdfBuilder::Page& PdfBuilder::lastPage()
{
    if (m_pages.empty())
        throw std::logic_error("PdfBuilder: add a page first");
    return m_pages.back();
}

PdfBuilder& PdfBuilder::labelPrefix(const std::string& prefix)
{
    m_prefix = prefix;
    return *this;
}

// Every page starts with one label line: the prefix in force at this call, then the 1-based page
// number. With prefix "Page " the third page shows "Page 3", so labelPrefix must come first.
PdfBuilder& PdfBuilder::page(double width, double height, int rotation)
{
    Page page;
    page.width = width;
    page.height = height;
    page.rotation = rotation;
    page.lines.push_back(m_prefix + std::to_string(m_pages.size() + 1));
    // The spec is copied into m_pages, and its index there is the page's index everywhere else.
    m_pages.push_back(page);
    return *this;
}

PdfBuilder& PdfBuilder::pages(int count, double width, double height)
{
    for (int index = 0; index < count; ++index)
        page(width, height);
    return *this;
}

// The default dimensions are still recorded, but bytes() writes no /MediaBox or /Rotate for this
// page, so the page takes them from the root.
PdfBuilder& PdfBuilder::inheritingPage()
{
    page();
    m_pages.back().inherits = true;
    return *this;
}

PdfBuilder& PdfBuilder::rootMediaBox(double width, double height)
{
    // bytes() writes a root /MediaBox only when width is positive.
    m_rootWidth = width;
    m_rootHeight = height;
    return *this;
}

PdfBuilder& PdfBuilder::rootRotation(int rotation)
{
    // bytes() writes a root /Rotate only when rotation is 0 or more.
    m_rootRotation = rotation;
    return *this;
}

PdfBuilder& PdfBuilder::text(const std::string& line)
{
    lastPage().lines.push_back(line);
    return *this;
}

PdfBuilder& PdfBuilder::box(const std::string& key, double left, double bottom, double right, double top)
{
    // The key is given without the slash, as in "CropBox". A later call with the same key wins,
    // because replaceKey overwrites.
    lastPage().boxes.emplace_back("/" + key, std::vector<double>{left, bottom, right, top});
    return *this;
}

PdfBuilder& PdfBuilder::inheritedResources(bool on)
{
    m_inheritedResources = on;
    return *this;
}

PdfBuilder& PdfBuilder::treeFanout(int kids)
{
    // A value of 0 or less hangs every page directly under the root. A positive value groups pages
    // into intermediate /Pages nodes of at most that many pages each.
    m_fanout = kids;
    return *this;
}

PdfBuilder& PdfBuilder::bookmark(const std::string& title, int targetPage, int depth, bool useAction)
{
    // A depth deeper than one level below the previous item is clamped in bytes().
    m_bookmarks.push_back({title, targetPage, depth, useAction});
    return *this;
}

PdfBuilder& PdfBuilder::linkToDest(int onPage, int targetPage)
{
    m_links.push_back({onPage, LinkKind::Dest, targetPage, {}});
    return *this;
}

PdfBuilder& PdfBuilder::linkToAction(int onPage, int targetPage)
{
    m_links.push_back({onPage, LinkKind::Action, targetPage, {}});
    return *this;
}

PdfBuilder& PdfBuilder::linkToNamed(int onPage, const std::string& destinationName)
{
    // The target page is unused (-1); the name is resolved in bytes() against the namedDestination
    // calls.
    m_links.push_back({onPage, LinkKind::Named, -1, destinationName});
    return *this;
}

PdfBuilder& PdfBuilder::namedDestination(const std::string& destinationName, int targetPage, bool inCatalogDests)
{
    // inCatalogDests puts the destination in the catalog's /Dests dictionary; otherwise it goes
    // into the /Names /Dests tree.
    m_named.push_back({destinationName, targetPage, inCatalogDests});
    return *this;
}

PdfBuilder& PdfBuilder::thread(const std::string& title, const std::vector<int>& beadPages)
{
    m_threads.push_back({title, beadPages});
    return *this;
}

PdfBuilder& PdfBuilder::textField(const std::string& fullName, int onPage, const std::string& value,
                                  const FieldKind& kind)
{
    // Repeating a fullName adds another widget to the same field, and only the first call's value
    // and kind are used.
    m_fields.push_back({fullName, onPage, value, kind});
    return *this;
}

PdfBuilder& PdfBuilder::info(const std::string& key, const std::string& value)
{
    m_info.emplace_back(key, value);
    return *this;
}

PdfBuilder& PdfBuilder::encryptWithoutModify(const std::string& userPassword, const std::string& ownerPassword)
{
    m_encrypt = true;
    m_userPassword = userPassword;
    m_ownerPassword = ownerPassword;
    return *this;
}

PdfBuilder& PdfBuilder::damaged()
{
    m_damaged = true;
    return *this;
}

std::string PdfBuilder::bytes() const
{
    QPDF qpdf;
    // emptyPDF gives a catalog and an empty page tree root, which the steps below fill in.
    qpdf.emptyPDF();
    Handle catalog = qpdf.getRoot();
    Handle root = catalog.getKey("/Pages");

    Handle font = Handle::newDictionary();
    font.replaceKey("/Type", name("Font"));
    font.replaceKey("/Subtype", name("Type1"));
    font.replaceKey("/BaseFont", name("Helvetica"));
    font.replaceKey("/Encoding", name("WinAnsiEncoding"));
    // One indirect font object is shared by every page's resources and by the form's default
    // resources.
    font = qpdf.makeIndirectObject(font);
    // Each call builds a fresh direct dictionary, so every page gets its own resources that point
    // at the same font.
    auto fontResources = [&] {
        Handle fonts = Handle::newDictionary();
        fonts.replaceKey("/F1", font);
        Handle resources = Handle::newDictionary();
        resources.replaceKey("/Font", fonts);
        return resources;
    };
    if (m_inheritedResources)
        root.replaceKey("/Resources", qpdf.makeIndirectObject(fontResources()));
    if (m_rootWidth > 0)
        root.replaceKey("/MediaBox", rect(0, 0, m_rootWidth, m_rootHeight));
    if (m_rootRotation >= 0)
        root.replaceKey("/Rotate", Handle::newInteger(m_rootRotation));

    // ---- Pages and the page tree ----
    std::vector<Handle> pages;
    for (const Page& spec : m_pages) {
        // An inheriting page lays out its text against the root height when one is set, because
        // its own height is not written.
        const double height = spec.inherits && m_rootHeight > 0 ? m_rootHeight : spec.height;
        Handle page = Handle::newDictionary();
        page.replaceKey("/Type", name("Page"));
        if (!spec.inherits) {
            page.replaceKey("/MediaBox", rect(0, 0, spec.width, spec.height));
            if (spec.rotation != 0)
                page.replaceKey("/Rotate", Handle::newInteger(spec.rotation));
        }
        for (const auto& [key, numbers] : spec.boxes)
            page.replaceKey(key, rect(numbers[0], numbers[1], numbers[2], numbers[3]));
        if (!m_inheritedResources)
            page.replaceKey("/Resources", fontResources());
        page.replaceKey("/Contents", qpdf.newStream(pageContent(height, spec.lines)));
        // Pages are made indirect first. Later replaceKey calls through these handles, for
        // /Parent, /Annots and /B, change the stored objects.
        pages.push_back(qpdf.makeIndirectObject(page));
    }
    Handle rootKids = Handle::newArray();
    if (m_fanout <= 0) {
        for (auto& page : pages) {
            page.replaceKey("/Parent", root);
            rootKids.appendItem(page);
        }
    } else {
        // With 5 pages and fanout 2, the nodes hold pages {0,1}, {2,3} and {4}, with /Count 2, 2
        // and 1, and the root gets /Count 5.
        for (size_t first = 0; first < pages.size(); first += m_fanout) {
            Handle node = qpdf.makeIndirectObject(Handle::newDictionary());
            node.replaceKey("/Type", name("Pages"));
            node.replaceKey("/Parent", root);
            Handle kids = Handle::newArray();
            const size_t end = std::min(pages.size(), first + m_fanout);
            for (size_t index = first; index < end; ++index) {
                pages[index].replaceKey("/Parent", node);
                kids.appendItem(pages[index]);
            }
            node.replaceKey("/Kids", kids);
            node.replaceKey("/Count", Handle::newInteger(static_cast<long long>(end - first)));
            rootKids.appendItem(node);
        }
    }
    root.replaceKey("/Kids", rootKids);
    root.replaceKey("/Count", Handle::newInteger(static_cast<long long>(pages.size())));

    // ---- Annotations: links, then widgets, in call order ----
    std::map<int, Handle> annots;
    // One /Annots array is made per page on first use and attached only after all links and
    // widgets are placed, so both kinds share it in call order.
    auto annotsOf = [&](int index) -> Handle& {
        auto& array = annots[index];
        if (!array.isInitialized())
            array = Handle::newArray();
        return array;
    };
    std::map<int, int> annotsPlaced;
    // Stacks default rectangles down a page. The nth one placed on a page, counting from 0, has
    // its top at height - 150 - 30n and runs from x 72 to 300, 20 points tall. On a 792-high page
    // these are [72 622 300 642], then [72 592 300 612]. An index past the recorded pages uses
    // 792.
    auto nextRect = [&](int index) {
        const double top = (index < static_cast<int>(m_pages.size()) ? m_pages[index].height : 792) - 150
                           - 30.0 * annotsPlaced[index]++;
        return rect(72, top - 20, 300, top);
    };
    // A named link uses a name object for a catalog /Dests entry and a string for a tree entry,
    // matching how each is stored below. A name never declared with namedDestination looks up
    // false here and is written as a string. For a repeated name, the last call decides.
    std::map<std::string, bool> namedInCatalog;
    for (const Named& named : m_named)
        namedInCatalog[named.name] = named.inCatalog;
    for (const Link& link : m_links) {
        Handle annot = Handle::newDictionary();
        annot.replaceKey("/Type", name("Annot"));
        annot.replaceKey("/Subtype", name("Link"));
        annot.replaceKey("/Rect", nextRect(link.onPage));
        // A border width of 0 draws no border.
        annot.replaceKey("/Border", Handle::parse("[0 0 0]"));
        // at() throws out_of_range when a link names a page that was never added.
        annot.replaceKey("/P", pages.at(link.onPage));
        switch (link.kind) {
        case LinkKind::Dest:
            annot.replaceKey("/Dest", destination(pages.at(link.targetPage)));
            break;
        case LinkKind::Action:
            annot.replaceKey("/A", goTo(pages.at(link.targetPage)));
            break;
        case LinkKind::Named:
            annot.replaceKey("/Dest", namedInCatalog[link.name] ? name(link.name) : Handle::newString(link.name));
            break;
        }
        annotsOf(link.onPage).appendItem(qpdf.makeIndirectObject(annot));
    }

    if (!m_fields.empty()) {
        Handle form = Handle::newDictionary();
        Handle fields = Handle::newArray();
        Handle helv = Handle::newDictionary();
        helv.replaceKey("/Helv", font);
        Handle dr = Handle::newDictionary();
        dr.replaceKey("/Font", helv);
        form.replaceKey("/DR", dr);
        // Font size 0 asks viewers to size the text automatically. No appearance streams are
        // written, and /NeedAppearances asks viewers to build them.
        form.replaceKey("/DA", Handle::newString("/Helv 0 Tf 0 g"));
        form.replaceKey("/NeedAppearances", Handle::newBool(true));
        // Terminal fields by full name, with the pages of their widgets.
        std::map<std::string, std::vector<const Field*>> widgetsOf;
        std::vector<std::string> order;
        for (const Field& field : m_fields) {
            if (!widgetsOf.count(field.fullName))
                order.push_back(field.fullName);
            widgetsOf[field.fullName].push_back(&field);
        }
        std::map<std::string, Handle> nodes;
        // Splits the full name on dots and creates each missing ancestor as an indirect node whose
        // /T is only its own part. A node is linked under its parent's /Kids, or into /Fields at
        // the top level, so "a.b" and "a.c" share the node for "a". Returns the node of the last
        // part.
        auto nodeFor = [&](const std::string& fullName) {
            Handle parent;
            std::string path;
            std::istringstream parts(fullName);
            std::string part;
            while (std::getline(parts, part, '.')) {
                path += (path.empty() ? "" : ".") + part;
                auto found = nodes.find(path);
                if (found == nodes.end()) {
                    Handle node = qpdf.makeIndirectObject(Handle::newDictionary());
                    node.replaceKey("/T", Handle::newString(part));
                    if (parent.isInitialized()) {
                        node.replaceKey("/Parent", parent);
                        if (!parent.hasKey("/Kids"))
                            parent.replaceKey("/Kids", Handle::newArray());
                        parent.getKey("/Kids").appendItem(node);
                    } else {
                        fields.appendItem(node);
                    }
                    found = nodes.emplace(path, node).first;
                }
                parent = found->second;
            }
            return parent;
        };
        // Turns a dictionary into a widget on its page and appends it to that page's annotations.
        // A kind.rect of exactly four numbers is used as given; anything else takes the next
        // stacked rectangle. /F 4 sets the Print flag.
        auto widgetKeys = [&](Handle& widget, const Field& spec) {
            const int onPage = spec.page;
            widget.replaceKey("/Type", name("Annot"));
            widget.replaceKey("/Subtype", name("Widget"));
            const std::vector<double>& box = spec.kind.rect;
            widget.replaceKey("/Rect", box.size() == 4 ? rect(box[0], box[1], box[2], box[3]) : nextRect(onPage));
            widget.replaceKey("/F", Handle::newInteger(4));
            widget.replaceKey("/P", pages.at(onPage));
            annotsOf(onPage).appendItem(widget);
        };
        for (const std::string& fullName : order) {
            Handle field = nodeFor(fullName);
            const auto& widgets = widgetsOf[fullName];
            // Field-level keys come from the first spec with this name. Later specs only place
            // extra widgets.
            field.replaceKey("/FT", name("Tx"));
            field.replaceKey("/V", Handle::newString(widgets.front()->value));
            const FieldKind& kind = widgets.front()->kind;
            if (kind.flags != 0)
                field.replaceKey("/Ff", Handle::newInteger(kind.flags));
            if (kind.maxLength != 0)
                field.replaceKey("/MaxLen", Handle::newInteger(kind.maxLength));
            if (!kind.appearance.empty())
                field.replaceKey("/DA", Handle::newString(kind.appearance));
            // A field with one widget is merged with it: the field dictionary itself gets the
            // widget keys. With more widgets, each is a separate indirect kid that points back
            // through /Parent.
            if (widgets.size() == 1) {
                widgetKeys(field, *widgets.front());
                continue;
            }
            Handle kids = Handle::newArray();
            for (const Field* spec : widgets) {
                Handle widget = qpdf.makeIndirectObject(Handle::newDictionary());
                widget.replaceKey("/Parent", field);
                widgetKeys(widget, *spec);
                kids.appendItem(widget);
            }
            field.replaceKey("/Kids", kids);
        }
        form.replaceKey("/Fields", fields);
        catalog.replaceKey("/AcroForm", qpdf.makeIndirectObject(form));
    }
    for (auto& [index, array] : annots)
        pages.at(index).replaceKey("/Annots", array);

    // ---- Outline ----
    if (!m_bookmarks.empty()) {
        Handle outlines = qpdf.makeIndirectObject(Handle::newDictionary());
        outlines.replaceKey("/Type", name("Outlines"));
        // parents[d] is the node that items at depth d hang under, and lastChild[d] is the
        // previous sibling at that depth. A depth more than one below the current nesting is
        // clamped, so depth 5 right after a depth-0 item becomes depth 1, and the first item is
        // always depth 0.
        std::vector<Handle> parents{outlines};
        std::vector<Handle> lastChild{Handle()};
        std::vector<Handle> all;
        for (const Bookmark& spec : m_bookmarks) {
            const size_t depth = std::min<size_t>(spec.depth, parents.size() - 1);
            // Resizing drops the deeper levels, so the next deeper item starts a new child list
            // instead of continuing an old one.
            parents.resize(depth + 1);
            lastChild.resize(depth + 1);
            Handle item = qpdf.makeIndirectObject(Handle::newDictionary());
            item.replaceKey("/Title", Handle::newUnicodeString(spec.title));
            item.replaceKey("/Parent", parents[depth]);
            if (spec.useAction)
                item.replaceKey("/A", goTo(pages.at(spec.page)));
            else
                item.replaceKey("/Dest", destination(pages.at(spec.page)));
            if (lastChild[depth].isInitialized()) {
                lastChild[depth].replaceKey("/Next", item);
                item.replaceKey("/Prev", lastChild[depth]);
            } else {
                parents[depth].replaceKey("/First", item);
            }
            parents[depth].replaceKey("/Last", item);
            lastChild[depth] = item;
            // The new item becomes the parent for depth + 1.
            parents.push_back(item);
            lastChild.push_back(Handle());
            all.push_back(item);
        }
        // Every item open: /Count is the number of all descendants.
        std::map<QPDFObjGen, int> counts;
        // Walking in reverse counts every child before its parent. An item's total is final when
        // it is reached, and it adds itself plus its descendants to its parent; items without
        // children get no /Count. For example, A with children B and C, where B has child D: B
        // gets /Count 1, A gets 3 and the outline root 4.
        for (auto item = all.rbegin(); item != all.rend(); ++item) {
            const int own = counts[item->getObjGen()];
            if (own > 0)
                item->replaceKey("/Count", Handle::newInteger(own));
            counts[item->getKey("/Parent").getObjGen()] += own + 1;
        }
        outlines.replaceKey("/Count", Handle::newInteger(counts[outlines.getObjGen()]));
        catalog.replaceKey("/Outlines", outlines);
    }

    // ---- Named destinations ----
    std::vector<const Named*> inTree;
    Handle catalogDests = Handle::newDictionary();
    for (const Named& named : m_named) {
        if (named.inCatalog)
            catalogDests.replaceKey("/" + named.name, destination(pages.at(named.page)));
        else
            inTree.push_back(&named);
    }
    if (catalogDests.getKeys().size() > 0)
        catalog.replaceKey("/Dests", qpdf.makeIndirectObject(catalogDests));
    if (!inTree.empty()) {
        // A single tree node holds a flat /Names array, whose keys must be in sorted order; they
        // are sorted here by std::string byte order.
        std::sort(inTree.begin(), inTree.end(), [](const Named* a, const Named* b) { return a->name < b->name; });
        Handle namesArray = Handle::newArray();
        for (const Named* named : inTree) {
            namesArray.appendItem(Handle::newString(named->name));
            namesArray.appendItem(destination(pages.at(named->page)));
        }
        Handle tree = Handle::newDictionary();
        tree.replaceKey("/Names", namesArray);
        Handle names = Handle::newDictionary();
        names.replaceKey("/Dests", qpdf.makeIndirectObject(tree));
        catalog.replaceKey("/Names", names);
    }

    // ---- Article threads ----
    if (!m_threads.empty()) {
        Handle threads = Handle::newArray();
        std::map<int, Handle> beadsOnPage;
        for (const Thread& spec : m_threads) {
            Handle thread = qpdf.makeIndirectObject(Handle::newDictionary());
            thread.replaceKey("/Type", name("Thread"));
            Handle info = Handle::newDictionary();
            info.replaceKey("/Title", Handle::newUnicodeString(spec.title));
            thread.replaceKey("/I", info);
            std::vector<Handle> beads;
            for (int onPage : spec.pages) {
                Handle bead = qpdf.makeIndirectObject(Handle::newDictionary());
                bead.replaceKey("/Type", name("Bead"));
                bead.replaceKey("/T", thread);
                bead.replaceKey("/P", pages.at(onPage));
                // Every bead gets the same fixed rectangle, whatever the page size.
                bead.replaceKey("/R", rect(72, 72, 540, 700));
                beads.push_back(bead);
                auto& list = beadsOnPage[onPage];
                if (!list.isInitialized())
                    list = Handle::newArray();
                list.appendItem(bead);
            }
            for (size_t index = 0; index < beads.size(); ++index) {
                // The beads form a ring. /N of the last points to the first and /V of the first
                // points to the last, and a thread with one bead points to itself both ways.
                beads[index].replaceKey("/N", beads[(index + 1) % beads.size()]);
                beads[index].replaceKey("/V", beads[(index + beads.size() - 1) % beads.size()]);
            }
            // A thread with no pages gets no /F, but is still listed in /Threads.
            if (!beads.empty())
                thread.replaceKey("/F", beads.front());
            threads.appendItem(thread);
        }
        for (auto& [index, list] : beadsOnPage)
            pages.at(index).replaceKey("/B", list);
        catalog.replaceKey("/Threads", threads);
    }

    if (!m_info.empty()) {
        Handle info = qpdf.makeIndirectObject(Handle::newDictionary());
        for (const auto& [key, value] : m_info)
            info.replaceKey("/" + key, Handle::newUnicodeString(value));
        // Keys are given without the slash, and values are written as Unicode text strings.
        qpdf.getTrailer().replaceKey("/Info", info);
    }

    QPDFWriter writer(qpdf);
    writer.setOutputMemory();
    // A fixed /ID keeps the trailer from varying between runs.
    writer.setStaticID(true);
    // Classic cross-reference tables, so that damaged() has one to break.
    writer.setObjectStreamMode(qpdf_o_disable);
    if (m_encrypt)
        writer.setR6EncryptionParameters(m_userPassword.c_str(), m_ownerPassword.c_str(), true, true, false, false,
                                         false, false, qpdf_r3p_full, true);
    writer.write();
    auto buffer = writer.getBufferSharedPointer();
    std::string result(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
    if (m_damaged) {
        // Point startxref at the header and garble the table's keyword: the
        // objects are all there, but only a reader that scans for them finds
        // them.
        const size_t start = result.rfind("startxref");
        // The last "\nxref" is used, which is the final table in the file.
        const size_t table = result.rfind("\nxref");
        if (start == std::string::npos || table == std::string::npos)
            throw std::logic_error("PdfBuilder: no cross-reference table to damage");
        // Both edits keep their length. "xref" becomes "xrfx", and a startxref offset of, say,
        // 1234 becomes 0009, so no other byte moves.
        result.replace(table + 1, 4, "xrfx");
        const size_t numberStart = result.find_first_of("0123456789", start);
        const size_t numberEnd = result.find_first_not_of("0123456789", numberStart);
        result.replace(numberStart, numberEnd - numberStart, std::string(numberEnd - numberStart - 1, '0') + "9");
    }
    return result;
}

void PdfBuilder::write(const std::string& path) const
{
    const std::string data = bytes();
    // The whole file is built in memory first. A failure to open or to write throws runtime_error.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out)
        throw std::runtime_error("PdfBuilder: cannot write " + path);
}

// ---- Reading back --------------------------------------------------------

bool qpdfCheck(const std::string& path, std::string* report)
{
    std::string output;
    const int status = runCommand("qpdf --check " + shellQuoted(path), output);
    if (report)
        *report = output;
    // Passes only on exit status 0 with qpdf's no-errors line present and no WARNING anywhere in
    // the output. When report is non-null it always receives the full output.
    return status == 0 && output.find("No syntax or stream encoding errors") != std::string::npos
           && output.find("WARNING") == std::string::npos;
}

bool qpdfCheckLinearization(const std::string& path, std::string* report)
{
    std::string output;
    const int status = runCommand("qpdf --check-linearization " + shellQuoted(path), output);
    if (report)
        *report = output;
    return status == 0 && output.find("no linearization errors") != std::string::npos;
}

std::string pdfText(const std::string& path, int firstPage, int lastPage)
{
    std::string command = "pdftotext -q";
    // With firstPage <= 0 every page is extracted; with lastPage <= 0 only firstPage is.
    if (firstPage > 0)
        command += " -f " + std::to_string(firstPage) + " -l " + std::to_string(lastPage > 0 ? lastPage : firstPage);
    std::string output;
    runCommand(command + " " + shellQuoted(path) + " -", output);
    std::string folded;
    bool space = false;
    // Runs of whitespace fold to one space, and leading and trailing whitespace are dropped. For
    // example, "  a\n\fb \n" becomes "a b".
    for (char c : output) {
        if (c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r') {
            space = !folded.empty();
        } else {
            if (space)
                folded += ' ';
            space = false;
            folded += c;
        }
    }
    return folded;
}

CompositeFonts pdfCompositeFonts(const std::string& path)
{
    CompositeFonts fonts;
    std::string output;
    runCommand("pdffonts " + shellQuoted(path), output);
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // Only pdffonts lines containing " CID " are kept as composite fonts.
        if (line.find(" CID ") == std::string::npos)
            continue;
        fonts.lines.push_back(line);
        // "ABCDEF+Name ... Identity-H  yes yes yes": a subset, embedded, with ToUnicode.
        if (line.size() < 7 || line[6] != '+' || line.find("Identity-H       yes yes yes") == std::string::npos)
            fonts.lacking.push_back(line);
    }
    fonts.sharedTags = subsetTagsSharedByDifferentFonts(path);
    return fonts;
}

std::vector<std::string> subsetTagsSharedByDifferentFonts(const std::string& path)
{
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processFile(path.c_str());
    std::map<std::string, std::set<std::string>> filesByName;
    for (Handle object : pdf.getAllObjects()) {
        if (!object.isDictionary() || !object.getKey("/Type").isNameAndEquals("/FontDescriptor") ||
            !object.getKey("/FontName").isName())
            continue;
        // substr(1) drops the name's leading slash.
        const std::string fontName = object.getKey("/FontName").getName().substr(1);
        // A tag is six uppercase letters and a '+', with at least one character after it.
        const bool tagged = fontName.size() > 7 && fontName[6] == '+' &&
                            std::all_of(fontName.begin(), fontName.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; });
        if (!tagged)
            continue;
        for (const char* key : {"/FontFile", "/FontFile2", "/FontFile3"}) {
            Handle file = object.getKey(key);
            if (!file.isStream())
                continue;
            // Font programs are compared after full decoding, so the same program stored with
            // different filters is still one entry.
            const std::shared_ptr<Buffer> data = file.getStreamData(qpdf_dl_all);
            filesByName[fontName].insert(std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()));
        }
    }
    std::vector<std::string> shared;
    // Only names that map to more than one distinct program are reported, each with its count.
    for (const auto& [fontName, files] : filesByName)
        if (files.size() > 1)
            shared.push_back(fontName + " (" + std::to_string(files.size()) + " different font files)");
    return shared;
}

int embeddedFontPrograms(const std::string& path, const std::string& fontName)
{
    QPDF pdf;
    pdf.processFile(path.c_str());
    std::set<QPDFObjGen> programs;
    for (Handle object : pdf.getAllObjects()) {
        if (!object.isDictionary() || !object.getKey("/Type").isNameAndEquals("/FontDescriptor") ||
            (!fontName.empty() && !object.getKey("/FontName").isNameAndEquals(fontName)))
            continue;
        for (const char* key : {"/FontFile", "/FontFile2", "/FontFile3"})
            if (object.getKey(key).isStream())
                programs.insert(object.getKey(key).getObjGen());
    }
    // Programs are counted by object, so several descriptors sharing one stream count it once.
    return static_cast<int>(programs.size());
}

std::vector<std::string> pdfTextLines(const std::string& path, int firstPage, int lastPage)
{
    std::string command = "pdftotext -q";
    if (firstPage > 0)
        command += " -f " + std::to_string(firstPage) + " -l " + std::to_string(lastPage > 0 ? lastPage : firstPage);
    std::string output;
    runCommand(command + " " + shellQuoted(path) + " -", output);
    for (const char* mark : {"\xE2\x80\xAA", "\xE2\x80\xAB", "\xE2\x80\xAC", "\xE2\x80\xAD", "\xE2\x80\xAE"})
        for (size_t at = output.find(mark); at != std::string::npos; at = output.find(mark, at))
            output.erase(at, 3);
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        std::string line = output.substr(start, end - start);
        // Form feeds are removed, trailing spaces and carriage returns trimmed, and lines left
        // empty dropped.
        line.erase(std::remove(line.begin(), line.end(), '\f'), line.end());
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::string withoutBlanks(std::string text)
{
    text.erase(std::remove_if(text.begin(), text.end(),
                              [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f'; }),
               text.end());
    return text;
}

std::string pdfCharacters(const std::string& path, int firstPage, int lastPage)
{
    std::string characters;
    for (const std::string& line : pdfTextLines(path, firstPage, lastPage))
        characters += withoutBlanks(line);
    return characters;
}

int pdfInfoPages(const std::string& path)
{
    std::string output;
    if (runCommand("pdfinfo " + shellQuoted(path), output) != 0)
        return -1;
    const size_t at = output.find("Pages:");
    if (at == std::string::npos)
        return -1;
    // atoi skips the spaces after "Pages:" and gives 0 when no digits follow. -1 means pdfinfo
    // failed or printed no page count.
    return std::atoi(output.c_str() + at + 6);
}

std::pair<double, double> pdfInfoPageSize(const std::string& path)
{
    std::string output;
    if (runCommand("pdfinfo " + shellQuoted(path), output) != 0)
        return {0, 0};
    // "Page size:      1300 x 900 pts"
    const size_t at = output.find("Page size:");
    double width = 0;
    double height = 0;
    // Returns {0, 0} when pdfinfo fails, prints no page size, or the two numbers do not parse.
    if (at == std::string::npos || std::sscanf(output.c_str() + at + 10, " %lf x %lf", &width, &height) != 2)
        return {0, 0};
    return {width, height};
}

int storedAnnotations(const std::string& path, const std::string& subtype)
{
    std::string output;
    // Exit status 3: read with warnings.
    const int status = runCommand("qpdf --json --json-key=qpdf " + shellQuoted(path) + " 2>/dev/null", output);
    if (status != 0 && status != 3)
        return -1;
    // Matches the exact JSON text, spacing included, in qpdf's dump of every object in the file.
    // Objects of that subtype count whether or not a page lists them.
    const std::string entry = "\"/Subtype\": \"/" + subtype + "\"";
    int count = 0;
    // The search restarts one byte past each match, so every occurrence is counted once.
    for (size_t at = output.find(entry); at != std::string::npos; at = output.find(entry, at + 1))
        ++count;
    return count;
}

} // namespace testsupport
