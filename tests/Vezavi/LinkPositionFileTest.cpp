// Link position files: the links of a page range, or of the header and
// footer bands of a page, carried to another document; damaged and foreign
// files are refused before anything changes.
#include <fstream>
#include <iterator>

#include "LinkFixture.h"
#include "Vezavi/Engine/ExportImport/CExportImportLinks.h"
#include "Vezavi/Engine/Shared/LinkSettingsKeys.h"
#include "host/cabinet.h"

using namespace linktest;

namespace {

// Builds documents without the viewer, keeps each to close in TearDown, and reads them back by
// saving a copy for readLinks.
class LinkPositionFile : public LinkFixture {
protected:
    // A document of `pages` pages where page i (0-based) holds the links
    // `boxes[i]`, each to the page after it (the last to the first).
    host::PDDoc Make(int pages, const std::vector<std::vector<Box>>& boxes)
    {
        testsupport::PdfBuilder builder;
        builder.pages(pages);
        for (size_t page = 0; page < boxes.size(); ++page)
            for (size_t i = 0; i < boxes[page].size(); ++i)
                builder.linkToAction(static_cast<int>(page), static_cast<int>((page + 1) % pages));
        // Static counter so every document built in the process gets its own file.
        static int made = 0;
        const std::string path = folder.file("doc" + std::to_string(++made) + ".pdf");
        builder.write(path);
        host::PDDoc doc = host::openDocument(host::pathFromText(path));
        for (size_t page = 0; page < boxes.size(); ++page) {
            host::PDPage pdPage = host::acquirePage(doc, static_cast<int>(page));
            for (size_t i = 0; i < boxes[page].size(); ++i)
                host::setAnnotRect(host::annotAt(pdPage, static_cast<int>(i)), Fixed(boxes[page][i]));
        }
        docs.push_back(doc);
        return doc;
    }
    std::vector<std::vector<ReadLink>> Read(const host::PDDoc& doc)
    {
        // Each read saves under a new name, so earlier copies are never overwritten.
        static int saved = 0;
        const std::string path = folder.file("saved" + std::to_string(++saved) + ".pdf");
        host::saveDocument(doc, host::pathFromText(path), host::saveflags::Full, host::SaveMode::WriteCopy);
        return readLinks(path);
    }
    void TearDown() override
    {
        for (const host::PDDoc& doc : docs)
            host::closeDocument(doc);
        LinkFixture::TearDown();
    }
    QString File(const std::string& name) { return QString::fromStdString(folder.file(name)); }

    std::vector<host::PDDoc> docs;
};

const Box kFooter{100, 20, 200, 40};
const Box kMiddle{100, 400, 200, 420};
const Box kHeader{100, 760, 200, 780};

} // namespace

TEST_F(LinkPositionFile, ARangeGoesPageForPageOntoTheTargetRange)
{
    // Pages 1, 2 and 4 (0-based) hold 1, 2 and 1 links, which are pages 2, 3 and 5 in the 1-based
    // range "2-3,5".
    const host::PDDoc source = Make(6, {{}, {{10, 10, 20, 20}}, {{30, 30, 40, 40}, {50, 50, 60, 60}}, {}, {{70, 70, 80, 80}}});
    host::ASCab range;
    range.putString(kPILPagesRange, "2-3,5");
    ASSERT_TRUE(CExportImportLinks::exportLinksOf(source, 0, File("range.lpf"), false, -1, -1, &range));

    // The position file is a cabinet holding the source page count, the range settings echoed
    // back, and the links as a PDF carrier whose byte size is also stored.
    const std::unique_ptr<host::ASCab> file = host::cabinetReadFile(host::pathFromText(folder.file("range.lpf")));
    EXPECT_EQ(file->getInteger("PageCount"), 6);
    EXPECT_STREQ(file->getCabinet("rangeSettings")->getString(kPILPagesRange), "2-3,5");
    size_t size = 0;
    const void* bytes = file->getBinary("Links", &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(file->getInteger("LinksFileSize"), static_cast<int32_t>(size));
    const std::string carrierPath = folder.file("carrier.pdf");
    std::ofstream(carrierPath, std::ios::binary).write(static_cast<const char*>(bytes), static_cast<long>(size));
    const auto carrier = readLinks(carrierPath);
    // The carrier holds 6 placeholder pages and then one page per exported page in range order:
    // pages 2, 3 and 5 become carrier pages 6, 7 and 8 with 1, 2 and 1 links.
    ASSERT_EQ(carrier.size(), 9u) << "6 placeholders and 3 link pages";
    EXPECT_EQ(carrier[6].size(), 1u);
    EXPECT_EQ(carrier[7].size(), 2u);
    EXPECT_EQ(carrier[8].size(), 1u);

    const host::PDDoc target = Make(10, {});
    host::ASCab targetRange;
    targetRange.putString(kPILPagesRange, "1-3");
    // Imported onto "1-3" of a 10-page target, source pages 2, 3 and 5 land on pages 1, 2 and 3 in
    // order.
    ASSERT_TRUE(CExportImportLinks::importLinksInto(target, File("range.lpf"), false, &targetRange));
    const auto links = Read(target);
    ASSERT_EQ(links[0].size(), 1u);
    EXPECT_EQ(links[0][0].rect, (std::vector<double>{10, 10, 20, 20}));
    EXPECT_EQ(links[0][0].targetPage, 2) << "the page-2 link led to page 3, and so does its copy";
    ASSERT_EQ(links[1].size(), 2u);
    // Destinations keep their page index rather than shifting with the range: page 3's links still
    // lead to index 3 and page 5's to index 5.
    EXPECT_EQ(links[1][0].targetPage, 3);
    ASSERT_EQ(links[2].size(), 1u);
    EXPECT_EQ(links[2][0].rect, (std::vector<double>{70, 70, 80, 80}));
    EXPECT_EQ(links[2][0].targetPage, 5);
    for (int page = 3; page < 10; ++page)
        EXPECT_TRUE(links[page].empty()) << page;
    // Importing marks the target as needing a save.
    EXPECT_TRUE(host::documentFlags(target) & host::docflags::NeedsSave);
}

TEST_F(LinkPositionFile, FooterLinksOfAHundredPagesReachEveryPageOfAnother)
{
    std::vector<std::vector<Box>> boxes(100, std::vector<Box>{kFooter, kMiddle, kHeader});
    const host::PDDoc source = Make(100, boxes);
    host::ASCab range;
    range.putBoolean("headerFooter", true);
    // Page index 41 with a footer border of 50 and no header border takes only the footer link,
    // whose top 40 is within the border; the middle link's bottom 400 is not.
    ASSERT_TRUE(CExportImportLinks::exportLinksOf(source, 41, File("footer.lpf"), true, -1, 50, &range));

    const host::PDDoc target = Make(100, {});
    host::ASCab all;
    // With kPILPagesDefined at 0, the expected result is the band reaching every one of the 100
    // pages.
    all.putInteger(kPILPagesDefined, 0);
    ASSERT_TRUE(CExportImportLinks::importLinksInto(target, File("footer.lpf"), true, &all));
    const auto links = Read(target);
    for (int page = 0; page < 100; ++page) {
        ASSERT_EQ(links[page].size(), 1u) << "page " << page + 1;
        EXPECT_EQ(links[page][0].rect, (std::vector<double>{100, 20, 200, 40})) << "page " << page + 1;
        // Page 42's footer link led to index 42, and every copy keeps that index.
        EXPECT_EQ(links[page][0].targetPage, 42) << "page 42's footer link leads to page 43";
    }
}

TEST_F(LinkPositionFile, BandBordersChooseTheLinksEdgesIncluded)
{
    const host::PDDoc source = Make(2, {{kFooter, kMiddle, kHeader}});
    struct Case {
        long header, footer;
        std::vector<double> bottoms; // of the links exported, sorted
    } cases[] = {
        {-1, -1, {20, 400, 760}}, // no border: every link
        {0, -1, {}},              // a border of 0 takes nothing
        {-1, 40, {20}},           // the footer link's top lies on the border
        {32, -1, {760}},          // 792 - 32: the header link's bottom lies on it
        {33, 40, {20, 760}},
        {-1, 39, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString path = File("band" + std::to_string(++n) + ".lpf");
        // No range cabinet: the band borders alone choose the links of page 0.
        ASSERT_TRUE(CExportImportLinks::exportLinksOf(source, 0, path, true, c.header, c.footer, nullptr));
        const host::PDDoc target = Make(1, {});
        ASSERT_TRUE(CExportImportLinks::importLinksInto(target, path, true, nullptr));
        std::vector<double> bottoms;
        const auto links = Read(target);
        for (const ReadLink& link : links[0])
            bottoms.push_back(link.rect[1]);
        // Bottoms are sorted so the order in which links are written does not matter.
        std::sort(bottoms.begin(), bottoms.end());
        EXPECT_EQ(bottoms, c.bottoms) << "header " << c.header << " footer " << c.footer;
    }
}

TEST_F(LinkPositionFile, DamagedOrForeignFilesAreRefusedBeforeTheTargetChanges)
{
    const host::PDDoc source = Make(3, {{kFooter}, {kMiddle}});
    ASSERT_TRUE(CExportImportLinks::exportLinksOf(source, 0, File("good.lpf"), false, -1, -1, nullptr));
    std::ifstream in(folder.file("good.lpf"), std::ios::binary);
    // The whole good file is read into a string so a cut copy can be written.
    const std::string good((std::istreambuf_iterator<char>(in)), {});

    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(folder.file(name), std::ios::binary) << bytes;
        return File(name);
    };
    host::ASCab foreign;
    // A cabinet with none of the position file's keys, so the import must call it foreign.
    foreign.putString("kStampType", "0");
    host::cabinetWriteFile(foreign, host::pathFromText(folder.file("foreign.lpf")));
    host::ASCab future;
    future.copyFrom(*host::cabinetReadFile(host::pathFromText(folder.file("good.lpf"))));
    // A good file in every way except a higher version number.
    future.putInteger("LinkPositionFileVersion", 2);
    host::cabinetWriteFile(future, host::pathFromText(folder.file("future.lpf")));
    host::ASCab brokenCarrier;
    brokenCarrier.copyFrom(*host::cabinetReadFile(host::pathFromText(folder.file("good.lpf"))));
    // A good file whose carrier bytes are not a PDF.
    brokenCarrier.putBinary("Links", "not a pdf", 9);
    host::cabinetWriteFile(brokenCarrier, host::pathFromText(folder.file("carrier.lpf")));

    struct Case {
        QString path;
        const char* says;
    } cases[] = {
        {write("text.lpf", "PageCount=3\n"), "(at byte 0)"},
        {write("cut.lpf", good.substr(0, good.size() / 2)), "the file ends too early (at byte"},
        {File("foreign.lpf"), "not a link position file"},
        {File("future.lpf"), "version 2"},
        {File("carrier.lpf"), "damaged"},
        {File("missing.lpf"), "not a readable link position file"},
    };
    // The target starts with one header link, and its change count is compared after each refused
    // import.
    const host::PDDoc target = Make(3, {{kHeader}});
    const uint64_t before = host::documentChangeCount(target);
    for (const Case& c : cases) {
        EXPECT_FALSE(CExportImportLinks::importLinksInto(target, c.path, false, nullptr)) << c.path.toStdString();
        // Each refusal leaves a readable reason; a plain text file fails at byte 0 and a file cut
        // in half ends too early.
        EXPECT_TRUE(CExportImportLinks::LastError().contains(c.says))
            << c.path.toStdString() << ": " << CExportImportLinks::LastError().toStdString();
        EXPECT_EQ(host::documentChangeCount(target), before) << c.path.toStdString();
    }
    // A good file still imports after all the refusals, and success leaves LastError empty.
    EXPECT_TRUE(CExportImportLinks::importLinksInto(target, File("good.lpf"), false, nullptr));
    EXPECT_TRUE(CExportImportLinks::LastError().isEmpty());
}
