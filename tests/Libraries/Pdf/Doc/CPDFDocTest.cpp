// CPDFDoc: opening, creating, saving, closing only what it opened, pages,
// information, security and the file path.
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "PdfFixtures.h"
#include "TestPaths.h"
#include "host/core.h"
#include "host/view_documents.h"

namespace {

// TearDown closes every document and window, so a window opened in one test cannot leak into the
// next.
class CPDFDocTest : public ::testing::Test {
protected:
    void TearDown() override { host::closeAllDocs(); }

    // Writes the builder's PDF into the scratch folder under `name` and returns the full path.
    std::string Fixture(const std::string& name, const testsupport::PdfBuilder& builder)
    {
        const std::string path = mFolder.file(name);
        builder.write(path);
        return path;
    }
    static std::string FileBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    testsupport::ScratchFolder mFolder;
};

TEST_F(CPDFDocTest, ANewDocumentHasOneEmptyPageAndIsOwned)
{
    host::PDDoc made;
    {
        CPDFDoc doc;
        ASSERT_TRUE(doc.CreateNewDoc());
        made = doc;
        ASSERT_EQ(doc.GetPageCount(), 1);
        host::PDPage page = host::acquirePage(made, 0);
        const host::ASFixedRect media = host::pageBox(page, host::PageBox::Media);
        // In left, top, right, bottom order this is a media box 595 points wide and 841 high, with
        // its origin at 0.
        EXPECT_EQ(media, (host::ASFixedRect{0, host::fixedFromInt(841), host::fixedFromInt(595), 0}));
        EXPECT_EQ(host::pageBox(page, host::PageBox::Crop), media);
        EXPECT_EQ(host::pageRotation(page), 0);
        // A wrapper holds one document at a time.
        EXPECT_FALSE(doc.CreateNewDoc());
        // The refused second CreateNewDoc leaves the wrapper holding the same document it made
        // first.
        EXPECT_EQ(static_cast<host::PDDoc>(doc), made);
    }
    // The wrapper created this document, so destroying the wrapper closes it.
    EXPECT_FALSE(host::isDocumentOpen(made));
}

TEST_F(CPDFDocTest, OpeningAFile)
{
    const std::string three = Fixture("three.pdf", testsupport::PdfBuilder().pages(3));
    const std::string two = Fixture("two.pdf", testsupport::PdfBuilder().pages(2));
    host::PDDoc opened;
    {
        CPDFDoc doc;
        ASSERT_TRUE(doc.OpenDoc(three.c_str(), 0));
        opened = doc;
        EXPECT_EQ(doc.GetPageCount(), 3);
        // A second file is refused and the first one kept.
        EXPECT_FALSE(doc.OpenDoc(two.c_str(), 1));
        EXPECT_EQ(doc.GetPageCount(), 3);
        EXPECT_TRUE(host::isDocumentOpen(opened));
    }
    EXPECT_FALSE(host::isDocumentOpen(opened));
}

TEST_F(CPDFDocTest, FilesThatCannotBeOpenedAnswerFalse)
{
    const std::string damaged = Fixture("damaged.pdf", testsupport::PdfBuilder().pages(1).damaged());
    const std::string text = mFolder.file("notes.txt");
    std::ofstream(text) << "just some words\n";
    // A damaged PDF, a text file, a missing file and the folder itself must each fail to open and
    // leave the wrapper with 0 pages.
    for (const std::string& path : {damaged, text, mFolder.file("missing.pdf"), mFolder.path().string()}) {
        CPDFDoc doc;
        EXPECT_FALSE(doc.OpenDoc(path.c_str(), 0)) << path;
        EXPECT_EQ(doc.GetPageCount(), 0);
    }
}

TEST_F(CPDFDocTest, WrappersOfExistingDocumentsNeverCloseThem)
{
    const host::PDDoc existing = host::createDocument();
    {
        CPDFDoc doc(existing);
        // Index -1 inserts an empty page into a document the wrapper only borrows. Destroying the
        // wrapper leaves the document open.
        EXPECT_TRUE(doc.InsertEmptyPage(-1));
    }
    EXPECT_TRUE(host::isDocumentOpen(existing));

    {
        CPDFDoc doc(existing);
        ASSERT_TRUE(doc.AVDocOpenFromPDFDoc());
        EXPECT_NE(static_cast<host::AVDoc*>(doc), nullptr);
        // The document already has a window, so a second AVDocOpenFromPDFDoc answers false.
        EXPECT_FALSE(doc.AVDocOpenFromPDFDoc());
    }
    ASSERT_EQ(host::openDocs().size(), 1u);
    host::AVDoc* window = host::openDocs()[0];
    {
        // Wrapping the window reaches the same PDDoc. Neither the window nor the document is
        // closed when this wrapper goes away.
        CPDFDoc doc(window);
        EXPECT_EQ(static_cast<host::PDDoc>(doc), existing);
        EXPECT_EQ(doc.GetPageCount(), 1);
    }
    EXPECT_TRUE(host::isDocOpen(window));
    EXPECT_TRUE(host::isDocumentOpen(existing));

    // Handed over with the close flag, the document is the wrapper's.
    const host::PDDoc handed = host::createDocument();
    {
        CPDFDoc doc;
        // Passing true hands ownership to the wrapper, so destroying the wrapper closes the
        // document.
        EXPECT_TRUE(doc.SetPDDoc(handed, true));
    }
    EXPECT_FALSE(host::isDocumentOpen(handed));
}

TEST_F(CPDFDocTest, AnOwnedDocumentShownInAWindowIsClosedThroughTheViewer)
{
    {
        CPDFDoc doc;
        ASSERT_TRUE(doc.CreateNewDoc());
        ASSERT_TRUE(doc.AVDocOpenFromPDFDoc());
        EXPECT_EQ(host::openDocs().size(), 1u);
    }
    // The owned document's window is closed as well, so the viewer lists no windows afterwards.
    EXPECT_TRUE(host::openDocs().empty());
}

TEST_F(CPDFDocTest, ClosingEmptiesTheWrapper)
{
    CPDFDoc empty;
    // Closing a wrapper that holds nothing still counts as success.
    EXPECT_TRUE(empty.CloseDoc());
    CPDFDoc doc;
    ASSERT_TRUE(doc.CreateNewDoc());
    const host::PDDoc made = doc;
    EXPECT_TRUE(doc.CloseDoc());
    EXPECT_EQ(doc.GetPageCount(), 0);
    EXPECT_FALSE(host::isDocumentOpen(made));
    // After closing, the wrapper's CosDoc is null as well.
    EXPECT_TRUE(static_cast<host::CosDoc>(doc).isNull());
    // An emptied wrapper may hold a new document.
    EXPECT_TRUE(doc.CreateNewDoc());
}

TEST_F(CPDFDocTest, SavingToANewPathWritesALinearizedFile)
{
    CPDFDoc doc;
    ASSERT_TRUE(doc.OpenDoc(Fixture("source.pdf", testsupport::PdfBuilder().pages(4)).c_str(), 0));
    const std::string target = mFolder.file("saved.pdf");
    ASSERT_TRUE(doc.SaveDoc(target.c_str()));
    std::string report;
    // Both checks run on the written file: its linearization first, then its overall structure.
    EXPECT_TRUE(testsupport::qpdfCheckLinearization(target, &report)) << report;
    EXPECT_TRUE(testsupport::qpdfCheck(target, &report)) << report;
    EXPECT_EQ(testsupport::pdfInfoPages(target), 4);
    EXPECT_EQ(testsupport::pdfText(target, 3, 3), "Page3");
    // The document now lives at the new path.
    char* path = doc.GetFilePath();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(std::string(path), target);
    // GetFilePath returns memory that the caller must release with hostFree.
    host::hostFree(path);
    // Saving to the new path clears the NeedsSave flag.
    EXPECT_FALSE(host::documentFlags(doc) & host::docflags::NeedsSave);
}

TEST_F(CPDFDocTest, SavingOverTheFileItWasReadFrom)
{
    const std::string path = Fixture("inplace.pdf", testsupport::PdfBuilder().pages(2));
    CPDFDoc doc;
    ASSERT_TRUE(doc.OpenDoc(path.c_str(), 0));
    ASSERT_TRUE(doc.InsertEmptyPage(1));
    // The file is saved over the very file it was read from. It must come out with 3 pages and
    // still be linearized.
    ASSERT_TRUE(doc.SaveDoc(path.c_str()));
    EXPECT_EQ(testsupport::pdfInfoPages(path), 3);
    EXPECT_TRUE(testsupport::qpdfCheckLinearization(path));
}

TEST_F(CPDFDocTest, ASaveThatCannotBeWrittenAnswersFalseAndLeavesOldFiles)
{
    CPDFDoc doc;
    ASSERT_TRUE(doc.CreateNewDoc());
    // A missing folder, a folder in place of a file, and an empty path each make the save answer
    // false.
    EXPECT_FALSE(doc.SaveDoc(mFolder.file("no-such-folder/out.pdf").c_str()));
    EXPECT_FALSE(doc.SaveDoc(mFolder.path().string().c_str()));
    EXPECT_FALSE(doc.SaveDoc(""));

    // A file standing where a folder is needed: nothing is written, and the
    // file is left as it was.
    const std::string blocker = mFolder.file("blocker");
    std::ofstream(blocker) << "keep me";
    // The path needs a folder where a plain file stands, so the save fails and the file's bytes
    // must be unchanged.
    EXPECT_FALSE(doc.SaveDoc((blocker + "/out.pdf").c_str()));
    EXPECT_EQ(FileBytes(blocker), "keep me");

    CPDFDoc empty;
    EXPECT_FALSE(empty.SaveDoc(mFolder.file("empty.pdf").c_str()));
}

TEST_F(CPDFDocTest, EmptyPagesGoWhereAsked)
{
    CPDFDoc doc;
    ASSERT_TRUE(doc.OpenDoc(Fixture("pages.pdf", testsupport::PdfBuilder().pages(2, 300, 400)).c_str(), 0));
    // Index -1 inserts before page 0. Index n inserts after page n, so with three pages, index 2
    // puts the new page last, at index 3.
    ASSERT_TRUE(doc.InsertEmptyPage(-1));
    ASSERT_TRUE(doc.InsertEmptyPage(doc.GetPageCount() - 1));
    ASSERT_EQ(doc.GetPageCount(), 4);
    const auto widthOf = [&](int index) {
        return host::pageBox(host::acquirePage(doc, index), host::PageBox::Media).right;
    };
    // The inserted pages are 595 wide, while the original pages keep their width of 300.
    EXPECT_EQ(widthOf(0), host::fixedFromInt(595));
    EXPECT_EQ(widthOf(1), host::fixedFromInt(300));
    EXPECT_EQ(widthOf(3), host::fixedFromInt(595));
    // Index 10 lies beyond the 4 pages and is refused.
    EXPECT_FALSE(doc.InsertEmptyPage(10));

    EXPECT_TRUE(doc.DeleteAllPages());
    EXPECT_EQ(doc.GetPageCount(), 0);
    // Deleting all pages again from a document that has none still succeeds. Only a wrapper that
    // holds no document answers false.
    EXPECT_TRUE(doc.DeleteAllPages());
    CPDFDoc empty;
    EXPECT_FALSE(empty.DeleteAllPages());
    EXPECT_FALSE(empty.InsertEmptyPage(-1));
}

TEST_F(CPDFDocTest, InformationEntriesAsText)
{
    CPDFDoc doc;
    ASSERT_TRUE(doc.CreateNewDoc());
    host::setInfoEntry(doc, "Title", std::string(300, 't'));
    // A UTF-16 value, as non-ASCII titles are stored.
    host::setInfoText(doc, "Author", "Zoë Ångström");
    host::setInfoEntry(doc, "Subject", "Rates");

    // The 300-character title reads back cut to its first 250 characters.
    EXPECT_EQ(std::string(doc.GetInfo("Title")), std::string(250, 't'));
    // The title is stored as UTF-16 and read back as the same text.
    EXPECT_EQ(std::string(doc.GetInfo("Author")), "Zoë Ångström");
    EXPECT_EQ(std::string(doc.GetInfo("Subject")), "Rates");
    // A missing entry, and any entry of an empty wrapper, come back as empty strings.
    EXPECT_TRUE(doc.GetInfo("Keywords").IsEmpty());
    CPDFDoc empty;
    EXPECT_TRUE(empty.GetInfo("Title").IsEmpty());
}

TEST_F(CPDFDocTest, SecurityThatRefusesChanges)
{
    CPDFDoc empty;
    // GetSecure answers -1 with no document, 0 for an unencrypted file, and 1 for a file whose
    // encryption forbids changes (empty user password, owner password "owner").
    EXPECT_EQ(empty.GetSecure(), -1);

    CPDFDoc plain;
    ASSERT_TRUE(plain.OpenDoc(Fixture("plain.pdf", testsupport::PdfBuilder().pages(1)).c_str(), 0));
    EXPECT_EQ(plain.GetSecure(), 0);

    CPDFDoc locked;
    ASSERT_TRUE(locked.OpenDoc(
        Fixture("locked.pdf", testsupport::PdfBuilder().pages(1).encryptWithoutModify("", "owner")).c_str(), 0));
    EXPECT_EQ(locked.GetSecure(), 1);
}

TEST_F(CPDFDocTest, FilePathOfADocumentWithoutFileIsNull)
{
    CPDFDoc doc;
    EXPECT_EQ(doc.GetFilePath(), nullptr);
    ASSERT_TRUE(doc.CreateNewDoc());
    // A document created in memory has no file yet, so its path is null just like the empty
    // wrapper's.
    EXPECT_EQ(doc.GetFilePath(), nullptr);
    const std::string path = Fixture("named.pdf", testsupport::PdfBuilder().pages(1));
    CPDFDoc opened;
    ASSERT_TRUE(opened.OpenDoc(path.c_str(), 0));
    char* text = opened.GetFilePath();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text), path);
    host::hostFree(text);
}

} // namespace
