// The split's small helpers, and copies between the Cos dictionaries of two
// documents read back from a saved file.
#include <gtest/gtest.h>

#include "PdfFixtures.h"
#include "SM/Engine/USMUtils.h"
#include "TestPaths.h"
#include "host/pd.h"

namespace {

// The limit caps the characters copied: forty x's with a limit of 27 come back as 27, a
// ten-character source under the limit comes back whole, and a limit of 0 still leaves a
// terminated empty string.
TEST(USMUtils, BoundedCopy)
{
    const std::string forty(40, 'x');
    char out[64];
    USMUtils::strcpylimited(out, forty.c_str(), 27);
    EXPECT_EQ(std::string(out), forty.substr(0, 27));
    USMUtils::strcpylimited(out, "0123456789", 27);
    EXPECT_EQ(std::string(out), "0123456789");
    USMUtils::strcpylimited(out, "abc", 0);
    EXPECT_EQ(std::string(out), "");
}

TEST(USMUtils, FileNameFilterAndExtension)
{
    std::string name = "a/b:c.d*e";
    // With both flags true, '/', ':', '.' and '*' each become '_'. The returned 9 is the name's
    // length here, not the four characters replaced.
    EXPECT_EQ(USMUtils::FilterIllegalCharactersFromThisFileName(name, true, true), 9);
    EXPECT_EQ(name, "a_b_c_d_e");
    name = "a/b:c.d*e";
    // With both flags false, '/', ':' and '.' stay and only '*' is still replaced.
    USMUtils::FilterIllegalCharactersFromThisFileName(name, false, false);
    EXPECT_EQ(name, "a/b:c.d_e");

    std::string text = "Report.PDF";
    std::string extension;
    // The match ignores case, and the extension comes back as written in the text.
    EXPECT_TRUE(USMUtils::TrimDotPDFExtensionFromString(text, &extension));
    EXPECT_EQ(text, "Report");
    EXPECT_EQ(extension, ".PDF");
    // Only a final ".pdf" counts, and "pdf" without a dot does not match. A refusal leaves the
    // text alone but resets the extension, even though it still held ".PDF" from the call before.
    for (std::string unchanged : {"Report.pdf.txt", "pdf"}) {
        const std::string before = unchanged;
        EXPECT_FALSE(USMUtils::TrimDotPDFExtensionFromString(unchanged, &extension));
        EXPECT_EQ(unchanged, before);
        EXPECT_EQ(extension, "");
    }

    // Unlike the trim, the path check accepts "notes.pdf.bak".
    for (const char* pdf : {"a.pdf", "A.PDF", "notes.pdf.bak"})
        EXPECT_TRUE(USMUtils::IsPDFFile(host::ASPathName(std::string("/x/") + pdf))) << pdf;
    EXPECT_FALSE(USMUtils::IsPDFFile(host::ASPathName("/x/a.txt")));
}

TEST(USMUtils, DictionaryCopiesCarryNestedObjectsIntoTheOtherDocument)
{
    testsupport::ScratchFolder folder;
    testsupport::PdfBuilder().pages(1).write(folder.file("in.pdf"));
    host::PDDoc source = host::openDocument(host::ASPathName(folder.file("in.pdf")));
    host::PDDoc target = host::createDocument();
    const host::CosDoc sourceCos = host::cosDocOf(source);
    // Both dictionaries belong to the source document, so each copy has to carry the nested
    // dictionary and its integer into the target's catalog.
    const host::CosObj from = host::cosNewDict(sourceCos, true);
    const host::CosObj nested = host::cosNewDict(sourceCos, true);
    host::cosDictPut(nested, "Depth", host::cosNewInteger(sourceCos, false, 2));
    host::cosDictPut(from, "Nested", nested);
    host::cosDictPut(from, "Name", host::cosNewString(sourceCos, false, "Orvindale"));
    const host::CosObj catalog = host::documentCatalog(target);

    // The whole-dictionary copy already brings "Name"; the single-key copy then puts it again. The
    // catalog's own "Type" survives both copies.
    USMUtils::CopyDictContentsIntoDict(from, catalog);
    USMUtils::CopySubDictToDict("Name", from, catalog);
    EXPECT_TRUE(USMUtils::CosObjIsThisType(host::cosDictGet(catalog, "Nested"), host::CosType::Dictionary));
    EXPECT_EQ(host::cosIntegerValue(host::cosDictGet(host::cosDictGet(catalog, "Nested"), "Depth")), 2);
    EXPECT_EQ(host::cosStringValue(host::cosDictGet(catalog, "Name")), "Orvindale");
    // A key that the source lacks is skipped rather than created empty.
    USMUtils::CopySubDictToDict("Missing", from, catalog);
    EXPECT_FALSE(host::cosDictKnown(catalog, "Missing"));
    EXPECT_TRUE(USMUtils::CosNameEqualCharStr(host::cosDictGet(catalog, "Type"), "Catalog"));
    // Name comparison is case-sensitive.
    EXPECT_FALSE(USMUtils::CosNameEqualCharStr(host::cosDictGet(catalog, "Type"), "catalog"));
    host::closeDocument(source);
    host::closeDocument(target);
}

} // namespace
