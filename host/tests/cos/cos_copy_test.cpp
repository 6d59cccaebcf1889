// Deep copies between documents: sharing, cycles, page references, stream
// data, and no trace of the source page tree.
#include <gtest/gtest.h>

#include <filesystem>

#include <qpdf/QPDF.hh>

#include "PdfFixtures.h"
#include "TestPaths.h"
#include "host/cos.h"
#include "host/pd.h"

using namespace host;

namespace {

// The page objects (by /Type) among all objects of the document.
int pageObjectsIn(const PDDoc& doc)
{
    int count = 0;
    // getAllObjects lists every object in the document's table, reachable from the catalog or not,
    // so a stray copied page would be counted even if nothing referred to it.
    for (auto& object : cosDocOf(doc).qpdf().getAllObjects()) {
        if (object.isDictionary() && object.getKey("/Type").isName() && object.getKey("/Type").getName() == "/Page")
            ++count;
    }
    return count;
}

// Builds an indirect GoTo action whose /D array holds a reference to the page followed by /Fit.
// Copying it makes cosCopyObject decide what the page reference becomes in the target.
CosObj goTo(const CosDoc& doc, const CosObj& page)
{
    CosObj action = cosNewDict(doc, true);
    cosDictPut(action, "S", cosNewName(doc, false, atomFromString("GoTo")));
    CosObj dest = cosNewArray(doc, false);
    cosArrayPut(dest, 0, page);
    cosArrayPut(dest, 1, cosNewName(doc, false, atomFromString("Fit")));
    cosDictPut(action, "D", dest);
    return action;
}

TEST(CosCopyTest, SharedObjectsAreCopiedOnceAndCyclesStayCycles)
{
    PDDoc sourcePd = createDocument();
    CosDoc source = cosDocOf(sourcePd);
    CosObj shared = cosNewDict(source, true);
    cosDictPut(shared, "V", cosNewInteger(source, false, 1));
    CosObj top = cosNewDict(source, true);
    cosDictPut(top, "X", shared);
    cosDictPut(top, "Y", shared);
    cosDictPut(top, "Self", top);

    PDDoc targetPd = createDocument();
    CosDoc target = cosDocOf(targetPd);
    const int before = static_cast<int>(target.qpdf().getObjectCount());
    // The expectations that follow require both references to the shared object to resolve to one
    // copy, and /Self to point at the copy itself.
    CosObj copy = cosCopyObject(top, target);
    EXPECT_EQ(cosDocOf(copy), target);
    EXPECT_EQ(cosDictGet(copy, "X"), cosDictGet(copy, "Y"));
    EXPECT_EQ(cosDictGet(copy, "Self"), copy);
    EXPECT_EQ(cosIntegerValue(cosDictGet(cosDictGet(copy, "X"), "V")), 1);
    // Exactly two new indirect objects appear: copies of top and shared. The integer V is direct,
    // and the cycle adds nothing.
    EXPECT_EQ(static_cast<int>(target.qpdf().getObjectCount()), before + 2);
}

TEST(CosCopyTest, PageReferencesMapThroughThePageMapOrBecomeNull)
{
    testsupport::ScratchFolder folder;
    PDDoc sourcePd = openDocumentFromMemory(testsupport::PdfBuilder().pages(3).bytes(), "source");
    CosDoc source = cosDocOf(sourcePd);
    CosObj toMapped = goTo(source, acquirePage(sourcePd, 1).dict());
    CosObj toUnmapped = goTo(source, acquirePage(sourcePd, 2).dict());

    PDDoc targetPd = createDocument();
    PDPage targetPage = createPage(targetPd, AfterLastPage, ASFixedRect{0, fixedFromInt(792), fixedFromInt(612), 0});
    // The map pairs a source page dictionary with a target page dictionary. Copying consults it
    // whenever a page reference is met.
    CosPageMap pages;
    // Only the second source page (index 1) is mapped. The third page has no entry.
    pages.add(acquirePage(sourcePd, 1).dict(), targetPage.dict());

    CosObj mapped = cosCopyObject(toMapped, cosDocOf(targetPd), pages);
    CosObj unmapped = cosCopyObject(toUnmapped, cosDocOf(targetPd), pages);
    EXPECT_EQ(cosArrayGet(cosDictGet(mapped, "D"), 0), targetPage.dict());
    // A reference to an unmapped page becomes null rather than a copy of that page.
    EXPECT_TRUE(cosArrayGet(cosDictGet(unmapped, "D"), 0).isNull());
    EXPECT_EQ(cosArrayLength(cosDictGet(unmapped, "D")), 2) << "the destination keeps its shape";

    // The source page tree was never dragged along.
    closeDocument(sourcePd);
    EXPECT_EQ(pageCount(targetPd), 1);
    // The only page object in the target is the one created above, so no source page was copied as
    // a side effect.
    EXPECT_EQ(pageObjectsIn(targetPd), 1);
    cosDictPut(documentCatalog(targetPd), "Mapped", mapped);
    cosDictPut(documentCatalog(targetPd), "Unmapped", unmapped);
    // Storing both copies under the catalog makes them part of the saved file. qpdf's check and
    // another reader's page count then confirm the file is well formed and still has one page.
    saveDocument(targetPd, ASPathName(folder.file("t.pdf")), saveflags::Full);
    EXPECT_TRUE(testsupport::qpdfCheck(folder.file("t.pdf")));
    EXPECT_EQ(testsupport::pdfInfoPages(folder.file("t.pdf")), 1);
}

TEST(CosCopyTest, ACopiedFlateStreamDecodesToTheSameBytesAfterTheSourceCloses)
{
    testsupport::ScratchFolder folder;
    PDDoc sourcePd = openDocumentFromMemory(testsupport::PdfBuilder().page().text("Stream words").bytes(), "source");
    CosObj content = cosDictGet(acquirePage(sourcePd, 0).dict(), "Contents");
    const std::string decoded = cosStreamData(content, CosStreamMode::Decoded);

    PDDoc targetPd = createDocument();
    // The copy is made while the source is open. The source is closed before the target is saved
    // and reread, so the saved stream cannot rely on the open source.
    CosObj copy = cosCopyObject(content, cosDocOf(targetPd));
    closeDocument(sourcePd);
    // The copy keeps the source's filter, and the reread data still decodes to the same text. The
    // compressed bytes were carried over, not the decoded ones.
    EXPECT_EQ(atomToString(cosNameValue(cosDictGet(copy, "Filter"))), std::string("FlateDecode"));
    cosDictPut(documentCatalog(targetPd), "Copied", copy);
    createPage(targetPd, AfterLastPage, ASFixedRect{0, fixedFromInt(100), fixedFromInt(100), 0});
    saveDocument(targetPd, ASPathName(folder.file("c.pdf")), saveflags::Full);
    EXPECT_TRUE(testsupport::qpdfCheck(folder.file("c.pdf")));

    PDDoc reread = openDocument(ASPathName(folder.file("c.pdf")));
    EXPECT_EQ(cosStreamData(cosDictGet(documentCatalog(reread), "Copied"), CosStreamMode::Decoded), decoded);
}

TEST(CosCopyTest, ACopyInsideOneDocumentDuplicatesButKeepsPageReferences)
{
    PDDoc pd = openDocumentFromMemory(testsupport::PdfBuilder().pages(2).bytes(), "doc");
    CosDoc doc = cosDocOf(pd);
    CosObj page = acquirePage(pd, 1).dict();
    CosObj action = goTo(doc, page);
    // When the target is the source's own document, the action dictionary is duplicated, but its
    // page reference still names the same page.
    CosObj copy = cosCopyObject(action, doc);
    EXPECT_NE(copy, action);
    EXPECT_EQ(cosArrayGet(cosDictGet(copy, "D"), 0), page);
}

TEST(CosCopyTest, LongChainsOfReferencesDoNotExhaustTheStack)
{
    PDDoc sourcePd = createDocument();
    CosDoc source = cosDocOf(sourcePd);
    // The chain is deep enough that copying with one nested call per link would risk exhausting
    // the stack.
    const int length = 100000;
    CosObj first = cosNewDict(source, true);
    CosObj item = first;
    for (int index = 1; index < length; ++index) {
        CosObj next = cosNewDict(source, true);
        cosDictPut(item, "Next", next);
        item = next;
    }
    // Linking the last dictionary back to the first also makes the chain a cycle.
    cosDictPut(item, "Next", first);

    PDDoc targetPd = createDocument();
    CosObj copy = cosCopyObject(first, cosDocOf(targetPd));
    int walked = 1;
    // The walk ends on returning to the copy. A count equal to length means every link was copied
    // once and the ring closes on the copy rather than on a source object.
    for (CosObj at = cosDictGet(copy, "Next"); at != copy; at = cosDictGet(at, "Next"))
        ++walked;
    EXPECT_EQ(walked, length);
}

} // namespace

namespace {

// The text each page shows, as another reader finds it in the saved file.
std::string savedText(const PDDoc& doc, const std::string& path)
{
    // The text is read from the saved file by testsupport::pdfText, not from the document in
    // memory.
    saveDocument(doc, ASPathName(path), saveflags::Full, SaveMode::WriteCopy);
    return testsupport::pdfText(path);
}

// Files up to `limit` bytes are read whole into memory, larger ones from
// their file as objects are needed (0: every file from its file).
class MemoryReadLimit {
public:
    // Saves the current limit and installs the new one. The destructor puts the old limit back so
    // later tests run with the default.
    explicit MemoryReadLimit(uint64_t limit) : m_old(memoryReadLimit()) { setMemoryReadLimit(limit); }
    ~MemoryReadLimit() { setMemoryReadLimit(m_old); }

private:
    uint64_t m_old;
};

void copiedStreamsShowWhatTheSourceShowed(uint64_t limit)
{
    testsupport::ScratchFolder folder;
    MemoryReadLimit readLimit(limit);
    testsupport::PdfBuilder().pages(3).write(folder.file("source.pdf"));
    PDDoc source = openDocument(ASPathName(folder.file("source.pdf")));

    PDDoc target = createDocument();
    // All three source pages are copied into the target while the source file is still unchanged.
    insertPages(target, AfterLastPage, source, 0, 3, 0);
    CosObj content = cosDictGet(acquirePage(source, 1).dict(), "Contents");
    CosObj twice = cosCopyObject(content, cosDocOf(target), CosPageMap());
    CosObj again = cosCopyObject(content, cosDocOf(target), CosPageMap());
    // Two copies of the same source stream with empty page maps must be distinct objects.
    EXPECT_FALSE(twice == again) << "each copy is an object of its own";
    // Storing again under the first target page's resources puts it in the saved target.
    cosDictPut(cosDictGet(acquirePage(target, 0).dict(), "Resources"), "Spare", again);

    // The source changes its second page, is saved over its file (a second
    // name keeps the file's content rewritten in place) and closed.
    std::filesystem::create_hard_link(folder.file("source.pdf"), folder.file("other-name.pdf"));
    cosDictPut(acquirePage(source, 1).dict(), "Contents",
               cosNewStream(cosDocOf(source), "BT /F1 12 Tf 72 700 Td (Changed) Tj ET", CosObj()));
    saveDocument(source, ASPathName(folder.file("source.pdf")), saveflags::Full | saveflags::RemoveUnreferenced);
    // Reading through the second name shows that the bytes of source.pdf itself changed. A copy
    // that still read page 2 from that file would now see "Changed".
    EXPECT_EQ(testsupport::pdfText(folder.file("other-name.pdf")), "Page1 Changed Page3");
    closeDocument(source);

    // The target still shows the original second page, so each copied stream kept the source's
    // original content.
    EXPECT_EQ(savedText(target, folder.file("target.pdf")), "Page1 Page2 Page3");
    EXPECT_EQ(cosStreamData(again, CosStreamMode::Decoded), cosStreamData(twice, CosStreamMode::Decoded));
    EXPECT_NE(cosStreamData(again, CosStreamMode::Decoded).find("(Page2)"), std::string::npos);
}

} // namespace

// Copied pages read their streams from the source's file when the copy is
// written, or took their bytes along when the source's file was held in
// memory: either way what they show is still what the source showed when
// they were copied, whatever happens to the source afterwards.
TEST(CosCopyTest, CopiedStreamsShowWhatTheSourceShowedWhenCopied)
{
    // A limit of 0 reads every file from disk. A limit of 1 << 26 (67,108,864 bytes) is far above
    // the size of a three-page file, so that file is held in memory.
    for (const uint64_t limit : {uint64_t(0), uint64_t(1) << 26}) {
        SCOPED_TRACE(limit == 0 ? "read from its file" : "held in memory");
        copiedStreamsShowWhatTheSourceShowed(limit);
    }
}

// Streams from a file held in memory keep their exact bytes whatever their
// sizes (empty, small ones packed together, larger than the store's pieces,
// compressed or not) and whether copied once or twice; and the file they
// came from need not stay open nor exist.
TEST(CosCopyTest, StreamsCopiedFromMemoryKeepTheirBytes)
{
    testsupport::ScratchFolder folder;
    MemoryReadLimit inMemory(uint64_t(1) << 26);
    // The sizes mix empty, tiny and large streams in no sorted order.
    const std::vector<size_t> sizes = {0, 1, 700'000, 1'500'000, 400'000, 3, 900'000, 2'200'000, 17};
    std::vector<std::string> contents;
    uint32_t seed = 12345;
    for (size_t size : sizes) {
        std::string bytes(size, '\0');
        for (char& byte : bytes) {
            // A linear congruential step with a fixed seed gives the same bytes on every run. The
            // top byte (bits 24 to 31) is taken because the low bits of such a generator repeat
            // quickly.
            seed = seed * 1103515245 + 12345;
            byte = static_cast<char>(seed >> 24);
        }
        contents.push_back(std::move(bytes));
    }
    const std::string text = "BT /F1 12 Tf 72 700 Td (Compressed text) Tj ET";
    {
        PDDoc made = createDocument();
        CosObj list = cosNewArray(cosDocOf(made), true);
        for (const std::string& bytes : contents)
            cosArrayInsert(list, cosArrayLength(list), cosNewStream(cosDocOf(made), bytes, CosObj()));
        cosArrayInsert(list, cosArrayLength(list), cosNewStream(cosDocOf(made), text, CosObj()));
        cosDictPut(documentCatalog(made), "Parts", list);
        saveDocument(made, ASPathName(folder.file("source.pdf")), saveflags::Full);
        closeDocument(made);
    }
    PDDoc source = openDocument(ASPathName(folder.file("source.pdf")));
    CosObj parts = cosDictGet(documentCatalog(source), "Parts");
    PDDoc target = createDocument();
    std::vector<CosObj> copies;
    // Two passes copy every part twice, giving 2 * (9 + 1) = 20 copies.
    for (int pass = 0; pass < 2; ++pass)
        for (int index = 0; index < cosArrayLength(parts); ++index)
            copies.push_back(cosCopyObject(cosArrayGet(parts, index), cosDocOf(target), CosPageMap()));
    // The source is closed and its file deleted before the target is saved, so the copies must
    // already hold their bytes.
    closeDocument(source);
    std::filesystem::remove(folder.file("source.pdf"));

    CosObj kept = cosNewArray(cosDocOf(target), true);
    for (const CosObj& copy : copies)
        cosArrayInsert(kept, cosArrayLength(kept), copy);
    cosDictPut(documentCatalog(target), "Parts", kept);
    saveDocument(target, ASPathName(folder.file("target.pdf")), saveflags::Full);
    closeDocument(target);

    // Read back by qpdf alone.
    QPDF saved;
    saved.processFile(folder.file("target.pdf").c_str());
    QPDFObjectHandle savedParts = saved.getRoot().getKey("/Parts");
    ASSERT_EQ(savedParts.getArrayNItems(), 2 * static_cast<int>(contents.size() + 1));
    for (int index = 0; index < savedParts.getArrayNItems(); ++index) {
        SCOPED_TRACE(index);
        // Index modulo 10 selects the original part. Indexes 9 and 19 are the text stream, and the
        // others are the generated contents.
        const size_t part = static_cast<size_t>(index) % (contents.size() + 1);
        // qpdf_dl_generalized applies general filters such as Flate, so the text stream compares
        // against its plain text even if it was saved compressed.
        std::shared_ptr<Buffer> data = savedParts.getArrayItem(index).getStreamData(qpdf_dl_generalized);
        const std::string got(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        EXPECT_TRUE(got == (part < contents.size() ? contents[part] : text)) << "stream of " << got.size() << " bytes";
    }
    // Items 0 and 10 are the two copies of the first, empty stream. Their different object numbers
    // show that a second copy was not merged with the first.
    EXPECT_FALSE(savedParts.getArrayItem(0).getObjGen() == savedParts.getArrayItem(int(contents.size()) + 1).getObjGen())
        << "each copy is an object of its own";
}
