// Page content read into elements and written back, against qpdf's own
// content-stream parser doing the same round trip, on the same generated
// text document, in the same run. Each side runs in a process of its own
// (best wall time of a few runs, peak memory).
//
//   bench_content [pages...]          generate, measure both at each size
//   bench_content --verify [pages]    check that the untouched write-back
//                                     renders and reads the same
//   bench_content --ours IN OUT       (measured child) acquire, walk every
//                                     character box, write back every page
//   bench_content --qpdf IN OUT       (measured child) parse every content
//                                     stream with qpdf and write it back
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <filesystem>

#include "BenchSupport.h"
#include "host/files.h"
#include "host/pde.h"
#include "host/render.h"

namespace {

constexpr int Runs = 3;

int ours(const std::string& in, const std::string& out)
{
    host::PDDoc doc = host::openDocument(host::ASPathName(in));
    long characters = 0;
    double checksum = 0;
    for (int i = 0; i < host::pageCount(doc); ++i) {
        host::PDPage page = host::acquirePage(doc, i);
        host::PDEContent content = host::pdePageAcquireContent(page);
        for (int e = 0; e < host::pdeContentGetNumElems(content); ++e) {
            host::PDEElement element = host::pdeContentGetElem(content, e);
            if (host::pdeGetType(element) != host::pdetype::Text)
                continue;
            const int count = host::pdeTextGetNumItems(element, host::pdetextkind::Char);
            for (int c = 0; c < count; ++c)
                checksum += host::pdeTextGetBBox(element, host::pdetextkind::Char, c).right;
            characters += count;
        }
        host::pdePageSetContent(page, content);
        host::pdePageReleaseContent(page, content);
    }
    host::saveDocument(doc, host::ASPathName(out), host::saveflags::Full);
    std::cout << characters << " characters, checksum " << static_cast<long long>(checksum) << "\n";
    return 0;
}

// Writes every operand and operator back as qpdf reads them.
class Rewriter : public QPDFObjectHandle::ParserCallbacks {
public:
    void handleObject(QPDFObjectHandle object) override
    {
        m_out += object.unparse();
        m_out += object.isOperator() ? '\n' : ' ';
    }
    void handleEOF() override {}
    std::string take() { return std::move(m_out); }

private:
    std::string m_out;
};

int qpdfRoundTrip(const std::string& in, const std::string& out)
{
    QPDF pdf;
    pdf.processFile(in.c_str());
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        Rewriter rewriter;
        page.parseContents(&rewriter);
        page.getObjectHandle().replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, rewriter.take()));
    }
    QPDFWriter writer(pdf, out.c_str());
    writer.write();
    return 0;
}

int verify(int pages)
{
    char pattern[] = "/tmp/bench-content-XXXXXX";
    const std::filesystem::path folder = mkdtemp(pattern);
    const std::string in = (folder / "in.pdf").string(), out = (folder / "out.pdf").string();
    bench::writeReport(in, pages);
    ours(in, out);
    const std::string before = host::readWholeFile(host::ASPathName(in));
    const std::string after = host::readWholeFile(host::ASPathName(out));
    host::PageRenderer original(QByteArray::fromStdString(before)), rewritten(QByteArray::fromStdString(after));
    int differing = 0;
    for (int i = 0; i < original.pageCount(); ++i)
        differing += original.render(i, 1) != rewritten.render(i, 1);
    std::printf("%d pages rendered, %d differ\n", original.pageCount(), differing);
    std::filesystem::remove_all(folder);
    return differing == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--ours")
        return ours(argv[2], argv[3]);
    if (argc == 4 && std::string(argv[1]) == "--qpdf")
        return qpdfRoundTrip(argv[2], argv[3]);
    if (argc >= 2 && std::string(argv[1]) == "--verify")
        return verify(argc >= 3 ? std::atoi(argv[2]) : 1000);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {250, 500, 1000};

    char pattern[] = "/tmp/bench-content-XXXXXX";
    const std::filesystem::path folder = mkdtemp(pattern);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::printf("%7s %12s %12s %12s %12s %7s %12s\n", "pages", "ours (s)", "ours (KB)", "qpdf (s)", "qpdf (KB)", "ratio",
                "us/page ours");
    std::fflush(stdout);
    for (int pages : sizes) {
        const std::string in = (folder / ("in" + std::to_string(pages) + ".pdf")).string();
        bench::writeReport(in, pages);
        const std::string out = (folder / "out.pdf").string();
        const bench::Measure mine = bench::bestOf(Runs, {self, "--ours", in, out}, (folder / "ours.txt").string());
        const bench::Measure theirs = bench::bestOf(Runs, {self, "--qpdf", in, out}, (folder / "qpdf.txt").string());
        std::printf("%7d %12.3f %12ld %12.3f %12ld %7.2f %12.1f\n", pages, mine.seconds, mine.peakKilobytes,
                    theirs.seconds, theirs.peakKilobytes, mine.seconds / theirs.seconds, 1e6 * mine.seconds / pages);
        std::fflush(stdout);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
