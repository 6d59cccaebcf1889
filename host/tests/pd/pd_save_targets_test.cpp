// What a save may write over: a regular file only; a link is followed to
// the file it leads to, and a file with several hard links keeps them all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "PdfFixtures.h"
#include "TestPaths.h"
#include "pd_test_helpers.h"

using namespace host;
using pdtest::codeOf;
using pdtest::contentsOf;
namespace fs = std::filesystem;

namespace {

// Inode number of the path, following links; 0 when stat fails.
ino_t inodeOf(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// Each test gets a fresh scratch folder; file() turns a bare name into a path inside it, and
// NewDocument parses an in-memory fixture of the given page count.
class PdSaveTargets : public ::testing::Test {
protected:
    testsupport::ScratchFolder folder;
    std::string file(const std::string& name) { return folder.file(name); }
    PDDoc NewDocument(int pages)
    {
        return openDocumentFromMemory(testsupport::PdfBuilder().pages(pages).bytes(), "doc");
    }
};

TEST_F(PdSaveTargets, WhatIsNotARegularFileIsNeverReplaced)
{
    // The pipe is made first, so the links below lead to an existing FIFO; ASSERT stops the test
    // if the FIFO cannot be made.
    ASSERT_EQ(::mkfifo(file("pipe.pdf").c_str(), 0600), 0);
    fs::create_symlink(file("pipe.pdf"), file("link-to-pipe.pdf"));
    fs::create_symlink(file("nowhere.pdf"), file("dangling.pdf"));
    PDDoc doc = NewDocument(2);
    // Saving over a pipe, over a link to it, and over a link to nothing must each raise PDDocSave.
    for (const char* name : {"pipe.pdf", "link-to-pipe.pdf", "dangling.pdf"}) {
        EXPECT_EQ(codeOf([&] { saveDocument(doc, ASPathName(file(name)), saveflags::Full); }), errors::PDDocSave)
            << name;
    }
    // symlink_status does not follow links, so these checks prove that each entry itself was left
    // as it was, not replaced by a regular file.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(file("pipe.pdf"))));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file("link-to-pipe.pdf"))));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file("dangling.pdf"))));
    // The save did not create the missing file the dangling link names.
    EXPECT_FALSE(fs::exists(file("nowhere.pdf")));
    // Three entries: the pipe and the two links.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 3)
        << "no temporary file is left";
}

TEST_F(PdSaveTargets, SavingThroughALinkWritesTheFileItLeadsTo)
{
    fs::create_directory(file("real"));
    testsupport::PdfBuilder().pages(5).write(file("real/doc.pdf"));
    fs::create_symlink(file("real/doc.pdf"), file("doc.pdf"));
    PDDoc doc = openDocument(ASPathName(file("doc.pdf")));
    // Deletes pages 0 through 1 of five, so Page3 to Page5 should remain in the real file.
    deletePages(doc, 0, 1);
    saveDocument(doc, ASPathName(file("doc.pdf")), saveflags::Full);

    // The link stays a link; only the file it leads to gets the new bytes.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file("doc.pdf"))));
    EXPECT_EQ(testsupport::pdfText(file("real/doc.pdf")), "Page3 Page4 Page5");
    // Only doc.pdf is in real/, so no temporary file was left beside the file the link leads to.
    EXPECT_EQ(std::distance(fs::directory_iterator(file("real")), fs::directory_iterator()), 1);
}

TEST_F(PdSaveTargets, SavingAHardLinkedFileKeepsEveryLink)
{
    // Over another document's file, and over the file the document itself
    // reads from, which it must go on reading afterwards.
    testsupport::PdfBuilder().pages(4).write(file("doc.pdf"));
    fs::create_hard_link(file("doc.pdf"), file("other-name.pdf"));
    // Both names share this inode; every later check compares against it to show the file was
    // rewritten in place, not swapped for a new inode.
    const ino_t inode = inodeOf(file("doc.pdf"));

    PDDoc other = NewDocument(2);
    // A two-page document written over the second name: the shared inode means doc.pdf now reads
    // Page1 Page2 as well.
    saveDocument(other, ASPathName(file("other-name.pdf")), saveflags::Full, SaveMode::WriteCopy);
    EXPECT_EQ(inodeOf(file("other-name.pdf")), inode);
    EXPECT_EQ(testsupport::pdfText(file("doc.pdf")), "Page1 Page2");

    PDDoc doc = openDocument(ASPathName(file("doc.pdf")));
    // The reopened document has the two pages from the step above; one blank page makes three.
    createPage(doc, AfterLastPage, pdtest::rect(0, 0, 100, 100));
    saveDocument(doc, ASPathName(file("doc.pdf")), saveflags::Full);
    EXPECT_EQ(inodeOf(file("doc.pdf")), inode);
    EXPECT_EQ(inodeOf(file("other-name.pdf")), inode);
    // The page added through doc.pdf shows through the other name as well, because both names
    // still lead to one inode.
    EXPECT_EQ(pageCount(openDocument(ASPathName(file("other-name.pdf")))), 3);
    EXPECT_TRUE(testsupport::qpdfCheck(file("doc.pdf")));
    // The open document still reads its pages and saves again.
    EXPECT_EQ(pdtest::labelsOf(doc), (std::vector<std::string>{"Page1", "Page2", ""}));
    // Removes only index 2, the added page, leaving two pages for a linearized save over the
    // shared file.
    deletePages(doc, 2, 2);
    saveDocument(doc, ASPathName(file("doc.pdf")), saveflags::Full | saveflags::Linearized);
    EXPECT_EQ(inodeOf(file("other-name.pdf")), inode);
    EXPECT_EQ(testsupport::pdfText(file("other-name.pdf")), "Page1 Page2");
    // Two entries: both hard-link names, and no temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
}

} // namespace
