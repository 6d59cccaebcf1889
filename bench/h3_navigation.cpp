// Navigation objects against qpdf's own helpers, in the same process, on a
// generated document:
//   1. read every link's action and target page, and every bookmark's
//      title, action and target page (a quarter, half and all of the size);
//   2. look names up in a /Dests name tree (500, 5,000 and 50,000 names, tree
//      written by qpdf's name-tree helper).
//
//   h3_navigation [--links N] [--bookmarks N] [--names N] [--repeat N]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "BenchSupport.h"
#include "TestPaths.h"
#include "host/annotations.h"
#include "host/named_dests.h"
#include "host/outlines.h"

namespace {

// Every generated document has this many empty pages, and link, bookmark and name targets all wrap
// around this count.
constexpr int Pages = 1000;

struct Options {
    int links = 100000;
    int bookmarks = 20000;
    int names = 50000;
    int repeat = 3;
};

// Builds a destination array of the form [page /Fit], with the page given as the page object
// itself.
QPDFObjectHandle fitDest(QPDFObjectHandle page)
{
    QPDFObjectHandle array = QPDFObjectHandle::newArray();
    array.appendItem(page);
    array.appendItem(QPDFObjectHandle::newName("/Fit"));
    return array;
}

// Names are zero-padded to six digits, so nameOf(42) is "n000042" and lexical order matches
// numeric order up to 999,999. The buffer also has room for wider indices.
std::string nameOf(int index)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "n%06d", index);
    return buffer;
}

// Links spread over the pages (half with /A, half with /Dest), bookmarks
// in two levels (groups of 20) with /Dest, and `names` named destinations
// in a name tree written by qpdf.
void writeDocument(const std::string& path, int links, int bookmarks, int names)
{
    QPDF qpdf;
    qpdf.emptyPDF();
    std::vector<QPDFObjectHandle> pages;
    for (int index = 0; index < Pages; ++index) {
        // Each page gets an empty content stream and no resources.
        QPDFObjectHandle page = QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 612 792] >>");
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&qpdf, ""));
        qpdf.addPage(qpdf.makeIndirectObject(page), false);
    }
    pages = qpdf.getAllPages();
    // There is one /Annots array per page, filled first and attached afterwards, so each page's
    // key is replaced only once.
    std::vector<QPDFObjectHandle> annots(Pages, QPDFObjectHandle());
    for (auto& array : annots)
        array = QPDFObjectHandle::newArray();
    for (int index = 0; index < links; ++index) {
        QPDFObjectHandle link = QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] >>");
        // Link i sits on page i % Pages and targets page (i * 7) % Pages. Link 3 is on page 3 with
        // an /A GoTo action to page 21; link 4 is on page 4 with a /Dest to page 28.
        QPDFObjectHandle target = pages[(index * 7) % Pages];
        if (index % 2) {
            QPDFObjectHandle action = QPDFObjectHandle::newDictionary();
            action.replaceKey("/S", QPDFObjectHandle::newName("/GoTo"));
            action.replaceKey("/D", fitDest(target));
            link.replaceKey("/A", action);
        } else {
            link.replaceKey("/Dest", fitDest(target));
        }
        annots[index % Pages].appendItem(qpdf.makeIndirectObject(link));
    }
    for (int index = 0; index < Pages; ++index)
        pages[index].replaceKey("/Annots", annots[index]);

    QPDFObjectHandle outlines = qpdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines >>"));
    QPDFObjectHandle previousTop;
    int topCount = 0;
    for (int index = 0; index < bookmarks; ++index) {
        // Bookmarks 0, 20, 40 and so on are top-level. Each one in between becomes a child of the
        // latest top-level item, which always exists because index 0 is top-level.
        const bool top = index % 20 == 0;
        QPDFObjectHandle item = qpdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString("Bookmark " + std::to_string(index)));
        item.replaceKey("/Dest", fitDest(pages[index % Pages]));
        bench::appendOutlineChild(top ? outlines : previousTop, item);
        if (top) {
            previousTop = item;
            ++topCount;
        }
    }
    // /Count holds only the number of top-level items.
    outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(topCount));
    qpdf.getRoot().replaceKey("/Outlines", outlines);

    // measureReading passes 0 names, so its documents carry an empty /Dests tree.
    auto tree = QPDFNameTreeObjectHelper::newEmpty(qpdf);
    for (int index = 0; index < names; ++index)
        tree.insert(nameOf(index), fitDest(pages[index % Pages]));
    QPDFObjectHandle namesDict = QPDFObjectHandle::newDictionary();
    namesDict.replaceKey("/Dests", tree.getObjectHandle());
    qpdf.getRoot().replaceKey("/Names", namesDict);

    QPDFWriter writer(qpdf, path.c_str());
    // Objects are written into object streams, so both readers must unpack them.
    writer.setObjectStreamMode(qpdf_o_generate);
    writer.write();
}

// Ours: every link's action and page, every bookmark's title, action and
// page. Answers a checksum so that nothing is optimised away.
long ourReading(const std::string& path)
{
    using namespace host;
    PDDoc doc = openDocument(ASPathName(path));
    long sum = 0;
    const int count = pageCount(doc);
    for (int index = 0; index < count; ++index) {
        PDPage page = acquirePage(doc, index);
        // Every annotation is read as a link, which holds for the documents written here.
        const int links = annotCount(page);
        for (int at = 0; at < links; ++at) {
            PDAction action = linkAction(annotAt(page, at));
            // Links with /A and links with /Dest both reach a destination through
            // resolveActionDestination. The pages reported go into a sum that must equal
            // qpdfReading's, or measureReading stops.
            sum += destinationAttributes(resolveActionDestination(action, doc), doc).page;
        }
    }
    // The callback adds the same two figures for every bookmark, whatever its depth, and returns
    // true for each item.
    forEachBookmark(outlineRoot(doc), [&](const PDBookmark& item, int) {
        sum += static_cast<long>(bookmarkTitle(item).size());
        sum += destinationAttributes(resolveActionDestination(bookmarkAction(item), doc), doc).page;
        return true;
    });
    closeDocument(doc);
    return sum;
}

// The same through qpdf's helpers.
long qpdfReading(const std::string& path)
{
    QPDF qpdf;
    qpdf.processFile(path.c_str());
    // Maps each page object's id and generation to its zero-based position, which turns
    // destination arrays into the numbers compared with ours.
    std::map<QPDFObjGen, int> numbers;
    int number = 0;
    for (auto& page : qpdf.getAllPages())
        numbers[page.getObjGen()] = number++;
    long sum = 0;
    for (auto& page : QPDFPageDocumentHelper(qpdf).getAllPages()) {
        for (auto& annot : page.getAnnotations("/Link")) {
            QPDFObjectHandle dict = annot.getObjectHandle();
            // A link with an /A dictionary is read through its /D, otherwise through its /Dest;
            // only the first array item, the page, is used.
            QPDFObjectHandle dest = dict.getKey("/A").isDictionary() ? dict.getKey("/A").getKey("/D") : dict.getKey("/Dest");
            sum += numbers[dest.getArrayItem(0).getObjGen()];
        }
    }
    QPDFOutlineDocumentHelper outlines(qpdf);
    // Walks the outline depth first, adding the title length and target page of each item, the
    // same two figures ourReading adds.
    std::function<void(std::vector<QPDFOutlineObjectHelper>)> walk = [&](std::vector<QPDFOutlineObjectHelper> items) {
        for (auto& item : items) {
            sum += static_cast<long>(item.getTitle().size());
            sum += numbers[item.getDestPage().getObjGen()];
            walk(item.getKids());
        }
    };
    walk(outlines.getTopLevelOutlines());
    return sum;
}

void measureReading(const Options& options)
{
    std::printf("| reading links and bookmarks | links  | bookmarks | ours (s) | qpdf (s) | ratio | ours us/item |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    // The sizes are a quarter, a half and all of the counts. With the defaults that is 25,000,
    // 50,000 and 100,000 links beside 5,000, 10,000 and 20,000 bookmarks.
    for (int part : {4, 2, 1}) {
        const int links = options.links / part;
        const int bookmarks = options.bookmarks / part;
        const std::string path = "/tmp/h3_navigation_" + std::to_string(part) + ".pdf";
        writeDocument(path, links, bookmarks, 0);
        long ourSum = 0, theirSum = 0;
        const double ours = bench::bestTime(options.repeat, [&] { ourSum = ourReading(path); });
        const double theirs = bench::bestTime(options.repeat, [&] { theirSum = qpdfReading(path); });
        // Both readers must reach the same sum, so times are printed only when both read the same
        // pages and titles.
        if (ourSum != theirSum) {
            std::fprintf(stderr, "checksums differ: %ld and %ld\n", ourSum, theirSum);
            std::exit(1);
        }
        // us/item divides our time by links plus bookmarks: 0.5 s over 120,000 items prints 4.17.
        std::printf("| | %d | %d | %.3f | %.3f | %.2f | %.2f |\n", links, bookmarks, ours, theirs, ours / theirs,
                    ours * 1e6 / (links + bookmarks));
        std::remove(path.c_str());
    }
}

void measureLookups(const Options& options)
{
    using namespace host;
    constexpr int Lookups = 200000;
    std::printf("\n| name-tree lookup | names | ours (us/lookup) | qpdf (us/lookup) |\n|---|---|---|---|\n");
    // With the default 50,000 this tries 500, 5,000 and 50,000 names, each in a freshly written
    // file at the same path.
    for (int names : {options.names / 100, options.names / 10, options.names}) {
        const std::string path = "/tmp/h3_navigation_names.pdf";
        writeDocument(path, 0, 0, names);
        PDDoc doc = openDocument(ASPathName(path));
        QPDF qpdf;
        qpdf.processFile(path.c_str());
        // qpdf's tree helper is built once over the file's /Dests, outside the timed passes, just
        // as our document is opened once.
        QPDFNameTreeObjectHelper tree(qpdf.getRoot().getKey("/Names").getKey("/Dests"), qpdf);
        int found = 0;
        // The first lookups read the tree's objects from the file; both
        // sides are warmed by one pass before timing.
        auto ourPass = [&] {
            // Lookup i asks for name (i * 7919) % names, so names are visited out of order; with
            // 500 names, lookup 1 asks for n000419. The largest product, 199,999 * 7,919, about
            // 1.58 billion, stays within int.
            for (int index = 0; index < Lookups; ++index)
                found += !lookupNamedDestination(doc, nameOf((index * 7919) % names)).isNull();
        };
        auto theirPass = [&] {
            QPDFObjectHandle value;
            for (int index = 0; index < Lookups; ++index)
                found += tree.findObject(nameOf((index * 7919) % names), value);
        };
        ourPass();
        theirPass();
        const double ours = bench::bestTime(options.repeat, ourPass);
        const double theirs = bench::bestTime(options.repeat, theirPass);
        std::printf("| | %d | %.2f | %.2f |\n", names, ours * 1e6 / Lookups, theirs * 1e6 / Lookups);
        closeDocument(doc);
        std::remove(path.c_str());
        // Every lookup must hit. Each pass adds Lookups, run once to warm and then, as this check
        // counts, options.repeat more times within bestTime, on both sides.
        if (found != Lookups * 2 * (1 + options.repeat)) {
            std::fprintf(stderr, "lookups failed: %d\n", found);
            std::exit(1);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    // Flags come in key/value pairs: unknown keys are skipped, a trailing key without a value is
    // ignored, and --repeat is taken as given.
    for (int index = 1; index + 1 < argc; index += 2) {
        const int value = std::atoi(argv[index + 1]);
        if (!std::strcmp(argv[index], "--links"))
            options.links = value;
        else if (!std::strcmp(argv[index], "--bookmarks"))
            options.bookmarks = value;
        else if (!std::strcmp(argv[index], "--names"))
            options.names = value;
        else if (!std::strcmp(argv[index], "--repeat"))
            options.repeat = value;
    }
    measureReading(options);
    measureLookups(options);
    return 0;
}
