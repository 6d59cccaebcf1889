// The document of the split navigation benchmark, and a count of what the
// outputs of a split hold.
//
//   split_navigation_doc generate OUT.pdf [PAGES]
//       PAGES pages (2,000 by default), each printing "Page N"; an outline
//       of 50 parts, 9 chapters each and 10 sections per chapter (5,000
//       bookmarks in three levels, every one a go-to); 10 links per page
//       (20,000): go-to with explicit destinations, go-to by name, bare
//       destinations, "next page" and web addresses; and 10,000 named
//       destinations in the /Names /Dests tree.
//   split_navigation_doc count FILE...
//       prints the pages, bookmarks, named destinations and links the files
//       hold together, to compare with the source: outlines and name trees
//       are carried into each output only as far as they concern it.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "BenchSupport.h"

namespace {

using Handle = QPDFObjectHandle;

// The outline sizes multiply out into kBookmarks: each part is one item plus its chapters, and
// each chapter is one item plus its sections, so 50 * (1 + 9 * (1 + 10)) = 5,000.
constexpr int kParts = 50;
constexpr int kChaptersPerPart = 9;
constexpr int kSectionsPerChapter = 10;
constexpr int kBookmarks = kParts * (1 + kChaptersPerPart * (1 + kSectionsPerChapter));
constexpr int kLinksPerPage = 10;
// Name indexes in AddLinks are taken modulo this count, so every go-to by name uses a key that
// Generate puts in the tree.
constexpr int kNames = 10000;

Handle Name(const char* text) { return Handle::newName(text); }

// With /XYZ the array is [page /XYZ 72 700 null], a fixed left and top with a null zoom. Any other
// fit name gets only [page fit], as used for /Fit.
Handle Destination(Handle page, const char* fit = "/XYZ")
{
    Handle array = Handle::newArray();
    array.appendItem(page);
    array.appendItem(Name(fit));
    if (std::string(fit) == "/XYZ") {
        array.appendItem(Handle::newInteger(72));
        array.appendItem(Handle::newInteger(700));
        array.appendItem(Handle::newNull());
    }
    return array;
}

// The destination may be an explicit array or a name string; either way it is wrapped in a /GoTo
// action dictionary.
Handle GoTo(Handle destination)
{
    Handle action = Handle::newDictionary();
    action.replaceKey("/S", Name("/GoTo"));
    action.replaceKey("/D", destination);
    return action;
}

// Zero-pads to five digits, so index 42 gives "d00042". Links and the name tree both call this,
// which keeps their keys identical.
std::string DestinationName(int index)
{
    char text[16];
    std::snprintf(text, sizeof text, "d%05d", index);
    return text;
}

// Links of page `page`: a fixed mix, so that runs compare.
void AddLinks(QPDF& pdf, std::vector<QPDFPageObjectHelper>& pages, int page)
{
    // Targets are taken modulo the page count, so every target is a valid page index.
    const int count = static_cast<int>(pages.size());
    Handle annots = Handle::newArray();
    for (int link = 0; link < kLinksPerPage; ++link) {
        Handle annot = Handle::newDictionary();
        annot.replaceKey("/Type", Name("/Annot"));
        annot.replaceKey("/Subtype", Name("/Link"));
        annot.replaceKey("/Border", Handle::parse("[0 0 0]"));
        // Each link gets its own 20-point-high strip: link 0 covers y 100 to 120 and link 9 covers
        // 460 to 480, so no two rectangles overlap.
        annot.replaceKey("/Rect", Handle::parse("[72 " + std::to_string(100 + 40 * link) + " 300 " +
                                                std::to_string(120 + 40 * link) + "]"));
        // Spreads targets over the document: with 2,000 pages, link 3 of page 0 goes to (0 + 1 +
        // 291) % 2000 = 292.
        const int target = (page + 1 + link * 97) % count;
        switch (link) {
        // Links 0 to 3 use explicit destinations and 4 to 6 use named ones. Link 7 is a named
        // action, link 8 a web address, and link 9 a bare /Dest with /Fit, so each page holds all
        // five kinds.
        case 0: case 1: case 2: case 3:
            annot.replaceKey("/A", GoTo(Destination(pages[static_cast<size_t>(target)].getObjectHandle())));
            break;
        case 4: case 5: case 6:
            // For page 10, link 5 this is (50 + 6155) % 10000 = 6205, giving the key "d06205".
            annot.replaceKey("/A", GoTo(Handle::newString(DestinationName((page * 5 + link * 1231) % kNames))));
            break;
        case 7:
            annot.replaceKey("/A", Handle::parse("<< /S /Named /N /NextPage >>"));
            break;
        case 8:
            annot.replaceKey("/A", Handle::parse("<< /S /URI /URI (https://example.com/) >>"));
            break;
        default:
            annot.replaceKey("/Dest", Destination(pages[static_cast<size_t>(target)].getObjectHandle(), "/Fit"));
        }
        annot.replaceKey("/P", pages[static_cast<size_t>(page)].getObjectHandle());
        annots.appendItem(pdf.makeIndirectObject(annot));
    }
    // Replaces any /Annots the page had, so calling this twice for a page leaves only the second
    // set.
    pages[static_cast<size_t>(page)].getObjectHandle().replaceKey("/Annots", annots);
}

// Three levels of bookmarks spread evenly over the pages.
void AddOutline(QPDF& pdf, std::vector<QPDFPageObjectHelper>& pages)
{
    const int count = static_cast<int>(pages.size());
    Handle root = pdf.makeIndirectObject(Handle::parse("<< /Type /Outlines >>"));
    int order = 0;
    // Makes one indirect item with a title and a go-to to the given page, and leaves attaching it
    // under `parent` to bench::appendOutlineChild.
    std::function<Handle(Handle, const std::string&, int)> item = [&](Handle parent, const std::string& title,
                                                                       int page) {
        Handle dict = pdf.makeIndirectObject(Handle::newDictionary());
        dict.replaceKey("/Title", Handle::newString(title));
        dict.replaceKey("/A", GoTo(Destination(pages[static_cast<size_t>(page)].getObjectHandle())));
        bench::appendOutlineChild(parent, dict);
        return dict;
    };
    // Hands out pages in creation order, with the product computed in long. With 2,000 pages the
    // fifth item (order 4) lands on 4 * 2000 / 5000 = 1, so pages rise through the outline and
    // each page gets two or three bookmarks.
    auto pageOf = [&] { return static_cast<int>(static_cast<long>(order++) * count / kBookmarks); };
    int total = 0;
    for (int part = 0; part < kParts; ++part) {
        Handle partItem = item(root, "Part " + std::to_string(part + 1), pageOf());
        for (int chapter = 0; chapter < kChaptersPerPart; ++chapter) {
            Handle chapterItem = item(partItem, "Chapter " + std::to_string(part + 1) + "." + std::to_string(chapter + 1),
                                      pageOf());
            for (int section = 0; section < kSectionsPerChapter; ++section)
                item(chapterItem, "Section " + std::to_string(section + 1), pageOf());
            // A negative /Count marks the item closed; its size is the number of children that
            // show on opening, here the ten sections.
            chapterItem.replaceKey("/Count", Handle::newInteger(-kSectionsPerChapter));
            total += 1 + kSectionsPerChapter;
        }
        // Parts are closed too and show their nine closed chapters when opened, so the root's
        // /Count is just the 50 parts.
        partItem.replaceKey("/Count", Handle::newInteger(-kChaptersPerPart));
        // total ends as 50 * (9 * 11 + 1) = 5,000, the same as kBookmarks.
        ++total;
    }
    root.replaceKey("/Count", Handle::newInteger(kParts));
    pdf.getRoot().replaceKey("/Outlines", root);
    std::printf("bookmarks: %d\n", total);
}

int Generate(const char* path, int count)
{
    QPDF pdf;
    pdf.emptyPDF();
    // One font object is shared by the /Resources of every page.
    Handle font = pdf.makeIndirectObject(
        Handle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"));
    QPDFPageDocumentHelper helper(pdf);
    for (int page = 0; page < count; ++page) {
        Handle dict = Handle::parse("<< /Type /Page /MediaBox [0 0 612 792] >>");
        Handle resources = Handle::newDictionary();
        Handle fonts = Handle::newDictionary();
        fonts.replaceKey("/F1", font);
        resources.replaceKey("/Font", fonts);
        dict.replaceKey("/Resources", resources);
        dict.replaceKey("/Contents", Handle::newStream(&pdf, "BT /F1 24 Tf 72 720 Td (Page " + std::to_string(page + 1) +
                                                                 ") Tj ET"));
        // false appends each page at the end, so page indexes match creation order.
        helper.addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(dict)), false);
    }
    // Links and the outline need the handles of all pages, since a link may point forward; so they
    // are added only after every page exists.
    std::vector<QPDFPageObjectHelper> pages = helper.getAllPages();
    for (int page = 0; page < count; ++page)
        AddLinks(pdf, pages, page);
    AddOutline(pdf, pages);
    QPDFNameTreeObjectHelper tree = QPDFNameTreeObjectHelper::newEmpty(pdf);
    for (int index = 0; index < kNames; ++index) {
        // Gives five names per page with 2,000 pages: index 6205 lands on 6205 * 2000 / 10000 =
        // 1241.
        const int page = static_cast<int>(static_cast<long>(index) * count / kNames);
        Handle value = Handle::newDictionary();
        value.replaceKey("/D", Destination(pages[static_cast<size_t>(page)].getObjectHandle()));
        tree.insert(DestinationName(index), value);
    }
    // Replaces any existing /Names dictionary with one that holds only /Dests.
    pdf.getRoot().replaceKey("/Names", Handle::newDictionary());
    pdf.getRoot().getKey("/Names").replaceKey("/Dests", tree.getObjectHandle());
    QPDFWriter writer(pdf, path);
    // A static /ID keeps the file's identifier the same from run to run.
    writer.setStaticID(true);
    writer.setObjectStreamMode(qpdf_o_generate);
    writer.write();
    std::printf("pages: %d, links: %d, named destinations: %d\n", count, count * kLinksPerPage, kNames);
    return 0;
}

int Count(int argc, char** argv)
{
    // Totals are summed over all files, so the split outputs together can be set against the
    // source's counts.
    long pages = 0, bookmarks = 0, names = 0, links = 0;
    for (int index = 0; index < argc; ++index) {
        QPDF pdf;
        pdf.processFile(argv[index]);
        for (auto& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            ++pages;
            Handle annots = page.getObjectHandle().getKey("/Annots");
            // Every /Annots entry counts as a link, whatever its subtype; a page without an array
            // adds nothing.
            links += annots.isArray() ? annots.getArrayNItems() : 0;
        }
        // Counts each item on a level by following /Next, and descends through /First. At depth 64
        // a level is no longer walked, which bounds the recursion.
        std::function<void(Handle, int)> walk = [&](Handle item, int depth) {
            for (; item.isDictionary() && depth < 64; item = item.getKey("/Next")) {
                ++bookmarks;
                walk(item.getKey("/First"), depth + 1);
            }
        };
        Handle root = pdf.getRoot();
        if (root.getKey("/Outlines").isDictionary())
            walk(root.getKey("/Outlines").getKey("/First"), 0);
        // A file without /Names, or without /Dests, counts no named destinations.
        Handle dests = root.getKey("/Names").isDictionary() ? root.getKey("/Names").getKey("/Dests") : Handle::newNull();
        if (dests.isDictionary())
            for (auto& entry : QPDFNameTreeObjectHelper(dests, pdf)) {
                (void)entry;
                // The helper walks the tree down to its leaves, so names held under /Kids are
                // counted too.
                ++names;
            }
    }
    std::printf("files: %d, pages: %ld, bookmarks: %ld, named destinations: %ld, links: %ld\n", argc, pages, bookmarks,
                names, links);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    // PAGES goes through atoi, so text that is not a number gives 0.
    if (mode == "generate" && argc >= 3)
        return Generate(argv[2], argc > 3 ? std::atoi(argv[3]) : 2000);
    if (mode == "count")
        return Count(argc - 2, argv + 2);
    std::fprintf(stderr, "usage: split_navigation_doc generate OUT.pdf [PAGES] | count FILE...\n");
    return 2;
}
