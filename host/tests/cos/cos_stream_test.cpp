// Cos streams: made from memory and from open streams, read decoded and raw.
#include <gtest/gtest.h>

#include "PdfFixtures.h"
#include "TestPaths.h"
#include "host/cos.h"
#include "host/pd.h"

using namespace host;

namespace {

// Returns the /Contents entry of the first page. For the builder's pages the tests use it as a
// single stream.
CosObj firstPageContent(const PDDoc& doc)
{
    PDPage page = acquirePage(doc, 0);
    return cosDictGet(page.dict(), "Contents");
}

TEST(CosStreamTest, MemoryDataIsStoredAsGivenUnderItsAttributes)
{
    testsupport::ScratchFolder folder;
    PDDoc pd = createDocument();
    CosDoc doc = cosDocOf(pd);
    CosObj attributes = cosNewDict(doc, false);
    cosDictPut(attributes, "Subtype", cosNewName(doc, false, atomFromString("Form")));
    // A /Length of 999 does not match the 18 data bytes. Reading back still gives exactly the
    // data, so the given length does not decide what is stored.
    cosDictPut(attributes, "Length", cosNewInteger(doc, false, 999));
    // The length is passed explicitly because the data contains a zero byte.
    const std::string data("q 1 0 0 1 0 0 cm\0Q", 18);
    CosObj stream = cosNewStream(doc, data, attributes);

    EXPECT_EQ(cosStreamData(stream, CosStreamMode::Decoded), data);
    // With no /Filter, the raw and decoded data are the same bytes.
    EXPECT_EQ(cosStreamData(stream, CosStreamMode::Raw), data);
    CosObj own = cosStreamAttributes(stream);
    EXPECT_EQ(atomToString(cosNameValue(cosDictGet(own, "Subtype"))), std::string("Form"));
    // The caller's attributes dictionary does not gain a /Filter.
    EXPECT_FALSE(cosDictKnown(attributes, "Filter"));
    // The attributes are the stream's own.
    cosDictPut(own, "Marker", cosNewInteger(doc, false, 5));
    EXPECT_EQ(cosIntegerValue(cosDictGet(stream, "Marker")), 5);

    cosDictPut(documentCatalog(pd), "Keep", stream);
    createPage(pd, AfterLastPage, ASFixedRect{0, fixedFromInt(10), fixedFromInt(10), 0});
    saveDocument(pd, ASPathName(folder.file("s.pdf")), saveflags::Full);
    EXPECT_TRUE(testsupport::qpdfCheck(folder.file("s.pdf")));
    PDDoc reread = openDocument(ASPathName(folder.file("s.pdf")));
    EXPECT_EQ(cosStreamData(cosDictGet(documentCatalog(reread), "Keep"), CosStreamMode::Decoded), data);
}

TEST(CosStreamTest, RawDataUnderCopiedAttributesReproducesTheStream)
{
    PDDoc source = openDocumentFromMemory(testsupport::PdfBuilder().page().text("Copied words").bytes(), "source");
    CosObj content = firstPageContent(source);
    ASSERT_EQ(atomToString(cosNameValue(cosDictGet(content, "Filter"))), std::string("FlateDecode"));
    const std::string raw = cosStreamData(content, CosStreamMode::Raw);
    const std::string decoded = cosStreamData(content, CosStreamMode::Decoded);
    EXPECT_NE(raw, decoded);
    EXPECT_NE(decoded.find("(Copied words) Tj"), std::string::npos);

    PDDoc target = createDocument();
    CosObj attributes = cosCopyObject(cosStreamAttributes(content), cosDocOf(target));
    // The raw, still-compressed bytes under copied attributes that keep /Filter reproduce both the
    // raw and the decoded form.
    auto reader = cosStreamOpen(content, CosStreamMode::Raw);
    CosObj copy = cosNewStreamFrom(cosDocOf(target), *reader, attributes);
    EXPECT_EQ(cosStreamData(copy, CosStreamMode::Raw), raw);
    EXPECT_EQ(cosStreamData(copy, CosStreamMode::Decoded), decoded);

    // A length takes just that much from the current position.
    auto partial = memoryReadStream("0123456789");
    char skip[3];
    partial->readBytes(skip, 3);
    // Three bytes were already read, so a length of 4 takes "3456" from the current position.
    EXPECT_EQ(cosStreamData(cosNewStreamFrom(cosDocOf(target), *partial, CosObj(), 4), CosStreamMode::Raw), "3456");
}

TEST(CosStreamTest, RawDataOfAnEncryptedFileIsDecrypted)
{
    const std::string bytes = testsupport::PdfBuilder().page().text("Secret words").encryptWithoutModify("user", "owner").bytes();
    OpenOptions options;
    options.password = "user";
    PDDoc source = openDocumentFromMemory(bytes, "encrypted", options);
    CosObj content = firstPageContent(source);
    // Raw here means still filtered but no longer encrypted. Under the same attributes in an
    // unencrypted document, it decodes to the page text.
    const std::string raw = cosStreamData(content, CosStreamMode::Raw);

    // Written unencrypted under the same filters, the raw bytes decode
    // (attributes of another document are copied over by the call).
    PDDoc target = createDocument();
    CosObj copy = cosNewStream(cosDocOf(target), raw, cosStreamAttributes(content));
    EXPECT_EQ(cosDocOf(cosStreamAttributes(copy)), cosDocOf(target));
    EXPECT_NE(cosStreamData(copy, CosStreamMode::Decoded).find("(Secret words) Tj"), std::string::npos);
}

TEST(CosStreamTest, DataThatCannotBeDecodedRaises)
{
    PDDoc pd = createDocument();
    CosDoc doc = cosDocOf(pd);
    CosObj attributes = cosNewDict(doc, false);
    cosDictPut(attributes, "Filter", cosNewName(doc, false, atomFromString("FlateDecode")));
    CosObj broken = cosNewStream(doc, "this is not deflated", attributes);
    EXPECT_EQ(cosStreamData(broken, CosStreamMode::Raw), "this is not deflated");
    try {
        // The raw read above succeeds because it does not decode. Only the decoded read raises,
        // with CosStream.
        cosStreamData(broken, CosStreamMode::Decoded);
        FAIL() << "decoding garbage succeeded";
    } catch (const HostError& error) {
        EXPECT_EQ(error.code(), errors::CosStream);
    }
}

} // namespace
