// Saving: over the source file, linearized, save-as against write-a-copy,
// unreferenced objects, encrypted documents, and failures that leave the old
// file intact.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include "PdfFixtures.h"
#include "host/page_files.h"
#include "host/view_progress.h"
#include "TestPaths.h"
#include "pd_test_helpers.h"

using namespace host;
using pdtest::codeOf;
using pdtest::contentsOf;

namespace {

// Sorted, so comparisons with an expected list do not depend on the order the directory lists its
// entries.
std::vector<std::string> folderEntries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each test gets a fresh scratch folder; file() puts a bare name inside it.
class PdSaveTest : public ::testing::Test {
protected:
    testsupport::ScratchFolder folder;
    std::string file(const std::string& name) { return folder.file(name); }
};

TEST_F(PdSaveTest, SavingOverTheSourceFileGivesAValidFile)
{
    // Read whole into memory, or from the file as needed.
    for (uint64_t readLimit : {uint64_t(1) << 30, uint64_t(0)}) {
        SCOPED_TRACE(readLimit);
        // Set before openDocument, so the limit governs how this iteration's document reads its
        // file.
        pdtest::MemoryReadLimit limit(readLimit);
        testsupport::PdfBuilder().pages(5).bookmark("Start", 0).write(file("doc.pdf"));
        // The mode is set before the save, so the check at the end can show that the replacing
        // file carries it over.
        ASSERT_EQ(chmod(file("doc.pdf").c_str(), 0640), 0);
        PDDoc doc = openDocument(ASPathName(file("doc.pdf")));
        // Deletes index 1 only (Page2), leaving four pages.
        deletePages(doc, 1, 1);
        setInfoText(doc, "Title", "Rewritten");
        // The target is the file the document reads from, so the document must still find its
        // pages after the file is replaced.
        saveDocument(doc, ASPathName(file("doc.pdf")), saveflags::Full | saveflags::RemoveUnreferenced);

        std::string report;
        EXPECT_TRUE(testsupport::qpdfCheck(file("doc.pdf"), &report)) << report;
        EXPECT_EQ(testsupport::pdfText(file("doc.pdf")), "Page1 Page3 Page4 Page5");
        // The open document still reads its pages, and saves again.
        EXPECT_EQ(pdtest::labelsOf(doc), (std::vector<std::string>{"Page1", "Page3", "Page4", "Page5"}));
        // Deletes index 0 (Page1), leaving Page3 to Page5, to show that a second save over the
        // same file works.
        deletePages(doc, 0, 0);
        saveDocument(doc, ASPathName(file("doc.pdf")), saveflags::Full);
        EXPECT_TRUE(testsupport::qpdfCheck(file("doc.pdf")));
        EXPECT_EQ(testsupport::pdfText(file("doc.pdf")), "Page3 Page4 Page5");
        // The Title set before the first save survives the second, which did not set it again.
        EXPECT_EQ(infoText(openDocument(ASPathName(file("doc.pdf"))), "Title"), "Rewritten");
        EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"doc.pdf"}) << "no temporary file is left";
        struct stat status {};
        ASSERT_EQ(stat(file("doc.pdf").c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0640u) << "the replaced file's mode is kept";
    }
}

TEST_F(PdSaveTest, ALinearizedSavePassesTheLinearizationCheck)
{
    // The link from page 0 to page 3 gives a cross-page reference that linearization must order
    // correctly.
    PDDoc doc = openDocumentFromMemory(testsupport::PdfBuilder().pages(4).linkToDest(0, 3).bytes(), "doc");
    saveDocument(doc, ASPathName(file("fast.pdf")), saveflags::Full | saveflags::Linearized | saveflags::RemoveUnreferenced);
    std::string report;
    EXPECT_TRUE(testsupport::qpdfCheckLinearization(file("fast.pdf"), &report)) << report;
    EXPECT_TRUE(testsupport::qpdfCheck(file("fast.pdf")));
    EXPECT_EQ(testsupport::pdfInfoPages(file("fast.pdf")), 4);
}

// WriteCopy must leave the document's path, its NeedsSave flag and its observers alone; SaveAs
// moves the document to the new file, clears the flag and sends one DidSave.
TEST_F(PdSaveTest, SaveAsRebindsTheDocumentAndWriteCopyChangesNothing)
{
    testsupport::PdfBuilder().pages(1).write(file("original.pdf"));
    PDDoc doc = openDocument(ASPathName(file("original.pdf")));
    int didSave = 0;
    std::string savedPath;
    // Counts DidSave events and keeps the path of the last one, to check against the SaveAs
    // target.
    addDocumentObserver(doc, [&](const DocNotification& n) {
        if (n.event == DocEvent::DidSave) {
            ++didSave;
            savedPath = n.path;
        }
    });
    setInfoText(doc, "Subject", "changed");
    // The flag must be set now, or the checks that follow could not tell a save that clears it
    // from one that leaves it.
    ASSERT_TRUE(documentFlags(doc) & docflags::NeedsSave);

    saveDocument(doc, ASPathName(file("copy.pdf")), saveflags::Full, SaveMode::WriteCopy);
    EXPECT_EQ(documentPath(doc).path(), file("original.pdf"));
    EXPECT_TRUE(documentFlags(doc) & docflags::NeedsSave);
    EXPECT_EQ(didSave, 0);
    EXPECT_EQ(infoText(openDocument(ASPathName(file("copy.pdf"))), "Subject"), "changed");

    saveDocument(doc, ASPathName(file("renamed.pdf")), saveflags::Full, SaveMode::SaveAs);
    EXPECT_EQ(documentPath(doc).path(), file("renamed.pdf"));
    EXPECT_FALSE(documentFlags(doc) & docflags::NeedsSave);
    EXPECT_EQ(didSave, 1);
    EXPECT_EQ(savedPath, file("renamed.pdf"));
    EXPECT_TRUE(testsupport::qpdfCheck(file("copy.pdf")));
    EXPECT_TRUE(testsupport::qpdfCheck(file("renamed.pdf")));
    // original.pdf was never the target, so its Subject is still empty.
    EXPECT_EQ(infoText(openDocument(ASPathName(file("original.pdf"))), "Subject"), "")
        << "the file the document came from is untouched";
}

// A save told to give way to a stop, with a stop asked for: nothing is put
// in place, whether over the file the document was read from or as a new
// file, no temporary is left, and the save raises the cancel; without a
// stop it saves as any save does.
TEST_F(PdSaveTest, ASaveThatGivesWayToAStopWritesNothingOnceOneIsAskedFor)
{
    // Covers both a save over the source file and a save to a new name.
    for (const bool overItsFile : {true, false}) {
        SCOPED_TRACE(overItsFile ? "over its file" : "as a new file");
        testsupport::ScratchFolder here;
        const std::string source = here.file("in.pdf");
        testsupport::PdfBuilder().pages(2).write(source);
        const std::string before = contentsOf(source);
        const PDDoc doc = openDocument(ASPathName(source));
        setInfoText(doc, "Stamp", "changed");
        const std::string target = overItsFile ? source : here.file("new.pdf");
        const uint32_t flags = saveflags::Full | saveflags::AbandonedOnStop;
        // The stop is requested before the call, so it is already pending when the save runs.
        requestCancel();
        const ErrorCode code = codeOf([&] {
            if (overItsFile)
                saveDocument(doc, ASPathName(target), flags);
            else
                saveDocumentAsNewFile(doc, ASPathName(target), flags);
        });
        // Cleared before the checks, so the retry below runs with no stop pending.
        clearCancel();
        // The save raises ViewCancelled, not PDDocSave.
        EXPECT_EQ(code, errors::ViewCancelled);
        EXPECT_EQ(contentsOf(source), before);
        // Only the source remains: no new file and no temporary one.
        EXPECT_EQ(folderEntries(here.path()), std::vector<std::string>{"in.pdf"});
        // The cancelled save leaves the document still marked as needing a save.
        EXPECT_NE(documentFlags(doc) & docflags::NeedsSave, 0u);
        // Same flags, but with no stop pending the save must complete.
        if (overItsFile)
            saveDocument(doc, ASPathName(target), flags);
        else
            EXPECT_TRUE(saveDocumentAsNewFile(doc, ASPathName(target), flags));
        // The target's bytes differ from the original file's, so this time something was written.
        EXPECT_NE(contentsOf(target), before);
        closeDocument(doc);
    }
}

TEST_F(PdSaveTest, UnreferencedObjectsAreKeptUnlessAskedToRemove)
{
    PDDoc doc = createDocument();
    createPage(doc, AfterLastPage, pdtest::rect(0, 0, 100, 100));
    // Nothing refers to this indirect dictionary; its marker string shows whether it reached the
    // output file.
    CosObj orphan = cosNewDict(cosDocOf(doc), true);
    cosDictPut(orphan, "Marker", cosNewString(cosDocOf(doc), false, "NobodyRefersToMe"));
    // Both saves are WriteCopy, so the document stays unbound and each save starts from the same
    // state.
    saveDocument(doc, ASPathName(file("kept.pdf")), saveflags::Full, SaveMode::WriteCopy);
    saveDocument(doc, ASPathName(file("dropped.pdf")), saveflags::Full | saveflags::RemoveUnreferenced, SaveMode::WriteCopy);
    EXPECT_TRUE(testsupport::qpdfCheck(file("kept.pdf")));
    EXPECT_TRUE(testsupport::qpdfCheck(file("dropped.pdf")));
    EXPECT_NE(contentsOf(file("kept.pdf")).find("NobodyRefersToMe"), std::string::npos);
    EXPECT_EQ(contentsOf(file("dropped.pdf")).find("NobodyRefersToMe"), std::string::npos);
    // Called with no flags, the in-memory save still yields bytes with a PDF header.
    EXPECT_EQ(saveDocumentToMemory(doc).substr(0, 5), "%PDF-");
}

// A new-file save returns false, and changes nothing, when the name is taken by a file or by a
// link even to nothing; it rebinds only without WriteCopy; a missing folder raises.
TEST_F(PdSaveTest, ANewFileIsSavedOnlyUnderAFreeName)
{
    std::ofstream(file("taken.pdf")) << "user bytes";
    std::filesystem::create_symlink(file("nowhere.pdf"), file("dangling.pdf"));
    PDDoc doc = openDocumentFromMemory(testsupport::PdfBuilder().pages(2).bytes(), "doc");
    int didSave = 0;
    addDocumentObserver(doc, [&](const DocNotification& n) { didSave += n.event == DocEvent::DidSave; });
    setInfoText(doc, "Subject", "new");

    EXPECT_FALSE(saveDocumentAsNewFile(doc, ASPathName(file("taken.pdf")), saveflags::Full));
    // A dangling link counts as taken, and its missing target is not created through it.
    EXPECT_FALSE(saveDocumentAsNewFile(doc, ASPathName(file("dangling.pdf")), saveflags::Full));
    EXPECT_EQ(contentsOf(file("taken.pdf")), "user bytes");
    EXPECT_FALSE(std::filesystem::exists(file("nowhere.pdf")));
    EXPECT_EQ(didSave, 0);
    // A document parsed from memory has an empty path, and the refused saves did not bind it.
    EXPECT_EQ(documentPath(doc).path(), "");

    EXPECT_TRUE(saveDocumentAsNewFile(doc, ASPathName(file("copy.pdf")), saveflags::Full, SaveMode::WriteCopy));
    EXPECT_EQ(documentPath(doc).path(), "");
    // Without WriteCopy a successful new-file save moves the document to the new name, as SaveAs
    // does.
    EXPECT_TRUE(saveDocumentAsNewFile(doc, ASPathName(file("new.pdf")), saveflags::Full | saveflags::Linearized));
    EXPECT_EQ(documentPath(doc).path(), file("new.pdf"));
    EXPECT_FALSE(documentFlags(doc) & docflags::NeedsSave);
    EXPECT_EQ(didSave, 1);
    EXPECT_TRUE(testsupport::qpdfCheckLinearization(file("new.pdf")));
    EXPECT_EQ(infoText(openDocument(ASPathName(file("copy.pdf"))), "Subject"), "new");
    // The file it now lives in is no longer free either.
    EXPECT_FALSE(saveDocumentAsNewFile(doc, ASPathName(file("new.pdf")), saveflags::Full));

    struct stat status {};
    ASSERT_EQ(stat(file("new.pdf").c_str(), &status), 0);
    // umask can be read only by setting it, so it is set to 0 and put back on the next line.
    const mode_t mask = umask(0);
    umask(mask);
    // The new file gets 0666 less the umask bits, e.g. 0666 & ~022 = 0644.
    EXPECT_EQ(status.st_mode & 0777, 0666u & ~mask) << "a new file gets what the umask allows";
    EXPECT_EQ(folderEntries(folder.path()),
              (std::vector<std::string>{"copy.pdf", "dangling.pdf", "new.pdf", "taken.pdf"}))
        << "no temporary file is left";
    // A missing parent folder is an error that raises, not a taken name that returns false.
    EXPECT_EQ(codeOf([&] { saveDocumentAsNewFile(doc, ASPathName(file("missing/out.pdf")), saveflags::Full); }),
              errors::PDDocSave);
}

// The temporary file written beside the target has a name of its own that
// must fit too: a target of the longest name a file system takes saves.
TEST_F(PdSaveTest, ATargetWithTheLongestNameAFileMayHaveSaves)
{
    // Each piece appended is three bytes: 83 × 3 = 249, plus "_2.pdf" makes 255.
    std::string thai;
    for (int i = 0; i < 83; ++i)
        thai += "\xE0\xB8\x81";
    // The first name is 251 + 4 = 255 single-byte characters; the second reaches 255 bytes with
    // multibyte characters.
    const std::vector<std::string> names = {std::string(251, 'n') + ".pdf", thai + "_2.pdf"};
    ASSERT_EQ(names[0].size(), 255u);
    ASSERT_EQ(names[1].size(), 255u);
    PDDoc doc = openDocumentFromMemory(testsupport::PdfBuilder().pages(1).bytes(), "doc");
    // Saving as a new file under a 255-byte name must succeed.
    EXPECT_TRUE(saveDocumentAsNewFile(doc, ASPathName(file(names[0])), saveflags::Full, SaveMode::WriteCopy));
    saveDocument(doc, ASPathName(file(names[1])), saveflags::Full, SaveMode::WriteCopy);
    // The second save replaces an existing file with a 255-byte name, which needs a temporary file
    // beside it.
    saveDocument(doc, ASPathName(file(names[1])), saveflags::Full, SaveMode::WriteCopy);
    EXPECT_EQ(folderEntries(folder.path()), (std::vector<std::string>{names[0], names[1]}))
        << "no temporary file is left";
    EXPECT_TRUE(testsupport::qpdfCheck(file(names[1])));
}

// The decoded content streams of every page, as qpdf reads them.
std::vector<std::string> decodedContents(const std::string& path)
{
    QPDF pdf;
    pdf.processFile(path.c_str());
    std::vector<std::string> contents;
    for (QPDFObjectHandle page : pdf.getAllPages()) {
        std::string content;
        for (QPDFObjectHandle stream : page.getPageContents()) {
            // qpdf_dl_generalized removes the general-purpose filters, so encryption or
            // compression does not affect the comparison.
            std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
            content.append(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        }
        contents.push_back(content);
    }
    return contents;
}

// RC4 (R 3) encrypted with an empty user password, and with the key length
// left out of the encryption dictionary, as some writers do: qpdf reads it
// with a 128-bit key.
void writeEncryptedWithoutKeyLength(const std::string& path)
{
    const std::string plain = testsupport::PdfBuilder().pages(3).bytes();
    QPDF pdf;
    pdf.processMemoryFile("plain", plain.data(), plain.size());
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    // Empty user password, "owner" as owner password, and every permission granted.
    writer.setR3EncryptionParametersInsecure("", "owner", true, true, true, true, true, true, qpdf_r3p_full);
    writer.write();
    std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    std::string bytes(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
    // The encryption dictionary is found by its /Filter entry; the key-length search starts from
    // there.
    const size_t dictionary = bytes.find("/Filter /Standard");
    ASSERT_NE(dictionary, std::string::npos);
    const size_t length = bytes.find("/Length 128", dictionary);
    // The match must come before the first ">>" after /Filter, so the key changed is the
    // encryption dictionary's and not a stream's /Length.
    ASSERT_LT(length, bytes.find(">>", dictionary));
    // The new key has the same 11 characters, so every byte offset and the cross-reference table
    // stay valid.
    bytes.replace(length, 11, "/Wength 128");
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST_F(PdSaveTest, AnEncryptedDocumentWithoutAKeyLengthSavesStreamsThatDecodeAsBefore)
{
    writeEncryptedWithoutKeyLength(file("locked.pdf"));
    // The reference: each page's decoded content as qpdf reads the altered file.
    const std::vector<std::string> source = decodedContents(file("locked.pdf"));
    ASSERT_EQ(source.size(), 3u);
    ASSERT_NE(source[1].find("(Page2)"), std::string::npos);

    PDDoc doc = openDocument(ASPathName(file("locked.pdf")));
    setInfoText(doc, "Subject", "changed");
    // First a copy to another name, then a save over the encrypted file the document itself reads
    // from.
    saveDocument(doc, ASPathName(file("saved.pdf")), saveflags::Full | saveflags::RemoveUnreferenced, SaveMode::WriteCopy);
    saveDocument(doc, ASPathName(file("locked.pdf")), saveflags::Full);

    for (const char* name : {"saved.pdf", "locked.pdf"}) {
        SCOPED_TRACE(name);
        std::string report;
        EXPECT_TRUE(testsupport::qpdfCheck(file(name), &report)) << report;
        EXPECT_EQ(decodedContents(file(name)), source);
        EXPECT_EQ(testsupport::pdfText(file(name)), "Page1 Page2 Page3") << "another reader decodes it too";
        EXPECT_EQ(infoText(openDocument(ASPathName(file(name))), "Subject"), "changed");
    }
    // The in-memory save also reopens with every page readable.
    EXPECT_EQ(pdtest::labelsOf(openDocumentFromMemory(saveDocumentToMemory(doc), "copy")),
              (std::vector<std::string>{"Page1", "Page2", "Page3"}));
}

// Stream data that cannot be produced: the writer fails half way.
class FailingData : public QPDFObjectHandle::StreamDataProvider {
public:
    // Throws whenever the writer asks for this stream's data, so a save fails part way through
    // writing.
    void provideStreamData(QPDFObjGen const&, Pipeline*) override { throw std::runtime_error("disk on fire"); }
};

TEST_F(PdSaveTest, AFailedSaveRaisesAndLeavesTheOldFileIntact)
{
    std::ofstream(file("target.pdf")) << "old bytes";
    PDDoc doc = createDocument();
    createPage(doc, AfterLastPage, pdtest::rect(0, 0, 100, 100));
    QPDF& qpdf = cosDocOf(doc).qpdf();
    QPDFObjectHandle stream = qpdf.newStream();
    // Null filter and decode parameters: the data is taken as given.
    stream.replaceStreamData(std::make_shared<FailingData>(), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
    // Put under the root so the stream is reachable and every save must write it.
    qpdf.getRoot().replaceKey("/Broken", stream);

    // Both a save over an existing file and a new-file save must raise PDDocSave.
    EXPECT_EQ(codeOf([&] { saveDocument(doc, ASPathName(file("target.pdf")), saveflags::Full); }), errors::PDDocSave);
    EXPECT_EQ(codeOf([&] { saveDocumentAsNewFile(doc, ASPathName(file("fresh.pdf")), saveflags::Full); }),
              errors::PDDocSave);
    EXPECT_EQ(contentsOf(file("target.pdf")), "old bytes");
    // Only the old file remains; neither failed save left fresh.pdf or a temporary file.
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"target.pdf"});
    // The document was parsed from memory, and the failed saves did not bind it to a path.
    EXPECT_EQ(documentPath(doc).path(), "");

    // Removing the broken stream ensures that the failures below come only from the target paths.
    qpdf.getRoot().removeKey("/Broken");
    std::filesystem::create_directory(file("folder.pdf"));
    // A folder as the target, then a target in a missing folder: both raise, and the folder is
    // left in place.
    EXPECT_EQ(codeOf([&] { saveDocument(doc, ASPathName(file("folder.pdf")), saveflags::Full); }), errors::PDDocSave);
    EXPECT_EQ(codeOf([&] { saveDocument(doc, ASPathName(file("missing/out.pdf")), saveflags::Full); }), errors::PDDocSave);
    EXPECT_TRUE(std::filesystem::is_directory(file("folder.pdf")));
}

// Writing stops half way (a file size limit stands for a full disk): the
// bytes still gathered in memory when the writer ends must fail the save.
// A document read from its file as needed whose file is shortened before
// the document is written (a copy still being written): nothing made from
// it is kept, neither a save, a page file, nor a document its pages went
// into, and the first page whose objects are gone is named with how many
// are gone. A file read whole into memory at opening is not read again.
TEST_F(PdSaveTest, AFileShortenedWhileReadKeepsNothingMadeFromIt)
{
    testsupport::PdfBuilder().pages(40).write(file("in.pdf"));
    // Whole objects, in page order, as the fixture writes them.
    QPDF plain;
    plain.processFile(file("in.pdf").c_str());
    QPDFWriter rewrite(plain, file("plain.pdf").c_str());
    rewrite.setObjectStreamMode(qpdf_o_disable);
    rewrite.write();
    const std::string bytes = contentsOf(file("plain.pdf"));
    const auto shortened = [&] {
        // Halving the file removes the objects that lie in its second half.
        std::filesystem::resize_file(file("in.pdf"), bytes.size() / 2);
    };
    enum class Made { Save, PageFile, Inserted };
    // 0 makes the document read its file as needed; 1 << 30 makes it read the whole file when it
    // opens.
    for (const uint64_t readLimit : {uint64_t(0), uint64_t(1) << 30}) {
        for (const Made made : {Made::Save, Made::PageFile, Made::Inserted}) {
            SCOPED_TRACE(std::to_string(readLimit) + " " + std::to_string(static_cast<int>(made)));
            // The full file is put back and any earlier out.pdf removed, so each case starts
            // alike.
            std::ofstream(file("in.pdf"), std::ios::binary) << bytes;
            std::filesystem::remove(file("out.pdf"));
            pdtest::MemoryReadLimit limit(readLimit);
            PDDoc source = openDocument(ASPathName(file("in.pdf")));
            ASSERT_EQ(pageCount(source), 40);
            // Left null except for the Inserted case; only a non-null target is closed at the end.
            PDDoc target;
            if (made == Made::Inserted)
                target = createDocument();
            if (made == Made::Inserted)
                insertPages(target, AfterLastPage, source, 0, AllPages, 0);
            shortened();
            std::string message;
            try {
                if (made == Made::Save)
                    saveDocument(source, ASPathName(file("out.pdf")), saveflags::Full);
                else if (made == Made::PageFile)
                    writePageFile(source, {0, 39}, ASPathName(file("out.pdf")));
                else
                    saveDocument(target, ASPathName(file("out.pdf")), saveflags::Full);
            } catch (const HostError& error) {
                EXPECT_EQ(error.code(), errors::PDDocSave);
                message = error.what();
            }
            // Read as needed: the error names the file and the first unreadable page, and nothing
            // but the two input files is left.
            if (readLimit == 0) {
                EXPECT_NE(message.find(file("in.pdf") + " changed while it was being read (shortened from "),
                          std::string::npos)
                    << message;
                EXPECT_NE(message.find(" pages cannot be read, the first page "), std::string::npos) << message;
                EXPECT_EQ(folderEntries(folder.path()), (std::vector<std::string>{"in.pdf", "plain.pdf"}));
            } else {
                EXPECT_EQ(message, "");
                EXPECT_EQ(testsupport::pdfInfoPages(file("out.pdf")), made == Made::PageFile ? 2 : 40);
            }
            if (!target.isNull())
                closeDocument(target);
            closeDocument(source);
        }
    }
}

TEST_F(PdSaveTest, AWriteThatRunsOutOfSpaceFailsTheSave)
{
    std::ofstream(file("target.pdf")) << "old bytes";
    PDDoc doc = openDocumentFromMemory(testsupport::PdfBuilder().pages(40).bytes(), "doc");
    // The full save is over 8192 bytes, twice the 4096-byte limit set below, so each write is sure
    // to hit the limit.
    const size_t size = saveDocumentToMemory(doc, saveflags::Full).size();
    ASSERT_GT(size, 8192u);

    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Without ignoring SIGXFSZ, a write past the file size limit would kill the process instead of
    // failing.
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered, so the old limit can be restored below.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const ErrorCode replacing = codeOf([&] { saveDocument(doc, ASPathName(file("target.pdf")), saveflags::Full); });
    const ErrorCode creating =
        codeOf([&] { saveDocumentAsNewFile(doc, ASPathName(file("fresh.pdf")), saveflags::Full); });
    // Restored before any expectation runs, so a failing check cannot leave the limit in force.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(replacing, errors::PDDocSave);
    EXPECT_EQ(creating, errors::PDDocSave);
    EXPECT_EQ(contentsOf(file("target.pdf")), "old bytes");
    // Neither failed save left a new file or a temporary file.
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"target.pdf"});
    // Given room, the same document saves whole.
    saveDocument(doc, ASPathName(file("target.pdf")), saveflags::Full);
    EXPECT_EQ(testsupport::pdfInfoPages(file("target.pdf")), 40);
}

} // namespace
