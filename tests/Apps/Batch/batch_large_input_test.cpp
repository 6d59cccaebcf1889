// Merging and splitting a document read from its file, as every file above
// the memory-read limit is (here the limit is lowered to nothing so that a
// test-sized file stands for a large one): the run keeps little of the
// input in memory, its peak staying near that of the same run on a small
// input.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include "BoundedRun.h"
#include "PdfFixtures.h"
#include "TestPaths.h"

namespace {

// Samples that do not compress, made as the writer asks for them.
class Noise : public QPDFObjectHandle::StreamDataProvider {
public:
    explicit Noise(size_t bytes) : m_bytes(bytes) {}
    void provideStreamData(QPDFObjGen const& object, Pipeline* out) override
    {
        // Seeding from the object number makes a stream's bytes depend only on that number, so if
        // the writer asks for the same stream twice it gets the same bytes, while different images
        // get different bytes.
        std::mt19937_64 random(static_cast<uint64_t>(object.getObj()));
        std::string chunk(1 << 16, '\0');
        // The data goes out in 64 KiB chunks, and the last one is cut to what remains: 512 KiB is
        // eight full chunks, and 1024 bytes is one chunk trimmed to 1024.
        for (size_t done = 0; done < m_bytes; done += chunk.size()) {
            for (char& byte : chunk)
                byte = static_cast<char>(random());
            out->write(reinterpret_cast<const unsigned char*>(chunk.data()), std::min(chunk.size(), m_bytes - done));
        }
        // The writer's pipeline must be finished once all of the stream's bytes are written.
        out->finish();
    }

private:
    size_t m_bytes;
};

// `pages` pages, each with its number in text and an image of
// `imageBytes` bytes.
void writeImagePages(const std::string& path, int pages, size_t imageBytes)
{
    QPDF pdf;
    pdf.emptyPDF();
    auto noise = std::make_shared<Noise>(imageBytes);
    QPDFObjectHandle font =
        pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"));
    for (int index = 0; index < pages; ++index) {
        QPDFObjectHandle image = pdf.newStream();
        // With a null filter and null decode parameters the stream is stored with no filter, so
        // its data stays as raw as the noise.
        image.replaceStreamData(noise, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
        QPDFObjectHandle dict = image.getDict();
        dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
        dict.replaceKey("/Width", QPDFObjectHandle::newInteger(256));
        // Each row is 256 pixels of three 8-bit DeviceRGB samples, or 768 bytes. So 512 KiB gives
        // 524288 / 768 = 682 rows, and 1024 bytes gives 1 row.
        dict.replaceKey("/Height", QPDFObjectHandle::newInteger(static_cast<long long>(imageBytes / 768)));
        dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceRGB"));
        dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
        QPDFObjectHandle page = pdf.makeIndirectObject(QPDFObjectHandle::parse(
            "<< /Type /Page /MediaBox [0 0 612 792] /Resources << /Font << >> /XObject << >> >> >>"));
        page.getKey("/Resources").getKey("/Font").replaceKey("/F1", font);
        page.getKey("/Resources").getKey("/XObject").replaceKey("/Im", image);
        // The content draws the image as a 200-point square at (100, 300), then writes "PageN" in
        // Helvetica, where N counts from 1.
        page.replaceKey("/Contents", pdf.newStream("q 200 0 0 200 100 300 cm /Im Do Q BT /F1 24 Tf 72 720 Td (Page" +
                                                   std::to_string(index + 1) + ") Tj ET"));
        // Passing false appends the page after the others, so the pages keep the order of the
        // loop.
        pdf.addPage(page, false);
    }
    QPDFWriter writer(pdf, path.c_str());
    // Streams are left uncompressed, so the file's size comes mostly from the image bytes: about
    // 160 × 512 KiB, or 80 MiB, for the large input.
    writer.setCompressStreams(false);
    writer.write();
}

TEST(BatchLargeInput, MergeAndSplitKeepLittleOfAnInputReadFromItsFile)
{
    testsupport::ScratchFolder folder;
    constexpr int kPages = 160;
    constexpr size_t kImageBytes = 512 * 1024;
    writeImagePages(folder.file("large.pdf"), kPages, kImageBytes);
    // The small input has the same 160 pages and structure but only 1 KiB per image, so comparing
    // peaks measures only what the image data adds.
    writeImagePages(folder.file("small.pdf"), kPages, 1024);
    testsupport::PdfBuilder().pages(1).write(folder.file("extra.pdf"));
    const long inputKilobytes = static_cast<long>(std::filesystem::file_size(folder.file("large.pdf")) / 1024);
    const std::vector<std::string> fromFile = {"ORVINDALE_MEMORY_READ_LIMIT=0"};
    std::filesystem::create_directories(folder.file("parts-small"));
    std::filesystem::create_directories(folder.file("parts"));

    struct Case {
        const char* what;
        std::vector<std::string> small, large;
    };
    const std::vector<Case> cases = {
        {"merge", {"--merge", "merged-small.pdf", "small.pdf", "extra.pdf"},
         {"--merge", "merged.pdf", "large.pdf", "extra.pdf"}},
        {"split",
         {"--command", "QMPX_Split", "--set", "PagesPerFile:int=100", "--set", "TargetFolderName:string=parts-small",
          "small.pdf"},
         {"--command", "QMPX_Split", "--set", "PagesPerFile:int=100", "--set", "TargetFolderName:string=parts",
          "large.pdf"}},
    };
    for (const Case& run : cases) {
        SCOPED_TRACE(run.what);
        const testsupport::BoundedRun small = testsupport::runBatchBounded(folder, run.small, {}, fromFile);
        const testsupport::BoundedRun large = testsupport::runBatchBounded(folder, run.large, {}, fromFile);
        ASSERT_EQ(small.status, 0) << small.output;
        ASSERT_EQ(large.status, 0) << large.output;
        // The large run's peak may exceed the small run's by less than a quarter of the input. For
        // about 81920 KB of input that is under about 20480 KB. The check is skipped under the
        // address sanitizer, whose own memory use would swamp the comparison.
        if (!testsupport::kAddressSanitized)
            EXPECT_LT(large.peakKilobytes - small.peakKilobytes, inputKilobytes / 4)
            << "peak " << large.peakKilobytes << " KB against " << small.peakKilobytes << " KB with a small input, for "
            << inputKilobytes << " KB of input";
    }
    EXPECT_EQ(testsupport::pdfInfoPages(folder.file("merged.pdf")), kPages + 1);
    // Pages 160 and 161 must be large.pdf's last page followed by extra.pdf's page, which shows
    // the merge kept the inputs in order.
    EXPECT_EQ(testsupport::pdfText(folder.file("merged.pdf"), kPages, kPages + 1), "Page160 Page1");
    // With 100 pages per file, the 160 pages split into a first part of 100 and a second part of
    // the remaining 60.
    EXPECT_EQ(testsupport::pdfInfoPages(folder.file("parts/large_1.pdf")), 60);
    std::string report;
    EXPECT_TRUE(testsupport::qpdfCheck(folder.file("parts/large_0.pdf"), &report)) << report;
}

} // namespace
