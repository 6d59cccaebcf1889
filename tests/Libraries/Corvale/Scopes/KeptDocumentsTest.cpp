// The files actions name, kept open while a scope lives: each path opened
// once, a failure remembered as well, and no more than a few files' bytes
// held in memory at a time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Libraries/Corvale/Acrobat/KeptDocuments.h"
#include "PdfFixtures.h"
#include "TestPaths.h"
#include "host/core.h"
#include "host/pd.h"

namespace {

// Opens real documents and counts how often each path was opened.
struct CountingOpener {
    std::map<std::string, int> opened;
    host::PDDoc operator()(const std::string& path)
    {
        ++opened[path];
        return host::openDocument(host::ASPathName(path));
    }
};

class KeptDocumentsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 6; ++i) {
            files.push_back(folder.file("f" + std::to_string(i) + ".pdf"));
            testsupport::PdfBuilder().pages(2).write(files.back());
        }
    }
    void TearDown() override { host::setMemoryReadLimit(savedLimit); }
    testsupport::ScratchFolder folder;
    std::vector<std::string> files;
    const uint64_t savedLimit = host::memoryReadLimit();
};

TEST_F(KeptDocumentsTest, APathIsOpenedOnceAScopeAndClosedWhenItEnds)
{
    CountingOpener opener;
    auto open = [&](const std::string& path) { return opener(path); };
    host::PDDoc first;
    {
        const KeptDocuments scope;
        first = KeptDocuments::Open(files[0], open);
        for (int i = 0; i < 50; ++i) {
            const KeptDocuments nested;
            const host::PDDoc again = KeptDocuments::Open(files[0], open);
            EXPECT_EQ(again, first);
            KeptDocuments::Release(again);
        }
        EXPECT_TRUE(host::isDocumentOpen(first));
    }
    EXPECT_EQ(opener.opened[files[0]], 1);
    EXPECT_FALSE(host::isDocumentOpen(first)) << "the outermost scope closes what it kept";

    // Without a scope every use opens the file and Release closes it.
    const host::PDDoc alone = KeptDocuments::Open(files[0], open);
    KeptDocuments::Release(alone);
    EXPECT_FALSE(host::isDocumentOpen(alone));
    EXPECT_EQ(opener.opened[files[0]], 2);
}

TEST_F(KeptDocumentsTest, AFileThatFailedToOpenFailsAgainWithoutBeingOpenedAgain)
{
    int tries = 0;
    auto failing = [&](const std::string& path) -> host::PDDoc {
        ++tries;
        return host::openDocument(host::ASPathName(path));
    };
    const std::string notPdf = folder.file("notes.pdf");
    {
        std::ofstream(notPdf) << "plain text\n";
    }
    const KeptDocuments scope;
    for (int i = 0; i < 3; ++i)
        EXPECT_THROW(KeptDocuments::Open(notPdf, failing), host::HostError);
    EXPECT_EQ(tries, 1);
}

TEST_F(KeptDocumentsTest, NoMoreThanFourFilesReadWholeAreHeldAtOnce)
{
    const uint64_t size = std::filesystem::file_size(files[0]);
    CountingOpener opener;
    auto open = [&](const std::string& path) { return opener(path); };
    const KeptDocuments scope;
    // Every file is read whole: six of them are more than four files' worth.
    host::setMemoryReadLimit(size + 100);
    std::vector<host::PDDoc> docs;
    for (const std::string& file : files)
        docs.push_back(KeptDocuments::Open(file, open));
    int stillOpen = 0;
    for (const host::PDDoc& doc : docs)
        stillOpen += host::isDocumentOpen(doc);
    EXPECT_EQ(stillOpen, 4);
    EXPECT_TRUE(host::isDocumentOpen(docs.back())) << "the file just opened stays";

    // Files read as needed hold only their objects: all are kept.
    const KeptDocuments nested;
    host::setMemoryReadLimit(0);
    std::vector<host::PDDoc> lazy;
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 6; ++i) {
            const std::string copy = folder.file("lazy" + std::to_string(i) + ".pdf");
            if (round == 0)
                std::filesystem::copy_file(files[i], copy);
            lazy.push_back(KeptDocuments::Open(copy, open));
        }
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(opener.opened[folder.file("lazy" + std::to_string(i) + ".pdf")], 1);
}

} // namespace
