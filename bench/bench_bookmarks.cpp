// Tree-wide bookmark operations on large generated outlines: sort by level
// 1, change the case of every title, delete dead bookmarks, edit every
// bookmark one by one. Each runs in a process of its own (open, operate,
// save) on outlines of a quarter, half and all of the size, next to qpdf
// reading the same outline as JSON. Besides the times it shows how many
// outline items the host's outline checks visited in the run.
//
//   bench_bookmarks [bookmarks]        (20,000 by default)
//   bench_bookmarks --run OP IN OUT    (one measured run; OP sort|sortall|case|dead|edit|named)
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchSupport.h"
#include "Radidezive/Engine/BookmarkActionCheck.h"
#include "Radidezive/Engine/BookmarkKeys.h"
#include "Radidezive/Engine/BookmarkProperties.h"
#include "Radidezive/Engine/BookmarkSort.h"
#include "host/actions.h"
#include "host/cabinet.h"
#include "host/named_dests.h"
#include "host/outlines.h"
#include "host/pd.h"

namespace {

constexpr int kPages = 200;
constexpr int kFanout = 4; // children per item of levels 1 to 3

const char* const kWords[] = {"annual", "Report", "budget", "SUMMARY", "chapter", "Appendix", "notes", "Index",
                              "école", "Ελλάδα", "data", "Review"};

// A title of three words picked by a simple generator.
std::string Title(unsigned& seed)
{
    std::string title;
    for (int i = 0; i < 3; ++i) {
        seed = seed * 1103515245u + 12345u;
        title += (i ? " " : "") + std::string(kWords[(seed >> 16) % std::size(kWords)]);
    }
    return title;
}

// About `bookmarks` items in four levels; one in twenty goes to a missing
// file (dead), the rest to a page of the document.
void Generate(const std::string& path, int bookmarks, bool flat)
{
    QPDF pdf;
    const std::vector<QPDFObjectHandle> pages = bench::numberedPages(pdf, kPages);
    QPDFObjectHandle outlines = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines >>"));
    unsigned seed = 7;
    int made = 0;
    std::function<void(QPDFObjectHandle, int, int)> fill = [&](QPDFObjectHandle parent, int level, int count) {
        for (int i = 0; i < count && made < bookmarks; ++i) {
            QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(Title(seed)));
            if (made % 20 == 19)
                item.replaceKey("/A", QPDFObjectHandle::parse("<< /S /GoToR /F (missing.pdf) /D [0 /Fit] >>"));
            else
                item.replaceKey("/Dest", QPDFObjectHandle::newArray({pages[made % kPages], QPDFObjectHandle::newName("/Fit")}));
            ++made;
            bench::appendOutlineChild(parent, item);
            if (level < 4 && !flat)
                fill(item, level + 1, kFanout);
        }
    };
    const int perTop = 1 + kFanout + kFanout * kFanout + kFanout * kFanout * kFanout;
    fill(outlines, 1, flat ? bookmarks : (bookmarks + perTop - 1) / perTop);
    pdf.getRoot().replaceKey("/Outlines", outlines);
    bench::writeDeterministic(pdf, path);
}

// Each bookmark in turn, depth first, walking through the host: a new
// title, blue, and a go-to action to the next page made there and then;
// with `named`, the action goes to a new named destination of that page
// (a name added to the document's name tree for each bookmark).
void EditOneByOne(const host::PDDoc& doc, bool named)
{
    std::vector<host::PDPage> pages;
    for (int i = 0; i < host::pageCount(doc); ++i)
        pages.push_back(host::acquirePage(doc, i));
    const host::ASAtom fit = host::atomFromString("Fit");
    const host::PDColorValue blue{host::PDColorSpace::RGB, {0, 0, host::FixedOne, 0}};
    const host::CosDoc cosDoc = host::cosDocOf(doc);
    const host::PDBookmark root = host::outlineRoot(doc);
    int edited = 0;
    for (host::PDBookmark item = host::bookmarkFirstChild(root); !item.isNull();) {
        host::setBookmarkTitle(item, "Edited " + std::to_string(edited));
        host::setBookmarkColor(item, blue);
        const int page = (edited + 1) % static_cast<int>(pages.size());
        const host::PDViewDestination dest =
            host::createDestination(doc, pages[static_cast<size_t>(page)], fit, host::ASFixedRect{}, 0, page);
        if (named) {
            const std::string name = "Edited." + std::to_string(edited);
            host::addNamedDestination(doc, name, dest.cosObj());
            const host::PDAction action = host::newAction(doc, host::atomFromString("GoTo"));
            host::cosDictPut(action.cosObj(), "D", host::cosNewString(cosDoc, false, name));
            host::setBookmarkAction(item, action);
        } else {
            host::setBookmarkAction(item, host::newGoToAction(doc, dest, doc));
        }
        ++edited;
        host::PDBookmark next = host::bookmarkFirstChild(item);
        for (host::PDBookmark up = item; next.isNull() && !up.isNull() && !(up == root); up = host::bookmarkParent(up))
            next = host::bookmarkNext(up);
        item = next;
    }
    for (host::PDPage& page : pages)
        host::releasePage(page);
}

int RunOne(const std::string& op, const std::string& in, const std::string& out)
{
    const host::PDDoc doc = host::openDocument(host::ASPathName(in));
    const host::PDBookmark root = host::outlineRoot(doc);
    host::ASCab cab;
    const double seconds = bench::bestTime(1, [&] {
        if (op == "sort" || op == "sortall") {
            cab.putText(kPIText, host::ASText::fromUtf8("L1"));
            cab.putBoolean(kPIChildNodes, op == "sortall");
            SortAPIBookmark(&cab, doc);
        } else if (op == "case") {
            cab.putBoolean(kCaseChecked, true);
            cab.putInteger(kCaseIndex, kTitleCase);
            changePropertiesOnLevel(root, doc, &cab, {}, 0);
        } else if (op == "edit" || op == "named") {
            EditOneByOne(doc, op == "named");
        } else {
            DeleteDeadBoomarks(root, doc);
        }
    });
    // From the first walk of the outline to the save.
    const unsigned long long checked = host::outlineItemsChecked(doc);
    host::saveDocument(doc, host::ASPathName(out), host::saveflags::Full, host::SaveMode::WriteCopy);
    host::closeDocument(doc);
    std::printf("%.3f %llu\n", seconds, checked);
    return 0;
}

// The operation's own time and the outline items checked, as one run
// printed them.
struct OpFigures {
    double seconds = 0;
    unsigned long long checked = 0;
};

OpFigures ReadFigures(const std::string& path)
{
    OpFigures figures;
    if (FILE* file = std::fopen(path.c_str(), "r")) {
        if (std::fscanf(file, "%lf %llu", &figures.seconds, &figures.checked) != 2)
            figures = OpFigures();
        std::fclose(file);
    }
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc == 5 && std::string(argv[1]) == "--run")
        return RunOne(argv[2], argv[3], argv[4]);
    const int total = argc > 1 ? std::atoi(argv[1]) : 20000;
    const std::string work = (std::filesystem::temp_directory_path() / "bench_bookmarks").string();
    std::filesystem::create_directories(work);
    std::printf("%-8s %-5s %-7s %10s %10s %10s %10s   %s\n", "items", "shape", "op", "op s", "wall s", "peak KB",
                "checked", "qpdf --json (wall s, KB)");
    // Flushed before each run starts, so that no run prints it again.
    std::fflush(stdout);
    for (const int bookmarks : {total / 4, total / 2, total}) {
        for (const bool flat : {false, true}) {
        const std::string in = work + "/outline-" + std::to_string(bookmarks) + (flat ? "-flat" : "") + ".pdf";
        Generate(in, bookmarks, flat);
        const bench::Measure peer = bench::bestOf(3, {"qpdf", "--json", "--json-key=outlines", in}, work + "/peer.json");
        for (const char* op : flat ? std::vector<const char*>{"sort", "edit", "named"}
                                   : std::vector<const char*>{"sort", "sortall", "case", "dead", "edit", "named"}) {
            const std::string out = work + "/out.pdf";
            std::filesystem::remove(out);
            const bench::Measure run =
                bench::bestOf(3, {argv[0], "--run", op, in, out}, work + "/seconds.txt", true);
            const OpFigures figures = ReadFigures(work + "/seconds.txt");
            std::printf("%-8d %-5s %-7s %10.3f %10.3f %10ld %10llu   %.3f, %ld\n", bookmarks, flat ? "flat" : "4 lvl",
                        op, figures.seconds, run.seconds, run.peakKilobytes, figures.checked, peer.seconds,
                        peer.peakKilobytes);
            std::fflush(stdout);
        }
        }
    }
    if (!std::getenv("BENCH_KEEP"))
        std::filesystem::remove_all(work);
    return 0;
}
