// The user guide: printed at build time from the project's HTML pages with
// pictures of the dialogs, shipped with the plug-ins, put in the user's data
// folder by the workbench, and opened by the Help item.
#include <QFileInfo>
#include <QRegularExpression>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "AppDataScope.h"
#include "Preferences/Engine/LegalTexts.h"
#include "SupportFiles.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Services/UOrvindaleUtilsHelp.h"
#include "WorkbenchFixture.h"

using namespace workbenchtest;

namespace {

const std::string kGuideInDataFolder = "/Tolvek/PDF Orvindale/TolvekPDFOrvindaleUserGuide.pdf";

std::string shippedGuide() { return testsupport::pluginDir() + "/AppData" + kGuideInDataFolder; }

std::string run(const std::string& command)
{
    std::string output;
    EXPECT_EQ(testsupport::runCommand(command, output), 0) << command << "\n" << output;
    return output;
}

TEST(UserGuide, DescribesEachFamilyWithPicturesOfItsDialogs)
{
    const std::string guide = testsupport::shellQuoted(shippedGuide());
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(shippedGuide()))) << shippedGuide();
    run("qpdf --check " + guide);
    const std::string text = QString::fromStdString(run("pdftotext " + guide + " -")).simplified().toStdString();
    for (const char* expected : {"Tolvek PDF Orvindale 11 User Guide", "Select a Split Method", "Update Navigational Elements",
                                 "Control File", "Add/Edit Page Mark", "Import Page Marks",
                                 "orvindale-batch --command QMPX_Split", "--merge-control", "Build Bookmarks",
                                 "Create Keyword Links", "Tables of contents", "New Imposition"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    EXPECT_EQ(text.find("<h1>"), std::string::npos) << "printed, not shown as markup";

    // One picture per dialog: split, merge, page mark, page-mark list,
    // preferences, Build Bookmarks, Create Keyword Links, Table of Contents,
    // the imposition dialog's two pages and an imposed sheet.
    const std::string images = run("pdfimages -list " + guide);
    int pictures = 0;
    for (size_t at = 0; (at = images.find(" image ", at)) != std::string::npos; ++at)
        ++pictures;
    EXPECT_GE(pictures, 11) << images;
}

// Every item the menu listing prints is named in the guide, as the guide
// prints it (a title that spans a line break still counts), so that a
// command added to a menu is added to the guide as well.
TEST(UserGuide, NamesEveryMenuItemTheListingPrints)
{
    const QString text =
        QString::fromStdString(run("pdftotext " + testsupport::shellQuoted(shippedGuide()) + " -")).simplified();
    const std::string listing = run("QT_QPA_PLATFORM=offscreen " + testsupport::binDir() + "/orvindale-batch --list-menus");
    const QRegularExpression item(QStringLiteral("^ *(.+) <[^>]+>"));
    int items = 0;
    for (const QString& line : QString::fromStdString(listing).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = item.match(line);
        if (!match.hasMatch())
            continue;
        ++items;
        EXPECT_TRUE(text.contains(match.captured(1))) << "the guide does not name " << line.toStdString();
    }
    EXPECT_GT(items, 60) << listing;
}

// Workbenches that start together with one data folder install the same
// file at once, while another reads it: the file is there, old or whole,
// at every moment, and no partial copy is left.
TEST(UserGuide, WorkbenchesStartingTogetherNeverLeaveTheFileMissingOrHalf)
{
    testsupport::ScratchFolder shipped;
    testsupport::ScratchFolder data;
    const std::string name = "Tolvek/guide.pdf";
    std::filesystem::create_directories(shipped.path() / "Tolvek");
    std::filesystem::create_directories(data.path() / "Tolvek");
    const std::string whole(4 << 20, 'G');
    std::ofstream(shipped.file(name), std::ios::binary) << whole;
    std::ofstream(data.file(name), std::ios::binary) << "old";
    const auto makeOld = [&] {
        std::error_code error;
        std::filesystem::last_write_time(data.file(name),
                                         std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 365),
                                         error);
    };
    makeOld();

    std::atomic<int> running{4};
    std::vector<std::thread> installers;
    for (int i = 0; i < 4; ++i)
        installers.emplace_back([&] {
            for (int round = 0; round < 25; ++round) {
                makeOld();
                workbench::installSupportFiles(QString::fromStdString(shipped.path().string()),
                                               QString::fromStdString(data.path().string()));
            }
            --running;
        });
    int missing = 0;
    int half = 0;
    while (running > 0) {
        std::error_code error;
        const auto size = std::filesystem::file_size(data.file(name), error);
        missing += error ? 1 : 0;
        half += !error && size != 3 && size != whole.size() ? 1 : 0;
    }
    for (std::thread& installer : installers)
        installer.join();
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(half, 0);
    EXPECT_EQ(std::filesystem::file_size(data.file(name)), whole.size());
    for (const auto& entry : std::filesystem::directory_iterator(data.path() / "Tolvek"))
        EXPECT_EQ(entry.path().filename(), "guide.pdf");
}

class UserGuideHelp : public WorkbenchFixture {
protected:
    // Puts the shipped files in the user's data folder as the workbench does
    // at start-up, then opens the guide through Help.
    void installAndOpenHelp(const QString& pluginFolder, const QString& programFolder)
    {
        testsupport::AppDataScope appData;
        UOrvindaleUtils::SetupAppDataFolders();
        const QString dataFolder = appData.dataHome();
        const QString shipped = workbench::shippedSupportFolder(pluginFolder, programFolder);
        // The guide and the two legal texts of the About box.
        EXPECT_EQ(workbench::installSupportFiles(shipped, dataFolder), 3) << shipped.toStdString();
        EXPECT_EQ(workbench::installSupportFiles(shipped, dataFolder), 0) << "installed files are not copied again";
        // The About box finds its texts there, as in an installed copy (no
        // folder beside the program holds them).
        legaltexts::smHostFolder = dataFolder;
        for (const char* text : {"tolvek_pdf_orvindale_license_agreement.txt", "tolvek_pdf_orvindale_legal_notices.txt"})
            EXPECT_NE(legaltexts::Read(QString::fromLatin1(text)), legaltexts::kNotFound) << text;
        legaltexts::smHostFolder.clear();

        UOrvindaleUtils::OpenHelpExec(nullptr);
        settle();
        ASSERT_NE(front(), nullptr) << (host::recordedAlerts().empty() ? "" : host::recordedAlerts()[0].request.message);
        EXPECT_EQ(host::documentPath(front()->doc()->pdDoc()).path(), dataFolder.toStdString() + kGuideInDataFolder);
        EXPECT_TRUE(host::recordedAlerts().empty());
    }
};

TEST_F(UserGuideHelp, TheWorkbenchInstallsTheGuideAndHelpOpensIt)
{
    installAndOpenHelp(QString::fromStdString(testsupport::pluginDir()), QString::fromStdString(testsupport::binDir()));
}

TEST_F(UserGuideHelp, AnInstalledWorkbenchTakesTheGuideFromItsPrefix)
{
    // The installed layout: bin/, lib/orvindale/plugins/ without support
    // files, the shipped files (the guide, the legal texts) under
    // share/orvindale/AppData/.
    testsupport::ScratchFolder prefix;
    const std::filesystem::path root = prefix.path();
    std::filesystem::create_directories(root / "bin");
    std::filesystem::create_directories(root / "lib/orvindale/plugins");
    std::filesystem::create_directories(root / "share/orvindale");
    std::filesystem::copy(std::filesystem::path(testsupport::pluginDir()) / "AppData", root / "share/orvindale/AppData",
                          std::filesystem::copy_options::recursive);
    installAndOpenHelp(QString::fromStdString((root / "lib/orvindale/plugins").string()),
                       QString::fromStdString((root / "bin").string()));
}

} // namespace
