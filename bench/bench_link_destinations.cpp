// Destinations of links and bookmarks on long generated documents: file
// names replaced in go-to-remote targets, page destinations converted to
// named destinations and back (each through orvindale-batch's
// "ChangeLinkFilesCmd", saving a copy), and the link and bookmark audit
// walks (in a process of its own that opens the document and audits it).
// Three sizes, best of three, each run paired in the same round with the
// peers: qpdf reading every link as JSON, qpdf rewriting the document as
// QDF, mutool rewriting it.
//
//   bench_link_destinations [pages...]     (1,000 2,000 4,000 by default)
//   bench_link_destinations --audit IN     (one measured audit)
//   bench_link_destinations --count IN     (what the links and bookmarks hold)
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTableWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "TestPaths.h"
#include "Vezavi/Ui/Audit/CLinkAudit.h"
#include "host/pd.h"

namespace {

// Each page builds exactly five actions, and link i takes actions[i], so this count cannot exceed
// the five actions built. Row also uses it to count items.
constexpr int kLinksPerPage = 5;
// Each group of 20 page bookmarks sits under one top-level Part. Row counts the Parts as pages /
// 20, rounded up.
constexpr int kBookmarksPerGroup = 20;
// One go-to by name in this many pages names a destination that is missing.
constexpr int kMissingEvery = 100;

QPDFObjectHandle Parse(const std::string& text) { return QPDFObjectHandle::parse(text); }

// A destination array of the page object followed by /Fit.
QPDFObjectHandle PageDest(const QPDFObjectHandle& page)
{
    return QPDFObjectHandle::newArray({page, QPDFObjectHandle::newName("/Fit")});
}

// A small target document of three pages, with the named destinations
// Section.1 to Section.3.
void GenerateTarget(const std::string& path)
{
    // Each target file is built by its own QPDF object and written before this function returns.
    QPDF pdf;
    pdf.emptyPDF();
    const QPDFObjectHandle resources = bench::sharedFontResources(pdf);
    for (int i = 1; i <= 3; ++i)
        bench::appendPage(pdf, resources, "BT /F1 12 Tf 72 720 Td (Target page " + std::to_string(i) + ") Tj ET");
    const std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
    auto tree = QPDFNameTreeObjectHelper::newEmpty(pdf);
    // Section.1 to Section.3 point at page indices 0 to 2, so the by-name links into other.pdf,
    // which use Section.(p % 3 + 1), always name an existing destination.
    for (int i = 1; i <= 3; ++i)
        tree.insert("Section." + std::to_string(i), PageDest(pages[i - 1]));
    // The /Names dictionary is replaced as a whole and holds only /Dests.
    pdf.getRoot().replaceKey("/Names", QPDFObjectHandle::newDictionary());
    pdf.getRoot().getKey("/Names").replaceKey("/Dests", tree.getObjectHandle());
    bench::writeDeterministic(pdf, path);
}

// `pages` pages, each with five links: a go-to-remote to a page of
// old.pdf, one by name to other.pdf, a go-to to another page, a go-to by
// name (Chapter.K, one name for every two pages) and a web address. One
// bookmark a page, in groups of 20 under a top-level bookmark: one in four
// to a page of old.pdf, one in four by name, the others to a page. One go-to
// by name in a hundred, of the links and of the bookmarks, names a missing
// destination: the faults the audit lists.
void Generate(const std::string& path, int pages)
{
    QPDF pdf;
    pdf.emptyPDF();
    const QPDFObjectHandle resources = bench::sharedFontResources(pdf);
    for (int i = 1; i <= pages; ++i)
        bench::appendPage(pdf, resources, "BT /F1 12 Tf 72 720 Td (Page " + std::to_string(i) + ") Tj ET");
    std::vector<QPDFObjectHandle> all = pdf.getAllPages();
    // There is one Chapter name for every two pages, and at least one. Chapter.k goes to page
    // index 2(k-1) mod pages; for example, with 1,000 pages Chapter.500 goes to index 998, and
    // with a single page Chapter.1 goes to index 0.
    const int names = std::max(1, pages / 2);
    auto tree = QPDFNameTreeObjectHelper::newEmpty(pdf);
    for (int k = 1; k <= names; ++k)
        tree.insert("Chapter." + std::to_string(k), PageDest(all[(2 * (k - 1)) % pages]));
    pdf.getRoot().replaceKey("/Names", QPDFObjectHandle::newDictionary());
    pdf.getRoot().getKey("/Names").replaceKey("/Dests", tree.getObjectHandle());

    // A page index whose remainder by 100 is 99 (99, 199, …) gets Missing.p, which is absent from
    // the tree: that makes 10 of 1,000 pages. Every other page uses Chapter.(p % names + 1); for
    // example, p=600 of 1,000 pages gives Chapter.101.
    auto chapterName = [&](int p) {
        return p % kMissingEvery == kMissingEvery - 1 ? "Missing." + std::to_string(p)
                                                        : "Chapter." + std::to_string(p % names + 1);
    };
    for (int p = 0; p < pages; ++p) {
        std::vector<QPDFObjectHandle> actions;
        QPDFObjectHandle remote = Parse("<< /S /GoToR /F (old.pdf) >>");
        // The remote destination is a page number, p % 3, rather than a page object, and it stays
        // within the target's three pages.
        remote.replaceKey("/D", Parse("[" + std::to_string(p % 3) + " /Fit]"));
        actions.push_back(remote);
        QPDFObjectHandle remoteName = Parse("<< /S /GoToR /F (other.pdf) >>");
        remoteName.replaceKey("/D", QPDFObjectHandle::newString("Section." + std::to_string(p % 3 + 1)));
        actions.push_back(remoteName);
        QPDFObjectHandle local = Parse("<< /S /GoTo >>");
        // The local go-to points seven pages ahead and wraps around; for example, the last of
        // 1,000 pages (index 999) goes to index 6.
        local.replaceKey("/D", PageDest(all[(p + 7) % pages]));
        actions.push_back(local);
        QPDFObjectHandle named = Parse("<< /S /GoTo >>");
        named.replaceKey("/D", QPDFObjectHandle::newString(chapterName(p)));
        actions.push_back(named);
        QPDFObjectHandle web = Parse("<< /S /URI >>");
        web.replaceKey("/URI", QPDFObjectHandle::newString("https://example.org/page/" + std::to_string(p)));
        actions.push_back(web);
        QPDFObjectHandle annots = QPDFObjectHandle::newArray();
        // Link rectangles are 20 points tall and step 40 points down: link 0 spans 600..620 and
        // link 4 spans 440..460.
        for (int i = 0; i < kLinksPerPage; ++i) {
            QPDFObjectHandle link = Parse("<< /Type /Annot /Subtype /Link /Border [0 0 0] >>");
            link.replaceKey("/Rect", Parse("[72 " + std::to_string(600 - 40 * i) + " 300 " +
                                           std::to_string(620 - 40 * i) + "]"));
            link.replaceKey("/A", actions[i]);
            // Each link annotation becomes an indirect object, while its action dictionary stays
            // direct inside it.
            annots.appendItem(pdf.makeIndirectObject(link));
        }
        all[p].replaceKey("/Annots", annots);
    }

    QPDFObjectHandle outlines = pdf.makeIndirectObject(Parse("<< /Type /Outlines >>"));
    // chain hangs the items under the parent, in order, through appendOutlineChild. It then sets
    // /Count to minus the number of items, which in PDF means the entry is shown closed.
    auto chain = [](QPDFObjectHandle parent, const std::vector<QPDFObjectHandle>& items) {
        for (const QPDFObjectHandle& item : items)
            bench::appendOutlineChild(parent, item);
        parent.replaceKey("/Count", QPDFObjectHandle::newInteger(-static_cast<int>(items.size())));
    };
    std::vector<QPDFObjectHandle> tops;
    // 1,000 pages make 50 Parts. When the page count is not a multiple of 20, the last group is
    // shorter; for example, 1,010 pages give a last Part of 10.
    for (int first = 0; first < pages; first += kBookmarksPerGroup) {
        std::vector<QPDFObjectHandle> children;
        for (int b = first; b < std::min(pages, first + kBookmarksPerGroup); ++b) {
            QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString("Bookmark " + std::to_string(b + 1)));
            // With b % 4, a quarter of the bookmarks go to old.pdf, a quarter go by name, and half
            // (remainders 2 and 3) go to their own page.
            if (b % 4 == 0) {
                QPDFObjectHandle remote = Parse("<< /S /GoToR /F (old.pdf) >>");
                remote.replaceKey("/D", Parse("[" + std::to_string(b % 3) + " /Fit]"));
                item.replaceKey("/A", remote);
            } else if (b % 4 == 1) {
                // Because 100 is a multiple of 4, every b with b % 100 == 1 (1, 101, …) also falls
                // in this by-name branch. That gives 10 missing names in 1,000 bookmarks.
                const std::string name = b % kMissingEvery == 1 ? "Missing.b" + std::to_string(b)
                                                                 : "Chapter." + std::to_string(b % names + 1);
                item.replaceKey("/Dest", QPDFObjectHandle::newString(name));
            } else {
                item.replaceKey("/Dest", PageDest(all[b]));
            }
            children.push_back(item);
        }
        QPDFObjectHandle top = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        // Part numbers start at 1 because the size is read before this top is pushed.
        top.replaceKey("/Title", QPDFObjectHandle::newUnicodeString("Part " + std::to_string(tops.size() + 1)));
        // Each Part goes to the first page of its group.
        top.replaceKey("/Dest", PageDest(all[first]));
        chain(top, children);
        tops.push_back(top);
    }
    chain(outlines, tops);
    // This replaces the negative count that chain set, so the top-level Parts show open.
    outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<int>(tops.size())));
    pdf.getRoot().replaceKey("/Outlines", outlines);
    bench::writeDeterministic(pdf, path);
}

// What the actions of the links and bookmarks hold, read with qpdf:
// go-to-remotes by file name, go-tos by name and by page.
std::map<std::string, int> Count(const std::string& path)
{
    QPDF pdf;
    pdf.processFile(path.c_str());
    std::map<std::string, int> counts;
    // An action dictionary takes precedence over /Dest. A GoToR is counted under its file name, or
    // "?" when /F is not a string. Actions other than GoTo and GoToR, such as URI, are not
    // counted. A GoTo is classified by its /D. A string or name counts as "by name", an array as
    // "by page", and anything else is not counted.
    auto add = [&](QPDFObjectHandle action, QPDFObjectHandle dest) {
        if (action.isDictionary()) {
            const std::string subtype = action.getKey("/S").isName() ? action.getKey("/S").getName() : "";
            if (subtype == "/GoToR") {
                QPDFObjectHandle file = action.getKey("/F");
                ++counts["remote " + (file.isString() ? file.getUTF8Value() : std::string("?"))];
                return;
            }
            if (subtype != "/GoTo")
                return;
            dest = action.getKey("/D");
        }
        if (dest.isString() || dest.isName())
            ++counts["by name"];
        else if (dest.isArray())
            ++counts["by page"];
    };
    // getAnnotations("/Link") returns only the Link annotations of each page.
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages())
        for (QPDFAnnotationObjectHelper& annot : page.getAnnotations("/Link"))
            add(annot.getObjectHandle().getKey("/A"), annot.getObjectHandle().getKey("/Dest"));
    // The std::function lets the lambda call itself to walk every level of the outline below each
    // top-level entry.
    std::function<void(QPDFOutlineObjectHelper&)> walk = [&](QPDFOutlineObjectHelper& item) {
        add(item.getObjectHandle().getKey("/A"), item.getObjectHandle().getKey("/Dest"));
        for (QPDFOutlineObjectHelper& child : item.getKids())
            walk(child);
    };
    QPDFOutlineDocumentHelper outline(pdf);
    for (QPDFOutlineObjectHelper& top : outline.getTopLevelOutlines())
        walk(top);
    return counts;
}

int RunCount(const std::string& path)
{
    // std::map prints the counts sorted by their label.
    for (const auto& [what, count] : Count(path))
        std::printf("%s: %d\n", what.c_str(), count);
    return 0;
}

int RunAudit(int argc, char** argv, const std::string& path)
{
    // The offscreen platform must be set before QApplication is constructed, so that the widgets
    // need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const host::PDDoc doc = host::openDocument(host::ASPathName(path));
    // The two tables have three columns and no rows; the audit adds rows, and their counts are
    // printed.
    QTableWidget links(0, 3);
    QTableWidget bookmarks(0, 3);
    AuditObjects linkObjects;
    AuditObjects bookmarkObjects;
    // A single timed pass covers both audits, links first and then bookmarks.
    const double seconds = bench::bestTime(1, [&] {
        const LinkAuditOptions options{LinkReportSettings::FromPreferences(), true};
        AuditAllLinks(doc, -1, &links, &linkObjects, options);
        AuditBookmarks(doc, &bookmarks, &bookmarkObjects, options);
    });
    host::closeDocument(doc);
    // main reads this line back from audit.txt with the matching "%lf %d %d".
    std::printf("%.3f %d %d\n", seconds, links.rowCount(), bookmarks.rowCount());
    return 0;
}

struct Best {
    // The time starts at 1e300 so that the first run's time replaces it; peak memory starts at 0.
    bench::Measure measure{1e300, 0};
    void add(const bench::Measure& run)
    {
        // The time is the minimum across runs, while memory is the maximum. For example, 2.1, 1.9
        // and 2.0 s with 80, 95 and 90 MB give 1.9 s and 95 MB.
        measure.seconds = std::min(measure.seconds, run.seconds);
        measure.peakKilobytes = std::max(measure.peakKilobytes, run.peakKilobytes);
    }
};

// settings is taken by value so that both search flags can be appended. Each setting becomes its
// own --set pair, followed by --save-as OUT and then the input.
std::vector<std::string> Batch(const std::string& in, const std::string& out, std::vector<std::string> settings)
{
    std::vector<std::string> arguments = {testsupport::binDir() + "/orvindale-batch", "--plugin-dir",
                                          testsupport::pluginDir(), "--command", "ChangeLinkFilesCmd"};
    settings.insert(settings.end(), {"kPILFindLinks:bool=true", "kPILFindBmks:bool=true"});
    for (const std::string& setting : settings)
        arguments.insert(arguments.end(), {"--set", setting});
    arguments.insert(arguments.end(), {"--save-as", out, in});
    return arguments;
}

void Row(int pages, const char* what, const bench::Measure& ours, const char* peerName, const bench::Measure& peer)
{
    // The items are links, plus one bookmark per page, plus the Parts. For example, 1,000 pages
    // give 5,000 + 1,000 + 50 = 6,050 items, and 3.025 s prints 500.0 µs per item.
    const int items = pages * kLinksPerPage + pages + (pages + kBookmarksPerGroup - 1) / kBookmarksPerGroup;
    std::printf("| %d | %s | %.3f | %ld | %s | %.3f | %ld | %.2f | %.1f |\n", pages, what, ours.seconds,
                ours.peakKilobytes, peerName, peer.seconds, peer.peakKilobytes, ours.seconds / peer.seconds,
                1e6 * ours.seconds / items);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // These are the child modes: the audit child is launched by main itself, and --count prints
    // the Count map of a single file.
    if (argc == 3 && std::string(argv[1]) == "--audit")
        return RunAudit(argc, argv, argv[2]);
    if (argc == 3 && std::string(argv[1]) == "--count")
        return RunCount(argv[2]);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {1000, 2000, 4000};
    const std::filesystem::path work = std::filesystem::temp_directory_path() / "bench_link_destinations";
    std::filesystem::create_directories(work);
    auto file = [&](const std::string& name) { return (work / name).string(); };
    // Generated in a child, so that this process stays small: a measured
    // child's peak memory counts what it inherited at the fork.
    const pid_t child = fork();
    if (child == 0) {
        GenerateTarget(file("old.pdf"));
        GenerateTarget(file("new.pdf"));
        GenerateTarget(file("other.pdf"));
        for (const int pages : sizes)
            Generate(file("doc-" + std::to_string(pages) + ".pdf"), pages);
        // _exit ends the child without running exit handlers or flushing stdio buffers.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const std::string scratch = file("out.txt");

    std::printf("| pages | ours | s | peak KB | peer | s | peak KB | ratio | us/item |\n"
                "|---:|---|---:|---:|---|---:|---:|---:|---:|\n");
    std::fflush(stdout);
    for (const int pages : sizes) {
        const std::string in = file("doc-" + std::to_string(pages) + ".pdf");
        const std::string replaced = file("replaced.pdf");
        const std::string named = file("named.pdf");
        const std::string paged = file("paged.pdf");
        // All three commands go through the same batch runner and write to separate outputs.
        // toPage reads named.pdf, the output of toNamed.
        const auto replace = Batch(in, replaced,
                                   {"kPILFindType:int=0", "kPILStrFind:string=old.pdf", "kPILStrRepl:string=new.pdf",
                                    "kPILFindStr:bool=true"});
        const auto toNamed = Batch(in, named, {"kPILFindType:int=2", "kPILConvTo:bool=true", "kPILFindAll:bool=true"});
        const auto toPage = Batch(named, paged, {"kPILFindType:int=3", "kPILConvTo:bool=true", "kPILFindAll:bool=true"});
        // argv[0] re-launches this executable in --audit mode.
        const std::vector<std::string> audit = {argv[0], "--audit", in};
        const std::vector<std::string> qpdfJson = {"qpdf", "--json", in};
        const std::vector<std::string> qpdfQdf = {"qpdf", "--qdf", in, file("qdf.pdf")};
        const std::vector<std::string> mutool = {"mutool", "clean", in, file("clean.pdf")};
        Best oursReplace, oursNamed, oursPage, oursAudit, peerJson, peerQdf, peerMutool;
        // Each round runs our commands and the peers alternately, so that a change in machine load
        // falls on both sides of the same round.
        for (int round = 0; round < 3; ++round) {
            // Outputs are deleted before each run, so the file present afterwards comes from this
            // round.
            std::filesystem::remove(replaced);
            oursReplace.add(bench::runMeasured(replace, scratch, true));
            peerQdf.add(bench::runMeasured(qpdfQdf, scratch, true));
            std::filesystem::remove(named);
            oursNamed.add(bench::runMeasured(toNamed, scratch, true));
            peerMutool.add(bench::runMeasured(mutool, scratch, true));
            // This deletion comes after toNamed has run, because toPage converts the named.pdf
            // written just before it.
            std::filesystem::remove(paged);
            oursPage.add(bench::runMeasured(toPage, scratch, true));
            peerJson.add(bench::runMeasured(qpdfJson, scratch, true));
            oursAudit.add(bench::runMeasured(audit, file("audit.txt"), true));
        }
        // The peer measurements are reused: the qpdf --qdf rewrite is compared with all three
        // conversions, and mutool clean is compared with the replacement.
        Row(pages, "replace old.pdf by new.pdf", oursReplace.measure, "qpdf --qdf", peerQdf.measure);
        Row(pages, "replace old.pdf by new.pdf", oursReplace.measure, "mutool clean", peerMutool.measure);
        Row(pages, "pages to named destinations", oursNamed.measure, "qpdf --qdf", peerQdf.measure);
        Row(pages, "named destinations to pages", oursPage.measure, "qpdf --qdf", peerQdf.measure);
        Row(pages, "audit links and bookmarks", oursAudit.measure, "qpdf --json", peerJson.measure);
        double auditSeconds = 0;
        int linkRows = 0;
        int bookmarkRows = 0;
        // audit.txt holds the last round's output. If the three values cannot be read, the seconds
        // print as 0.
        if (FILE* result = std::fopen(file("audit.txt").c_str(), "r")) {
            if (std::fscanf(result, "%lf %d %d", &auditSeconds, &linkRows, &bookmarkRows) != 3)
                auditSeconds = 0;
            std::fclose(result);
        }
        std::printf("\n%d pages: audit walk alone %.3f s, %d link rows, %d bookmark rows\n", pages, auditSeconds,
                    linkRows, bookmarkRows);
        // Counting each stage's output shows what the replacement and the two conversions changed
        // in the actions.
        for (const auto& [name, path] : std::vector<std::pair<const char*, std::string>>{
                 {"source", in}, {"replaced", replaced}, {"named", named}, {"back to pages", paged}}) {
            // Read in a child, for the same reason as the generation.
            std::printf("  %s:", name);
            // The parent flushes before forking, so "  name:" is not buffered in the child as well
            // and printed twice.
            std::fflush(stdout);
            if (fork() == 0) {
                for (const auto& [what, count] : Count(path))
                    std::printf(" %s %d;", what.c_str(), count);
                std::printf("\n");
                // The child flushes itself because _exit skips the stdio flush.
                std::fflush(stdout);
                _exit(0);
            }
            // Waiting for each child before starting the next keeps the printed lines in order.
            wait(nullptr);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    if (!std::getenv("BENCH_KEEP"))
        std::filesystem::remove_all(work);
    return 0;
}
