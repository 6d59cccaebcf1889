// The batch command "StamperCmd" through the batch program: Bates numbers
// that go on across the run's documents, in their place on upright and
// turned pages, totals counted over the run's own files, and profiles or
// sources that are refused without writing anything.
#include <gtest/gtest.h>

#include <QFile>
#include <filesystem>

#include "PdfFixtures.h"
#include "PdfWordBoxes.h"
#include "StampFixture.h"

using namespace stamptest;

namespace {

class StamperCommand : public StampEngine {
protected:
    void SetUp() override
    {
        StampEngine::SetUp();
        // The batch program reads the preferences from their file.
        smOrvindalePreferences->PrefsSync();
    }

    std::string SaveProfile(const host::ASCab& profile, const std::string& name)
    {
        std::string error;
        const std::string path = folder.file(name);
        EXPECT_TRUE(ProfileFile::Save(profile, QString::fromStdString(path), error)) << error;
        return path;
    }
};

const testsupport::WordBox* FindPrefix(const testsupport::PageWords& words, const std::string& prefix)
{
    for (const auto& word : words.words)
        if (word.text.rfind(prefix, 0) == 0)
            return &word;
    return nullptr;
}

} // namespace

TEST_F(StamperCommand, BatesNumbersGoOnAcrossTheDocumentsOfTheRun)
{
    testsupport::PdfBuilder().pages(2).write(folder.file("a.pdf"));
    testsupport::PdfBuilder().page(612, 792).page(612, 792, 90).page(842, 595).write(folder.file("b.pdf"));
    testsupport::PdfBuilder().page(612, 792, 270).write(folder.file("c.pdf"));
    // Beside them, but not in the run: its pages are not in the total.
    testsupport::PdfBuilder().pages(4).write(folder.file("d.pdf"));
    auto stamp = TextStamp("ABC$BatesNo[1] of $BatesTotalPages");
    stamp->putInteger(kSize, 10);
    stamp->putInteger(kHorizontalFrom, kFromRight);
    stamp->putDouble(kHorizontal, 36);
    stamp->putInteger(kVerticalFrom, kFromBottom);
    stamp->putDouble(kVertical, 24);
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    stamps.push_back(std::move(stamp));
    SaveProfile(*Profile(std::move(stamps)), "bates.nxp");

    std::string output;
    ASSERT_EQ(testsupport::runBatch(folder, "--command StamperCmd --params bates.nxp --output-dir out a.pdf b.pdf c.pdf",
                                    output),
              0)
        << output;
    // Each page's size as displayed.
    struct Page {
        const char* file;
        int page;
        double width;
        double height;
    } pages[] = {{"a.pdf", 1, 612, 792}, {"a.pdf", 2, 612, 792}, {"b.pdf", 1, 612, 792},
                 {"b.pdf", 2, 792, 612}, {"b.pdf", 3, 842, 595}, {"c.pdf", 1, 792, 612}};
    int number = 0;
    for (const auto& [file, page, width, height] : pages) {
        {
            ++number;
            const auto words = testsupport::pdfWordBoxes(folder.file("out/") + file, page);
            char expected[16];
            std::snprintf(expected, sizeof expected, "ABC%06d", number);
            const auto* bates = FindPrefix(words, "ABC");
            ASSERT_NE(bates, nullptr) << file << " page " << page;
            EXPECT_EQ(bates->text, expected);
            const auto* total = FindPrefix(words, "00000");
            ASSERT_NE(total, nullptr);
            EXPECT_EQ(total->text, "000006");
            // The line ends 36 points from the right, 24 above the bottom.
            EXPECT_NEAR(total->xMax, width - 36, 3) << file << " page " << page;
            EXPECT_NEAR(total->yMax, height - 24, 5) << file << " page " << page;
        }
    }
    const std::string log = LogText();
    EXPECT_NE(log.find("Batch sequence"), std::string::npos);
    EXPECT_NE(log.find("Processing File: b.pdf"), std::string::npos);
    EXPECT_EQ(std::count(log.begin(), log.end(), 'K'), 3) << log; // "Processed OK" once a document
}

TEST_F(StamperCommand, RefusedProfilesAndSourcesWriteNothing)
{
    testsupport::PdfBuilder().pages(2).write(folder.file("a.pdf"));
    testsupport::PdfBuilder().pages(1).encryptWithoutModify("", "owner").write(folder.file("locked.pdf"));
    std::vector<std::unique_ptr<host::ASCab>> good;
    good.push_back(TextStamp("GOOD"));
    const std::string goodPath = SaveProfile(*Profile(std::move(good)), "good.nxp");
    QFile file(QString::fromStdString(goodPath));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QByteArray newer = bytes;
    newer[7] = 9;
    for (const auto& [name, content] : {std::pair{"damaged.nxp", bytes.left(bytes.size() - 3)}, std::pair{"newer.nxp", newer}}) {
        QFile out(QString::fromStdString(folder.file(name)));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    std::vector<std::unique_ptr<host::ASCab>> missing;
    missing.push_back(TextStamp("FIRST"));
    missing.push_back(SourceStamp(kPdfStamp, folder.file("gone.pdf")));
    SaveProfile(*Profile(std::move(missing)), "missing.nxp");
    std::vector<std::unique_ptr<host::ASCab>> locked;
    locked.push_back(SourceStamp(kPdfStamp, folder.file("locked.pdf")));
    SaveProfile(*Profile(std::move(locked)), "locked.nxp");
    SaveProfile(host::ASCab(), "nothing.nxp");

    struct Case {
        const char* profile;
        int status;
        std::string says;
    } cases[] = {
        {"damaged.nxp", 2, "--params damaged.nxp"},
        {"newer.nxp", 2, "cabinet file version 9 is not supported"},
        {"missing.nxp", 1, "a.pdf: failed: Source file " + folder.file("gone.pdf") + " does not exist"},
        {"locked.nxp", 1, "a.pdf: failed: Document cannot be modified. Please review security settings"},
        {"nothing.nxp", 1, "a.pdf: failed: No stamp profile was chosen"},
    };
    for (const Case& c : cases) {
        std::string output;
        EXPECT_EQ(testsupport::runBatch(folder, std::string("--command StamperCmd --params ") + c.profile +
                                                    " --output-dir out a.pdf",
                                        output),
                  c.status)
            << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
        EXPECT_FALSE(std::filesystem::exists(folder.file("out/a.pdf"))) << c.profile;
    }
}
