// Tables of contents of several files: a folder of small generated PDFs
// (1 to 4 pages, a title and three bookmarks each) made into one contents
// document, with one entry per file (its title) or the bookmarks of every
// file, and the list of files sorted by title. Each runs in a process of
// its own that lists the folder, builds, writes and saves the new
// contents document; best of three, each run paired in the same round with
// pdfinfo reading every file of the folder (the peer), at three sizes.
//
//   bench_master_toc [files...]                  (200 500 1,000 by default)
//   bench_master_toc --run title|bookmarks|sort FOLDER OUT   (one measured run)
#include <qpdf/QPDF.hh>

#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QStandardItemModel>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/Corvale/Run/Job.h"
#include "BenchSupport.h"
#include "TOC/Engine/CMasterTocComparator.h"
#include "TOC/Engine/CPDFToc.h"
#include "TOC/Engine/CTocBuilder.h"
#include "TOC/Engine/TocDefaults.h"
#include "TOC/Engine/TocBuilderFactory.h"
#include "TOC/Engine/TocKeys.h"
#include "TOC/Engine/UTocUtils.h"
#include "host/cabinet.h"

namespace {

// Progress and cancel nobody shows.
run::Job gQuiet;

// File `index` of a folder: 1 to 4 pages, the title "Report N" with N a
// fixed shuffle of the index (so that the title order is not the name
// order), three bookmarks to its pages.
void GenerateFile(const std::string& path, int index)
{
    QPDF pdf;
    pdf.emptyPDF();
    const QPDFObjectHandle resources = bench::sharedFontResources(pdf);
    const int pages = 1 + index % 4;
    for (int i = 1; i <= pages; ++i)
        bench::appendPage(pdf, resources, "BT /F1 12 Tf 72 720 Td (File " + std::to_string(index) + ", page " +
                                              std::to_string(i) + ") Tj ET");
    const std::vector<QPDFObjectHandle> all = pdf.getAllPages();
    QPDFObjectHandle info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    const unsigned shuffled = (static_cast<unsigned>(index) * 7919u) % 100003u;
    info.replaceKey("/Title", QPDFObjectHandle::newUnicodeString("Report " + std::to_string(shuffled)));
    info.replaceKey("/Subject", QPDFObjectHandle::newUnicodeString("Subject of file " + std::to_string(index)));
    pdf.getTrailer().replaceKey("/Info", info);
    QPDFObjectHandle outlines = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines >>"));
    for (int b = 0; b < 3; ++b) {
        QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString("Section " + std::to_string(b + 1)));
        item.replaceKey("/Dest", QPDFObjectHandle::newArray({all[b % pages], QPDFObjectHandle::newName("/Fit")}));
        bench::appendOutlineChild(outlines, item);
    }
    outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(3));
    pdf.getRoot().replaceKey("/Outlines", outlines);
    bench::writeDeterministic(pdf, path);
}

std::string FileName(int index)
{
    char name[32];
    std::snprintf(name, sizeof name, "file-%05d.pdf", index);
    return name;
}

// The PDF files of the folder in name order, as a user lists them.
QStringList ListFolder(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".pdf")
            names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    QStringList paths;
    for (const std::string& name : names)
        paths.append(QString::fromStdString(name));
    return paths;
}

int RunOne(const std::string& what, const std::string& folder, const std::string& out)
{
    const QStringList files = ListFolder(folder);
    if (what == "sort") {
        QStringList sorted;
        const double seconds = bench::bestTime(
            1, [&] { sorted = CMasterTocComparator(CMasterTocComparator::kTitle, CMasterTocComparator::kAscending).Sort(files); });
        std::printf("%.3f %lld\n", seconds, static_cast<long long>(sorted.size()));
        return sorted.size() == files.size() ? 0 : 2;
    }
    host::ASCab cabinet;
    toc::PutEngineDefaults(cabinet);
    cabinet.putInteger(toc::kBuildType, toc::kTypeMaster);
    cabinet.putInteger(toc::kBuildTextSource, what == "title" ? toc::kSourceTitle : toc::kSourceBookmarks);
    cabinet.putBoolean(toc::kBuildCurrentFile, false);
    cabinet.putString(toc::kBuildNewFile, out);
    for (const char* key : {toc::kBuildTop, toc::kBuildLeft, toc::kBuildBottom, toc::kBuildRight})
        cabinet.putDouble(key, 0.5);
    cabinet.putInteger(toc::kBuildFilesCount, static_cast<int>(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i)
        cabinet.putString(static_cast<const char*>(UTocUtils::GetKeyStr(toc::kBuildFilePath, static_cast<long>(i))),
                          files[i].toStdString());
    int entries = 0;
    const double seconds = bench::bestTime(1, [&] {
        std::unique_ptr<CTocBuilder> builder = MakeTocBuilder(&cabinet, gQuiet);
        if (!builder->BuildTree()) {
            std::fprintf(stderr, "%s\n", static_cast<const char*>(builder->FailureText()));
            std::exit(2);
        }
        QStandardItem* root = builder->Model()->invisibleRootItem();
        entries += bench::countDescendants(root);
        CPDFToc writer(&cabinet, root, gQuiet);
        const bool written = writer.WriteContentsPages();
        delete writer.GetPDFDoc();
        UTocUtils::ReleasePayloads(root);
        if (!written) {
            std::fprintf(stderr, "%s\n", static_cast<const char*>(writer.GetErrorText()));
            std::exit(3);
        }
    });
    std::printf("%.3f %d\n", seconds, entries);
    return std::filesystem::exists(out) ? 0 : 4;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc == 5 && std::string(argv[1]) == "--run")
        return RunOne(argv[2], argv[3], argv[4]);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {200, 500, 1000};
    const std::filesystem::path work = std::filesystem::temp_directory_path() / "bench_master_toc";
    std::filesystem::remove_all(work);
    std::printf("| files | ours | op s | wall s | peak KB | entries | pdfinfo over the files (s, KB) | ratio |\n"
                "|---:|---|---:|---:|---:|---:|---:|---:|\n");
    std::fflush(stdout);
    for (const int files : sizes) {
        const std::string folder = (work / ("files-" + std::to_string(files))).string();
        std::filesystem::create_directories(folder);
        // Generated in a child, so that this process stays small.
        if (fork() == 0) {
            for (int i = 0; i < files; ++i)
                GenerateFile(folder + "/" + FileName(i), i);
            _exit(0);
        }
        wait(nullptr);
        const std::string out = (work / "contents.pdf").string();
        const std::string result = (work / "run.txt").string();
        const std::vector<std::string> peer = {
            "sh", "-c", "for f in \"$0\"/*.pdf; do pdfinfo \"$f\" || exit 1; done", folder};
        bench::Measure peerBest{1e300, 0};
        struct Ours {
            const char* what;
            const char* label;
            bench::Measure best{1e300, 0};
            double op = 1e300;
            long count = 0;
        };
        std::vector<Ours> ours = {{"title", "one entry a file (title)"},
                                  {"bookmarks", "bookmarks of every file"},
                                  {"sort", "sort the list by title"}};
        for (int round = 0; round < 3; ++round) {
            for (Ours& run : ours) {
                std::filesystem::remove(out);
                const bench::Measure measure =
                    bench::runMeasured({argv[0], "--run", run.what, folder, out}, result, true);
                run.best.seconds = std::min(run.best.seconds, measure.seconds);
                run.best.peakKilobytes = std::max(run.best.peakKilobytes, measure.peakKilobytes);
                double op = 0;
                bench::readRunFigures(result, op, run.count);
                run.op = std::min(run.op, op);
                const bench::Measure peerRun = bench::runMeasured(peer, (work / "peer.txt").string(), true);
                peerBest.seconds = std::min(peerBest.seconds, peerRun.seconds);
                peerBest.peakKilobytes = std::max(peerBest.peakKilobytes, peerRun.peakKilobytes);
            }
        }
        for (const Ours& run : ours)
            std::printf("| %d | %s | %.3f | %.3f | %ld | %ld | %.3f, %ld | %.2f |\n", files, run.label, run.op,
                        run.best.seconds, run.best.peakKilobytes, run.count, peerBest.seconds,
                        peerBest.peakKilobytes, run.best.seconds / peerBest.seconds);
        std::fflush(stdout);
    }
    if (!std::getenv("BENCH_KEEP"))
        std::filesystem::remove_all(work);
    return 0;
}
