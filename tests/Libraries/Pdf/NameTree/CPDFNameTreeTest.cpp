// The named-destination tree: listing in tree order through the shared
// table, its cap, odd keys, and storing and finding destinations.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "Libraries/Pdf/Pdf/CPDFNameTree.h"
#include "PdfFixtures.h"
#include "SavedPdf.h"
#include "TestPaths.h"
#include "host/actions.h"

namespace {

using testsupport::PdfBuilder;
using testsupport::SavedPdf;
using testsupport::ScratchFolder;

// Checks that CPDFNameTree reads a document's /Names /Dests tree and writes to it. Each test
// builds or edits a fixture, then reads the tree. Listing needs Load first and then GetCount and
// GetNameByIndex, and the expected order comes from qpdf's own walk of the same file. Building a
// new CPDFNameTree on a document sets the count that earlier trees report back to zero.
// WithDestsTree makes trees of any shape: it edits a one-page builder document with qpdf, writes
// it to memory with Written, and reopens the bytes through the host layer. Put and Get are checked
// both in memory and in the saved file.
std::string Written(QPDF& qpdf)
{
    QPDFWriter writer(qpdf);
    writer.setOutputMemory();
    writer.write();
    auto buffer = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

// A document whose /Names /Dests tree has these kids, each a leaf with the
// given /Names array (PDF syntax); no kids means a root without entries.
host::PDDoc WithDestsTree(const std::vector<std::string>& leaves)
{
    const std::string original = PdfBuilder().pages(1).bytes();
    QPDF qpdf;
    qpdf.processMemoryFile("tree.pdf", original.data(), original.size());
    // The root has either an empty /Names array or only /Kids, never both, so a tree with no
    // entries is still a well-formed root.
    QPDFObjectHandle root = QPDFObjectHandle::newDictionary();
    if (leaves.empty()) {
        root.replaceKey("/Names", QPDFObjectHandle::newArray());
    } else {
        QPDFObjectHandle kids = QPDFObjectHandle::newArray();
        for (const std::string& names : leaves) {
            QPDFObjectHandle leaf = QPDFObjectHandle::newDictionary();
            leaf.replaceKey("/Names", QPDFObjectHandle::parse(names));
            // Each leaf goes in as an indirect object, so the kids array holds references the way
            // a written tree does.
            kids.appendItem(qpdf.makeIndirectObject(leaf));
        }
        root.replaceKey("/Kids", kids);
    }
    QPDFObjectHandle names = QPDFObjectHandle::newDictionary();
    names.replaceKey("/Dests", qpdf.makeIndirectObject(root));
    // This replaces whatever /Names dictionary the builder's catalog held.
    qpdf.getRoot().replaceKey("/Names", names);
    // Reopening the written bytes means CPDFNameTree reads the tree from the file, not from qpdf's
    // in-memory objects.
    return host::openDocumentFromMemory(Written(qpdf), "tree.pdf");
}

std::vector<std::string> Listed(const CPDFNameTree& tree)
{
    std::vector<std::string> names;
    for (int32_t index = 0; index < tree.GetCount(); ++index)
        names.emplace_back(static_cast<const char*>(tree.GetNameByIndex(index)));
    return names;
}

TEST(CPDFNameTree, NamesOfAFixtureAreListedInTreeOrder)
{
    const ScratchFolder folder;
    const std::string path = folder.file("named.pdf");
    PdfBuilder builder;
    builder.pages(3);
    // The names are out of order and mix case and a space, so the listing has to follow the tree's
    // sorted order, not the order of insertion.
    for (const char* name : {"zeta", "alpha", "mid", "Beta", "chapter 2"})
        builder.namedDestination(name, 1);
    builder.namedDestination("catalog only", 2, true);
    builder.write(path);

    // qpdf's own walk of the same file gives the order to expect; the
    // catalog's /Dests are not part of the tree.
    QPDF qpdf;
    qpdf.processFile(path.c_str());
    std::vector<std::string> expected;
    QPDFNameTreeObjectHelper qpdfTree(qpdf.getRoot().getKey("/Names").getKey("/Dests"), qpdf);
    for (const auto& [key, value] : qpdfTree)
        expected.push_back(key);
    // Five, not six: the destination written with the third argument true is missing from qpdf's
    // walk.
    ASSERT_EQ(expected.size(), 5u);

    host::PDDoc doc = host::openDocument(host::ASPathName(path));
    CPDFNameTree tree(doc);
    EXPECT_TRUE(tree.IsValid());
    EXPECT_TRUE(tree.Load());
    EXPECT_EQ(Listed(tree), expected);
    // Index 5 is one past the last of the five names, and -1 is below the range; both give an
    // empty name.
    EXPECT_TRUE(tree.GetNameByIndex(5).IsEmpty());
    EXPECT_TRUE(tree.GetNameByIndex(-1).IsEmpty());

    // Any new tree starts the shared table over.
    CPDFNameTree other(doc);
    // Constructing other zeroes the count that tree reports, not just its own.
    EXPECT_EQ(tree.GetCount(), 0);
    EXPECT_EQ(other.GetCount(), 0);
}

TEST(CPDFNameTree, MissingAndEmptyTrees)
{
    // The only destination goes into the catalog's /Dests, so the document has no /Names tree at
    // all.
    host::PDDoc none = host::openDocumentFromMemory(PdfBuilder().pages(1).namedDestination("old", 0, true).bytes(),
                                                    "none.pdf");
    CPDFNameTree missing(none);
    EXPECT_FALSE(missing.IsValid());
    EXPECT_FALSE(missing.Load());
    EXPECT_EQ(missing.GetCount(), 0);
    host::CosObj value;
    // Get fails even for a name the catalog's /Dests dictionary holds.
    EXPECT_FALSE(missing.Get(CString("old"), &value));

    CPDFNameTree empty(WithDestsTree({}));
    EXPECT_TRUE(empty.IsValid());
    EXPECT_TRUE(empty.Load());
    EXPECT_EQ(empty.GetCount(), 0);
}

TEST(CPDFNameTree, OddKeysAreCutOrLeftOut)
{
    // The leaf's keys are a hex string, a name, an integer and a literal string, each paired with
    // a destination.
    CPDFNameTree tree(WithDestsTree({"[<6100623f> [0 /Fit] /nameKey [0 /Fit] 17 [0 /Fit] (plain) [0 /Fit]]"}));
    ASSERT_TRUE(tree.Load());
    // The name key and the integer key are left out; the hex string comes out shortened to "a".
    EXPECT_EQ(Listed(tree), (std::vector<std::string>{"a", "plain"}));
}

TEST(CPDFNameTree, TheTableHoldsTheFirst65536Names)
{
    // 66 leaves of 1000 entries make 66000 names, which is 464 more than the table takes.
    constexpr int Leaves = 66;
    constexpr int PerLeaf = 1000;
    std::vector<std::string> leaves;
    for (int leaf = 0; leaf < Leaves; ++leaf) {
        std::string names = "[";
        for (int entry = 0; entry < PerLeaf; ++entry) {
            char key[16];
            // Zero-padding to six digits keeps string order equal to number order; for example,
            // entry 535 of leaf 65 becomes "n065535".
            std::snprintf(key, sizeof key, "n%06d", leaf * PerLeaf + entry);
            // Each value is the integer 0, not a destination; the listing still takes these keys.
            names += std::string("(") + key + ") 0 ";
        }
        leaves.push_back(names + "]");
    }
    CPDFNameTree tree(WithDestsTree(leaves));
    ASSERT_TRUE(tree.Load());
    // The count stops at the cap, and the names past it are dropped from the end of the tree.
    EXPECT_EQ(tree.GetCount(), CPDFNameTree::kMaxNames);
    EXPECT_EQ(tree.GetNameByIndex(0), "n000000");
    // Index 65535 is the last slot, holding entry 535 of leaf 65.
    EXPECT_EQ(tree.GetNameByIndex(65535), "n065535");
}

TEST(CPDFNameTree, PutMakesTheTreeAndGetFindsTheValue)
{
    host::PDDoc doc = host::openDocumentFromMemory(PdfBuilder().pages(3).bytes(), "plain.pdf");
    CPDFNameTree tree(doc);
    // The builder's plain document has no /Names tree yet, so the first Put has to create one.
    ASSERT_FALSE(tree.IsValid());
    const host::CosObj destination =
        host::createDestination(doc, host::acquirePage(doc, 2), host::atomFromString("Fit"), {}, host::NoZoom, 2)
            .cosObj();
    // Puts arrive out of order on purpose: the written tree and the later listing must still come
    // out sorted.
    ASSERT_TRUE(tree.Put(CString("appendix"), destination));
    ASSERT_TRUE(tree.Put(CString("intro"), destination));
    EXPECT_TRUE(tree.IsValid());
    host::CosObj found;
    EXPECT_TRUE(tree.Get(CString("appendix"), &found));
    // The stored destination is a two-element array, a page and /Fit, as the saved file describes
    // it below.
    EXPECT_EQ(host::cosArrayLength(found), 2);
    // "append" is a prefix of "appendix" but is not found, so Get matches whole keys only.
    EXPECT_FALSE(tree.Get(CString("append"), &found));

    const ScratchFolder folder;
    SavedPdf saved(doc, folder.file("put.pdf"));
    QPDFNameTreeObjectHelper written(saved.catalog().getKey("/Names").getKey("/Dests"), saved.qpdf());
    QPDFObjectHandle value;
    // qpdf's helper reads the saved tree independently of CPDFNameTree.
    ASSERT_TRUE(written.findObject("appendix", value));
    EXPECT_EQ(saved.describe(value), "[page 2 /Fit]");
    EXPECT_TRUE(written.hasName("intro"));

    // A later tree on the reopened file lists both.
    CPDFNameTree reread(host::openDocument(host::ASPathName(saved.path())));
    ASSERT_TRUE(reread.Load());
    // The reopened file lists the names in sorted order.
    EXPECT_EQ(Listed(reread), (std::vector<std::string>{"appendix", "intro"}));
}

} // namespace
