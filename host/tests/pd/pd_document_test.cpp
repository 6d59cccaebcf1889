// Documents: opening (repair, passwords, bad input), the fixture files
// themselves, information entries, page mode, version and permissions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "PdfFixtures.h"
#include "TestPaths.h"
#include "pd_test_helpers.h"

using namespace host;
using pdtest::codeOf;

namespace {

// Each test gets its own scratch folder, and file() turns a bare name into a path inside it, so
// tests can reuse names such as "doc.pdf" without clashing.
class PdDocumentTest : public ::testing::Test {
protected:
    testsupport::ScratchFolder folder;
    std::string file(const std::string& name) { return folder.file(name); }
};

TEST_F(PdDocumentTest, FixturesAreValidFilesWithFindableText)
{
    // One file carries every builder feature at once: page labels, a sized and rotated page with
    // its own text, an inheriting page under a tree of fan-out two, bookmarks, three kinds of
    // link, named destinations, a thread and text fields. A feature that writes a malformed file
    // fails qpdf here.
    testsupport::PdfBuilder()
        .labelPrefix("Sheet")
        .pages(2)
        .page(400, 300, 90)
        .text("Helvetica words")
        .inheritingPage()
        .rootMediaBox(500, 500)
        .treeFanout(2)
        .bookmark("One", 0)
        .bookmark("Two", 1, 1, true)
        .linkToDest(0, 1)
        .linkToAction(1, 2)
        .linkToNamed(2, "far")
        .namedDestination("far", 3)
        .namedDestination("old", 0, true)
        .thread("Story", {0, 2})
        .textField("person.name", 0, "Ann")
        .textField("shared", 0)
        .textField("shared", 1)
        .write(file("all.pdf"));
    std::string report;
    // qpdfCheck fills report with its findings; streaming report after the expectation prints them
    // only when the check fails.
    EXPECT_TRUE(testsupport::qpdfCheck(file("all.pdf"), &report)) << report;
    EXPECT_EQ(testsupport::pdfInfoPages(file("all.pdf")), 4);
    // Text comes out in page order. The field value "Ann" shows on the first page after its label,
    // and "Helvetica words" sits on the third page, the one built by page(400, 300, 90).
    EXPECT_EQ(testsupport::pdfText(file("all.pdf")), "Sheet1 Ann Sheet2 Sheet3 Helvetica words Sheet4")
        << "the field value shows too";

    // The file is opened with the first option false, which the damaged-file test shows refuses
    // damage, so the builder's output must be valid exactly as written.
    PDDoc doc = openDocument(ASPathName(file("all.pdf")), OpenOptions{false, {}});
    EXPECT_EQ(pageCount(doc), 4);
    // Labels Sheet1 to Sheet4 in order show that the fan-out tree and the inheriting page keep the
    // page order.
    EXPECT_EQ(pdtest::labelsOf(doc), (std::vector<std::string>{"Sheet1", "Sheet2", "Sheet3", "Sheet4"}));
}

TEST_F(PdDocumentTest, ADamagedFileOpensOnlyWithRepair)
{
    testsupport::PdfBuilder().pages(3).damaged().write(file("damaged.pdf"));
    // codeOf runs the lambda and answers the code of the error it raised. With repair off, the
    // damaged file must be refused with PDDocDamaged.
    EXPECT_EQ(codeOf([&] { openDocument(ASPathName(file("damaged.pdf")), OpenOptions{false, {}}); }),
              errors::PDDocDamaged);
    // The same bytes with repair on open and give all three pages in their order.
    PDDoc repaired = openDocument(ASPathName(file("damaged.pdf")), OpenOptions{true, {}});
    EXPECT_EQ(pdtest::labelsOf(repaired), (std::vector<std::string>{"Page1", "Page2", "Page3"}));
}

TEST_F(PdDocumentTest, BadInputFailsWithAClearCode)
{
    std::ofstream(file("garbage.pdf")) << "this is no PDF at all";
    std::ofstream(file("empty.pdf"));
    std::filesystem::create_directory(file("folder.pdf"));
    // A FIFO opened for reading blocks until a writer appears, so a case that finishes with
    // PDDocOpen also shows the open does not wait on one.
    ASSERT_EQ(mkfifo(file("fifo.pdf").c_str(), 0600), 0);
    struct Case {
        const char* name;
        ErrorCode code;
    };
    // Cases with one exact code: a path that does not exist gives FileNotFound, while a directory
    // and a FIFO exist but are no regular files and give PDDocOpen.
    for (const Case& c : {Case{"missing.pdf", errors::FileNotFound}, Case{"folder.pdf", errors::PDDocOpen},
                          Case{"fifo.pdf", errors::PDDocOpen}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codeOf([&] { openDocument(ASPathName(file(c.name))); }), c.code);
    }
    // Bytes that are no PDF, or no bytes at all, may be reported either as damaged or as
    // unopenable. Any other code is printed in hex.
    for (const char* name : {"garbage.pdf", "empty.pdf"}) {
        SCOPED_TRACE(name);
        const ErrorCode code = codeOf([&] { openDocument(ASPathName(file(name))); });
        EXPECT_TRUE(code == errors::PDDocDamaged || code == errors::PDDocOpen) << std::hex << code;
    }
}

TEST_F(PdDocumentTest, FilesUpToTheMemoryLimitAreReadWholeWhenOpened)
{
    testsupport::PdfBuilder builder;
    builder.pages(3).bookmark("Start", 0);
    builder.write(file("doc.pdf"));
    // The limit is inclusive. A limit equal to the file size reads the file whole, while size - 1
    // and 0 leave it to be read from disk.
    const uint64_t size = std::filesystem::file_size(file("doc.pdf"));
    struct Case {
        uint64_t limit;
        bool inMemory;
    };
    for (const Case& c : {Case{size, true}, Case{size - 1, false}, Case{0, false}}) {
        SCOPED_TRACE(c.limit);
        pdtest::MemoryReadLimit limit(c.limit);
        // The file is written anew each round because the round before truncated it.
        builder.write(file("doc.pdf"));
        PDDoc doc = openDocument(ASPathName(file("doc.pdf")));
        // A document read whole still reports the path it came from.
        EXPECT_EQ(documentPath(doc).path(), file("doc.pdf"));
        // Another program empties the file before the pages are read: a
        // document read whole does not notice.
        std::ofstream(file("doc.pdf"), std::ios::trunc);
        // If reading pages from the emptied file throws, labels stays empty, which counts as "not
        // the three pages".
        std::vector<std::string> labels;
        try {
            labels = pdtest::labelsOf(doc);
        } catch (const HostError&) {
        }
        // Only a document held in memory can still give the three labels after its file was
        // emptied. Otherwise any other result, thrown or wrong, is accepted.
        if (c.inMemory)
            EXPECT_EQ(labels, (std::vector<std::string>{"Page1", "Page2", "Page3"}));
        else
            EXPECT_NE(labels, (std::vector<std::string>{"Page1", "Page2", "Page3"}));
    }

    // Errors are those of the file way.
    pdtest::MemoryReadLimit limit(uint64_t(1) << 30);
    // With a limit of 1 GiB these small files are read whole, yet they must give the same errors
    // as files read from disk.
    testsupport::PdfBuilder().pages(2).damaged().write(file("damaged.pdf"));
    EXPECT_EQ(codeOf([&] { openDocument(ASPathName(file("damaged.pdf")), OpenOptions{false, {}}); }),
              errors::PDDocDamaged);
    // Opened with default options, the damaged file opens with its two pages, so the defaults
    // repair.
    EXPECT_EQ(pageCount(openDocument(ASPathName(file("damaged.pdf")))), 2);
    testsupport::PdfBuilder().pages(1).encryptWithoutModify("user", "owner").write(file("locked.pdf"));
    EXPECT_EQ(codeOf([&] { openDocument(ASPathName(file("locked.pdf"))); }), errors::PDDocPassword);
}

TEST_F(PdDocumentTest, EncryptedFilesNeedTheirPasswordAndReportPermissions)
{
    // The file has distinct user and owner passwords.
    testsupport::PdfBuilder().pages(1).encryptWithoutModify("user", "owner").write(file("locked.pdf"));
    // Without a password, or with a wrong one, the code is PDDocPassword rather than a damage
    // code.
    EXPECT_EQ(codeOf([&] { openDocument(ASPathName(file("locked.pdf"))); }), errors::PDDocPassword);
    EXPECT_EQ(codeOf([&] { openDocument(ASPathName(file("locked.pdf")), OpenOptions{true, "wrong"}); }),
              errors::PDDocPassword);

    PDDoc asUser = openDocument(ASPathName(file("locked.pdf")), OpenOptions{true, "user"});
    // Opened with the user password, the permission word grants print and copy but not editing,
    // notes, assembly or the Owner bit.
    const uint32_t word = documentPermissions(asUser);
    EXPECT_TRUE(word & permissions::Print);
    EXPECT_TRUE(word & permissions::Copy);
    EXPECT_FALSE(word & permissions::Edit);
    EXPECT_FALSE(word & permissions::EditNotes);
    EXPECT_FALSE(word & permissions::DocAssembly);
    EXPECT_FALSE(word & permissions::Owner);
    // The encryption shows as security data handled by the handler named "Standard".
    EXPECT_TRUE(hasSecurityData(asUser));
    EXPECT_EQ(std::string(atomToString(securityHandler(asUser))), "Standard");

    PDDoc asOwner = openDocument(ASPathName(file("locked.pdf")), OpenOptions{true, "owner"});
    // The owner password lifts every restriction.
    EXPECT_EQ(documentPermissions(asOwner), permissions::All);

    // Requests answer from the same word.
    using namespace permissionrequest;
    // Requests are answered from the same word: the user may copy and use accessibility, but may
    // not assemble or modify, while the owner may assemble.
    EXPECT_EQ(permissionRequest(asUser, Document, Copy), PermissionGranted);
    EXPECT_EQ(permissionRequest(asUser, Document, Accessible), PermissionGranted);
    EXPECT_EQ(permissionRequest(asUser, Document, Assemble), PermissionDenied);
    EXPECT_EQ(permissionRequest(asUser, Document, Modify), PermissionDenied);
    EXPECT_EQ(permissionRequest(asOwner, Document, Assemble), PermissionGranted);
    // An object kind the code does not know, here 99, gets PermissionUnknownRequest instead of a
    // grant or a denial.
    EXPECT_EQ(permissionRequest(asOwner, 99, Copy), PermissionUnknownRequest);

    // An unencrypted document has every permission, no security data and NullAtom as its handler.
    PDDoc plain = openDocumentFromMemory(testsupport::PdfBuilder().pages(1).bytes(), "plain");
    EXPECT_EQ(documentPermissions(plain), permissions::All);
    EXPECT_FALSE(hasSecurityData(plain));
    EXPECT_EQ(securityHandler(plain), NullAtom);
}

TEST_F(PdDocumentTest, InformationEntriesAreRawBytesOrText)
{
    PDDoc doc = createDocument();
    createPage(doc, AfterLastPage, pdtest::rect(0, 0, 200, 200));
    // The length argument is needed because the bytes hold NULs; built from a C string, the value
    // would stop at the third byte. The bytes are UTF-16BE with a byte order mark, which infoText
    // must turn into "Té".
    const std::string utf16("\xFE\xFF\x00T\x00\xE9", 6);
    // setInfoEntry stores the bytes as given and infoEntry answers them unchanged. infoText
    // decodes them to UTF-8, and setInfoText takes UTF-8.
    setInfoEntry(doc, "Title", utf16);
    setInfoText(doc, "Author", "Zoë");
    EXPECT_EQ(infoEntry(doc, "Title"), utf16);
    EXPECT_EQ(infoText(doc, "Title"), "Té");
    EXPECT_EQ(infoText(doc, "Author"), "Zoë");
    // An entry that is absent reads as an empty string.
    EXPECT_EQ(infoEntry(doc, "Subject"), "");
    // Setting an empty value removes the key from the Info dictionary instead of storing an empty
    // string.
    setInfoEntry(doc, "Author", "");
    EXPECT_TRUE(cosDictGet(documentInfoDict(doc), "Author").isNull());

    // After a full save and a second read, the raw title bytes are unchanged, and pdfinfo, reading
    // the file on its own, shows the decoded title.
    saveDocument(doc, ASPathName(file("info.pdf")), saveflags::Full);
    EXPECT_TRUE(testsupport::qpdfCheck(file("info.pdf")));
    PDDoc reread = openDocument(ASPathName(file("info.pdf")));
    EXPECT_EQ(infoEntry(reread, "Title"), utf16);
    std::string output;
    testsupport::runCommand("pdfinfo '" + file("info.pdf") + "'", output);
    EXPECT_NE(output.find("Té"), std::string::npos) << output;
}

TEST_F(PdDocumentTest, PageModeAndVersion)
{
    PDDoc doc = createDocument();
    // A new document is version 1.7 with no page mode, and the version stays 1.7 after a save and
    // a second read.
    EXPECT_EQ(pdfVersion(doc), (PdfVersion{1, 7}));
    EXPECT_EQ(pageMode(doc), PageMode::DontCare);
    setPageMode(doc, PageMode::UseOutlines);
    // Pins the enum's numeric value, 3.
    EXPECT_EQ(static_cast<int>(pageMode(doc)), 3);
    // setPageMode writes a name object under PageMode in the catalog. The expected name is built
    // in the same Cos document so the two objects can be compared.
    EXPECT_EQ(cosDictGet(documentCatalog(doc), "PageMode"), cosNewName(cosDocOf(doc), false, atomFromString("UseOutlines")));
    createPage(doc, AfterLastPage, pdtest::rect(0, 0, 100, 100));
    saveDocument(doc, ASPathName(file("mode.pdf")), saveflags::Full);
    EXPECT_TRUE(testsupport::qpdfCheck(file("mode.pdf")));
    PDDoc reread = openDocument(ASPathName(file("mode.pdf")));
    EXPECT_EQ(pageMode(reread), PageMode::UseOutlines);
    EXPECT_EQ(pdfVersion(reread), (PdfVersion{1, 7}));
    // Going back to DontCare removes the key instead of writing a name.
    setPageMode(reread, PageMode::DontCare);
    EXPECT_FALSE(cosDictKnown(documentCatalog(reread), "PageMode"));
}

TEST_F(PdDocumentTest, FlagsAndObserversFollowChanges)
{
    PDDoc doc = createDocument();
    // A new document does not need saving.
    EXPECT_EQ(documentFlags(doc) & docflags::NeedsSave, 0u);
    setDocumentFlags(doc, docflags::RequiresFullSave | docflags::Optimized);
    // The word holds exactly the two bits set, so a new document carries no other flag.
    // clearDocumentFlags then removes only the bit it is given.
    EXPECT_EQ(documentFlags(doc), docflags::RequiresFullSave | docflags::Optimized);
    clearDocumentFlags(doc, docflags::Optimized);
    EXPECT_EQ(documentFlags(doc), docflags::RequiresFullSave);

    std::vector<DocNotification> heard;
    // The observer records each notification, and the id it answers is what removal takes.
    const int id = addDocumentObserver(doc, [&](const DocNotification& n) { heard.push_back(n); });
    // Creating a page marks the document as needing a save. Since heard holds a single entry
    // further down, creating the page sent this observer nothing.
    PDPage page = createPage(doc, AfterLastPage, pdtest::rect(0, 0, 100, 100));
    EXPECT_TRUE(documentFlags(doc) & docflags::NeedsSave);
    const uint64_t before = documentChangeCount(doc);
    // A content change raises the change count and reaches the observer as PageContentsChanged
    // with page index 0.
    notifyPageContentsChanged(page);
    EXPECT_GT(documentChangeCount(doc), before);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].event, DocEvent::PageContentsChanged);
    EXPECT_EQ(heard[0].page, 0);
    // Once removed, the observer hears no further notification.
    removeDocumentObserver(doc, id);
    notifyPageContentsChanged(page);
    EXPECT_EQ(heard.size(), 1u);
}

} // namespace
