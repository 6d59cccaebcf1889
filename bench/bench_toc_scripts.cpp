// A contents page of many entries in mixed scripts against one of Latin
// entries of the same lengths: how much the file grows (and how much of
// that is the embedded font subsets and the contents pages' own streams),
// and how long the build takes. The peer is LibreOffice writing the same
// lines to PDF from an HTML file, mixed and Latin, in the same run.
//
//   bench_toc_scripts [entries]                 (1,000 by default)
//   bench_toc_scripts --run IN OUT              (one measured build)
#include <QCoreApplication>
#include <QStandardItemModel>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <qpdf/QPDFPageObjectHelper.hh>

#include "BenchSupport.h"
#include "ContentsBench.h"
#include "ScriptSamples.h"
#include "TOC/Engine/TocKeys.h"
#include "host/cabinet.h"
#include "host/pd.h"

namespace {

// Every generated outline entry points at one of these pages, and the output's page count minus
// this figure is taken as the number of contents pages the build added.
constexpr int kPages = 100;

// Counts UTF-8 lead bytes, meaning every byte whose top two bits are not 10. "café" is 5 bytes but
// 4 characters, since the two bytes of é count once.
size_t CharacterCount(const std::string& utf8)
{
    size_t count = 0;
    for (const char c : utf8)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// The entry titles: the ten scripts in turn, or as many Latin letters.
std::vector<std::string> Titles(int entries, bool mixed)
{
    const std::vector<testsupport::ScriptSample>& samples = testsupport::scriptSamples();
    std::vector<std::string> titles;
    for (int i = 0; i < entries; ++i) {
        // Entry i takes sample i modulo the sample count, so the scripts repeat in turn. The Latin
        // variant keeps the same character count in 'x', so entry 1 of a four-character sample
        // becomes "1 xxxx".
        const std::string& text = samples[static_cast<size_t>(i) % samples.size()].text;
        titles.push_back(std::to_string(i + 1) + " " + (mixed ? text : std::string(CharacterCount(text), 'x')));
    }
    return titles;
}

// A flat outline: every title is a top-level item, and entry i points to page i % kPages with
// /Fit.
void GenerateOutline(const std::string& path, const std::vector<std::string>& titles)
{
    QPDF pdf;
    const std::vector<QPDFObjectHandle> pages = bench::numberedPages(pdf, kPages);
    QPDFObjectHandle outlines = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines >>"));
    for (size_t i = 0; i < titles.size(); ++i) {
        QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(titles[i]));
        item.replaceKey("/Dest", QPDFObjectHandle::newArray({pages[i % kPages], QPDFObjectHandle::newName("/Fit")}));
        bench::appendOutlineChild(outlines, item);
    }
    pdf.getRoot().replaceKey("/Outlines", outlines);
    bench::writeDeterministic(pdf, path);
}

// The same lines, each with a leader and a page number, as HTML for the peer.
void GenerateHtml(const std::string& path, const std::vector<std::string>& titles)
{
    std::ofstream out(path);
    out << "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Contents</title></head><body>"
           "<h1>Table of Contents</h1>\n";
    // The page numbers printed run from 2 for entry 0 to 101 for entry 99, then wrap back to 2.
    for (size_t i = 0; i < titles.size(); ++i)
        out << "<p>" << titles[i] << " .................... " << (i % kPages) + 2 << "</p>\n";
    out << "</body></html>\n";
}

int RunOne(const std::string& in, const std::string& out)
{
    host::ASCab cabinet;
    // Only the four margins go into the cabinet, 50 each; no other build setting is put here.
    for (const char* key : {toc::kBuildTop, toc::kBuildLeft, toc::kBuildBottom, toc::kBuildRight})
        cabinet.putDouble(key, 50.0);
    return bench::buildContentsMeasured(cabinet, in, out);
}

// Sizes are the streams' /Length values, so they are bytes as stored in the file after any
// compression, not decoded sizes.
struct FileParts {
    long long size = 0;
    long long fontFiles = 0;   // embedded font programs, as stored
    long long maps = 0;        // ToUnicode maps, as stored
    long long contents = 0;    // the first `pages` pages' content streams, as stored
    int fonts = 0;
};

FileParts Parts(const std::string& path, int contentsPages)
{
    FileParts parts;
    parts.size = static_cast<long long>(std::filesystem::file_size(path));
    QPDF pdf;
    pdf.processFile(path.c_str());
    for (QPDFObjectHandle object : pdf.getAllObjects()) {
        // A ToUnicode map is counted on every dictionary that refers to it, whatever that
        // dictionary's type, so a map referred to by two fonts adds its length twice.
        if (object.isDictionary() && object.getKey("/ToUnicode").isStream())
            parts.maps += object.getKey("/ToUnicode").getDict().getKey("/Length").getIntValue();
        if (!object.isDictionary() || !object.getKey("/Type").isNameAndEquals("/FontDescriptor"))
            continue;
        // fonts counts embedded font programs found under any of the three keys, not font
        // dictionaries; a descriptor with no embedded program adds nothing.
        for (const char* key : {"/FontFile", "/FontFile2", "/FontFile3"})
            if (object.getKey(key).isStream()) {
                parts.fontFiles += object.getKey(key).getDict().getKey("/Length").getIntValue();
                ++parts.fonts;
            }
    }
    const std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
    // Only the first contentsPages pages are read, capped at the page count; with 0, as for the
    // input and the peer's file, contents stays 0.
    for (int i = 0; i < contentsPages && i < static_cast<int>(pages.size()); ++i)
        for (QPDFObjectHandle stream : QPDFPageObjectHelper(pages[i]).getPageContents())
            parts.contents += stream.getDict().getKey("/Length").getIntValue();
    return parts;
}

int PageCount(const std::string& path)
{
    QPDF pdf;
    pdf.processFile(path.c_str());
    return static_cast<int>(pdf.getAllPages().size());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // The child mode: the loop below runs this same binary with --run, so each build is measured
    // in a process of its own.
    if (argc == 4 && std::string(argv[1]) == "--run")
        return RunOne(argv[2], argv[3]);
    const int entries = argc > 1 ? std::atoi(argv[1]) : 1000;
    const std::string work = (std::filesystem::temp_directory_path() / "bench_toc_scripts").string();
    std::filesystem::create_directories(work);
    std::printf("%-6s %8s %6s %8s %8s %10s %6s %10s %8s %10s %10s   %s\n", "titles", "entries", "pages", "build s",
                "wall s", "growth B", "fonts", "fonts B", "maps B", "contents B", "rest B",
                "peer: LibreOffice (wall s, file B, fonts B)");
    std::fflush(stdout);
    // Latin comes first, then mixed, so the first row is the baseline the mixed row is read
    // against.
    for (const bool mixed : {false, true}) {
        const std::vector<std::string> titles = Titles(entries, mixed);
        const std::string name = mixed ? "mixed" : "latin";
        const std::string in = work + "/" + name + ".pdf", out = work + "/" + name + "-out.pdf";
        GenerateOutline(in, titles);
        const bench::Measure run = bench::bestOf(3, {argv[0], "--run", in, out}, work + "/run.txt", true);
        double seconds = 0;
        long built = 0;
        bench::readRunFigures(work + "/run.txt", seconds, built);
        // These are the contents pages the build added. Parts then reads that many pages from the
        // front of the output, so the contents figure rests on the build putting its pages first.
        const int added = PageCount(out) - kPages;
        // Of the input only the size is used, as the base that growth is measured from.
        const FileParts before = Parts(in, 0), after = Parts(out, added);
        const long long growth = after.size - before.size;

        const std::string html = work + "/" + name + "-peer.html";
        GenerateHtml(html, titles);
        // LibreOffice gets its own profile folder under work and writes its PDF into work, named
        // after the HTML file with .pdf, which Parts reads next.
        const bench::Measure peer = bench::bestOf(
            3, {"soffice", "-env:UserInstallation=file://" + work + "/profile", "--headless", "--convert-to", "pdf",
                "--outdir", work, html},
            work + "/peer.txt", true);
        const FileParts peerParts = Parts(work + "/" + name + "-peer.pdf", 0);
        // rest B is growth minus the font programs, ToUnicode maps and contents streams; fonts B
        // and maps B count the whole output file, not only what the build added.
        std::printf("%-6s %8ld %6d %8.3f %8.3f %10lld %6d %10lld %8lld %10lld %10lld   %.3f, %lld, %lld\n", name.c_str(),
                    built, added, seconds, run.seconds, growth, after.fonts, after.fontFiles, after.maps, after.contents,
                    growth - after.fontFiles - after.maps - after.contents, peer.seconds, peerParts.size,
                    peerParts.fontFiles);
        std::fflush(stdout);
    }
    if (!std::getenv("BENCH_KEEP"))
        std::filesystem::remove_all(work);
    return 0;
}
