// One stamping run behind every road: the same profile through the batch
// command, through a "Stamp Document" item run by --exec, through the
// profile manager's Stamp button and through its preview gives the same
// pages; an --exec item whose profile is damaged or whose source is gone
// fails with the reason and writes nothing.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTreeView>
#include <algorithm>
#include <filesystem>

#include "DialogDriving.h"
#include "PageContents.h"
#include "PdfFixtures.h"
#include "Services/Widgets/CPreviewWidget.h"
#include "ScriptSamples.h"
#include "StampFixture.h"
#include "Stamper/Ui/CStampsManagerDlg.h"
#include "Stamper/Ui/CTextStampDlg.h"
#include "TestPaths.h"
#include "host/render.h"

using namespace stamptest;

namespace {

class StampRoads : public StampEngine {
protected:
    void SetUp() override
    {
        StampEngine::SetUp();
        // The batch program reads the preferences from their file.
        smOrvindalePreferences->PrefsSync();
    }

    static void SaveProfile(const std::string& name, std::vector<std::unique_ptr<host::ASCab>> stamps)
    {
        std::string error;
        ASSERT_TRUE(ProfileFile::Save(*Profile(std::move(stamps)), ProfileFile::PathFor(QString::fromStdString(name)),
                                      error))
            << error;
    }

    // What a reader sees of each page: its text and its picture.
    struct Page {
        std::string text;
        QImage picture;
        std::vector<std::string> contents;
    };
    static Page ReadPage(const std::string& file, int page)
    {
        Page read;
        read.text = testsupport::pdfText(file, page, page);
        host::PDDoc doc = host::openDocument(host::ASPathName(file));
        read.picture = host::renderPage(doc, page - 1, 0.5);
        read.contents = testsupport::contentTexts(host::acquirePage(doc, page - 1).dict());
        host::closeDocument(doc);
        return read;
    }
};

} // namespace

TEST_F(StampRoads, EveryRoadGivesTheSamePages)
{
    testsupport::PdfBuilder().labelPrefix("P").pages(3).write(folder.file("a.pdf"));
    testsupport::PdfBuilder().page().text("LETTERHEAD").write(folder.file("letterhead.pdf"));
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    stamps.push_back(TextStamp("Page $PageNo[1] of $TotalPages", 72, 700));
    auto odd = TextStamp("ODD", 300, 400);
    odd->putInteger(kPages, kPagesByText);
    odd->putString(kPagesText, "1,3");
    stamps.push_back(std::move(odd));
    stamps.push_back(SourceStamp(kPdfStamp, folder.file("letterhead.pdf"), 200, 200));
    SaveProfile("Agree", std::move(stamps));
    const std::string profilePath = ProfileFile::PathFor("Agree").toStdString();

    std::string output;
    ASSERT_EQ(testsupport::runBatch(folder, "--command StamperCmd --params \"" + profilePath +
                                                "\" --output-dir command a.pdf",
                                    output),
              0)
        << output;
    ASSERT_EQ(testsupport::runBatch(folder, "--exec Tolvek:StampAgree --save-as exec.pdf a.pdf", output), 0)
        << output;

    // The manager, driven through its widgets, stamps the front document
    // and previews page 2.
    const std::string front = folder.file("front.pdf");
    std::filesystem::copy_file(folder.file("a.pdf"), front);
    host::AVDoc* shown = host::openDocFromFile(host::ASPathName(front));
    ASSERT_NE(shown, nullptr);
    const std::string preview = folder.file("preview.pdf");
    {
        CStampsManagerDlg manager(nullptr, {}, false);
        manager.show();
        QStandardItem* profile = manager.Model()->findItems("Agree").value(0);
        ASSERT_NE(profile, nullptr);
        testsupport::Child<QTreeView>(manager, "profilesTree")->setCurrentIndex(profile->index());
        testsupport::Child<QPushButton>(manager, "showPreviewBtn")->click();
        testsupport::Child<QSpinBox>(manager, "previewPageSpinBox")->setValue(2);
        auto* drawn = testsupport::Child<CPreviewWidget>(manager, "previewDrawWidget");
        ASSERT_FALSE(drawn->mpPreviewDoc.isNull());
        ASSERT_TRUE(host::saveDocumentAsNewFile(drawn->mpPreviewDoc, host::ASPathName(preview), host::saveflags::Full));
        auto* stamp = testsupport::Child<QPushButton>(manager, "stampBtn");
        ASSERT_TRUE(stamp->isEnabled());
        stamp->click();
        EXPECT_EQ(manager.result(), QDialog::Accepted);
    }
    const std::string dialog = folder.file("dialog.pdf");
    ASSERT_TRUE(host::saveDocumentAsNewFile(shown->pdDoc(), host::ASPathName(dialog), host::saveflags::Full));
    host::closeAllDocs();

    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const Page byCommand = ReadPage(folder.file("command/a.pdf"), page);
        EXPECT_NE(byCommand.text.find("Page " + std::to_string(page) + " of 3"), std::string::npos) << byCommand.text;
        EXPECT_EQ(byCommand.text.find("ODD") != std::string::npos, page != 2) << byCommand.text;
        EXPECT_NE(byCommand.text.find("LETTERHEAD"), std::string::npos) << byCommand.text;
        for (const std::string& other : {folder.file("exec.pdf"), dialog}) {
            SCOPED_TRACE(other);
            const Page byOther = ReadPage(other, page);
            EXPECT_EQ(byOther.text, byCommand.text);
            EXPECT_EQ(byOther.contents, byCommand.contents);
            EXPECT_TRUE(byOther.picture == byCommand.picture);
        }
    }
    // The preview draws page 2 as the runs stamp it.
    const Page previewed = ReadPage(preview, 1);
    const Page second = ReadPage(dialog, 2);
    EXPECT_EQ(previewed.text, second.text);
    EXPECT_TRUE(previewed.picture == second.picture);
}

TEST_F(StampRoads, AnUnattendedItemThatCannotStampFailsWithItsReason)
{
    testsupport::PdfBuilder().pages(2).write(folder.file("a.pdf"));
    std::vector<std::unique_ptr<host::ASCab>> missing;
    missing.push_back(TextStamp("FIRST"));
    missing.push_back(SourceStamp(kPdfStamp, folder.file("gone.pdf")));
    SaveProfile("Missing", std::move(missing));
    std::vector<std::unique_ptr<host::ASCab>> good;
    good.push_back(TextStamp("GOOD"));
    SaveProfile("Damaged", std::move(good));
    {
        QFile file(ProfileFile::PathFor("Damaged"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QByteArray bytes = file.readAll();
        file.resize(0);
        file.write(bytes.left(bytes.size() - 3));
    }

    struct Case {
        const char* item;
        std::string says;
    } cases[] = {
        {"Tolvek:StampMissing", "a.pdf: failed: Source file " + folder.file("gone.pdf") + " does not exist"},
        {"Tolvek:StampDamaged", "a.pdf: failed: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        std::string output;
        EXPECT_EQ(testsupport::runBatch(folder, std::string("--exec ") + c.item + " --save-as out.pdf a.pdf", output), 1)
            << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
        EXPECT_EQ(output.find("done"), std::string::npos) << output;
        EXPECT_FALSE(std::filesystem::exists(folder.file("out.pdf")));
    }
}

// Text typed into the text stamp dialog, in scripts beyond the standard
// fonts' reach (the table of ten scripts too), is what a reader finds on the
// stamped pages, line by line, drawn with subsets that carry ToUnicode maps.
TEST_F(StampRoads, TextTypedInTheDialogIsReadBackFromTheStampedPages)
{
    testsupport::PdfBuilder().pages(2).write(folder.file("a.pdf"));
    std::filesystem::create_directories(folder.file("out"));
    std::vector<std::string> lines = {
        "Draft \xE2\x80\x93 \xE2\x80\x9C" "final\xE2\x80\x9D \xE2\x82\xAC 12",
        "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1",
        "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C",
    };
    for (const testsupport::ScriptSample& sample : testsupport::scriptSamples())
        lines.push_back(sample.text);
    std::unique_ptr<host::ASCab> stamp = TextStamp("", 72, 200);
    {
        CTextStampDlg dialog(stamp.get(), nullptr, {}, true);
        std::string typed;
        for (const std::string& line : lines)
            typed += (typed.empty() ? "" : "\n") + line;
        testsupport::Child<QPlainTextEdit>(dialog, "stampTextEdit")->setPlainText(QString::fromStdString(typed));
        testsupport::Child<QPushButton>(dialog, "okButton")->click();
    }
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    stamps.push_back(std::move(stamp));
    SaveProfile("Typed", std::move(stamps));
    std::string output;
    ASSERT_EQ(testsupport::runBatch(folder, "--command StamperCmd --params \"" +
                                                ProfileFile::PathFor("Typed").toStdString() +
                                                "\" --output-dir out a.pdf",
                                    output),
              0)
        << output;
    for (int page = 1; page <= 2; ++page) {
        const std::vector<std::string> read = testsupport::pdfTextLines(folder.file("out/a.pdf"), page, page);
        for (const std::string& line : lines)
            EXPECT_NE(std::find(read.begin(), read.end(), line), read.end()) << "page " << page << " lacks " << line;
    }
    const testsupport::CompositeFonts fonts = testsupport::pdfCompositeFonts(folder.file("out/a.pdf"));
    EXPECT_GE(fonts.lines.size(), 3u);
    EXPECT_TRUE(fonts.lacking.empty()) << fonts.lacking.front();
    EXPECT_TRUE(fonts.sharedTags.empty()) << fonts.sharedTags.front();
}
