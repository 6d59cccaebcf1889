// Imposition runs by orvindale-batch on one settings folder: the user's sheet
// sizes and the last-used settings that name one of them are one state. A
// run that starts while another keeps a sheet and then remembers it imposes
// on what the other remembered; a run whose new size for a kept sheet could
// not be kept remembers the sheet with the size kept, and the next run uses
// that without a word. Sheet sizes are read back with pdfinfo.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

#include "AppDataScope.h"
#include "Imposition/Engine/ImpositionKeys.h"
#include "Imposition/Engine/ImpositionMedia.h"
#include "Imposition/Ui/CImpositionMainDlg.h"
#include "PdfFixtures.h"
#include "Services/SettingsFiles.h"
#include "host/settings_lock.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "SpawnedBatch.h"
#include "TestPaths.h"
#include "host/cabinet.h"
#include "host/files.h"

using testsupport::PdfBuilder;

namespace {

// Generous: a run past it is stuck, not slow.
constexpr int kWallSeconds = 180;

const std::string kMissingSheet = "The custom media size used in the imposition settings file does not exist";

// One page per sheet, no marks; `sheet` gives the sheet, if any.
std::string Impose(const std::string& sheet, const std::string& out)
{
    return "--exec Tolvek::IMPMenuItemIName --set kImposType:int=0 --set kHorCopies:int=1 --set kVertCopies:int=1 "
           "--set kAddCropMarks:bool=false "
           + sheet + " --save-as " + out + " in.pdf";
}

std::string NamedSheet(const std::string& name, double width, double height)
{
    return "--set kAutoSizeMedia:bool=false --set kSheetName:string=" + name
           + " --set kHorSheetSize:double=" + std::to_string(width)
           + " --set kVertSheetSize:double=" + std::to_string(height);
}

// The first sheet of `pdf` is `width` x `height` points, either way round.
void ExpectSheet(const std::string& pdf, double width, double height)
{
    const auto [shownWidth, shownHeight] = testsupport::pdfInfoPageSize(pdf);
    EXPECT_NEAR(std::min(shownWidth, shownHeight), std::min(width, height), 0.01) << pdf;
    EXPECT_NEAR(std::max(shownWidth, shownHeight), std::max(width, height), 0.01) << pdf;
}

} // namespace

// Another run holds the media file's lock as it comes to keep its sheet
// "Poster" and then to remember it. A run without a sheet of its own starts
// meanwhile: it waits, and once the other has written both and let the lock
// go, imposes on Poster, the sheet now remembered, without a word of a
// missing sheet.
TEST(ImpositionSharedSettings, ARunStartedWhileAnotherKeepsItsSheetImposesOnTheSheetRemembered)
{
    testsupport::AppDataScope appData;
    UOrvindaleUtils::SetupAppDataFolders();
    const auto& folder = appData.scratch();
    PdfBuilder().pages(2).write(folder.file("in.pdf"));
    std::string output;
    ASSERT_EQ(testsupport::runBatch(folder, Impose(NamedSheet("Legal", 612, 1008), "first.pdf"), output), 0)
        << output;
    ExpectSheet(folder.file("first.pdf"), 612, 1008);

    const QString media = CustomMediaFile(UOrvindaleUtils::GetSettingsFolder());
    auto other = std::make_unique<host::SettingsLock>();
    ASSERT_EQ(other->Take(host::settingsLockName(media)), QString());
    const auto keepAndRemember = [&](pid_t) {
        // As a run writes its sheet and then the settings that name it.
        ASSERT_TRUE(SaveCustomMedia(media, {{"Poster", QSizeF(1300, 900)}}));
        host::ASCab settings;
        settings.putInteger(kImpStr_ImposType, kImpNUp);
        settings.putInteger(kImpStr_HorCopies, 1);
        settings.putInteger(kImpStr_VertCopies, 1);
        settings.putBoolean(kImpStr_AddCropMarks, false);
        settings.putBoolean(kImpStrDlg_AutoSizeMedia, false);
        settings.putString(kImpStrDlg_SheetName, "Poster");
        settings.putDouble(kImpStr_HorSheetSize, 1300);
        settings.putDouble(kImpStr_VertSheetSize, 900);
        CImpositionMainDlg::RememberSettings(settings);
        other.reset();
    };
    const testsupport::SignalledOnOpen plain = testsupport::RunActingOnOpen(
        {"--exec", "Tolvek::IMPMenuItemIName", "--set", "kImposType:int=0", "--save-as", "plain.pdf", "in.pdf"},
        folder.path(), folder.file("plain.txt"), media.toStdString() + ".lock", keepAndRemember, kWallSeconds);
    other.reset();
    ASSERT_FALSE(plain.killed) << plain.output;
    EXPECT_TRUE(plain.opened) << "the run did not wait for the lock\n" << plain.output;
    EXPECT_EQ(plain.status, 0) << plain.output;
    EXPECT_EQ(plain.output.find(kMissingSheet), std::string::npos) << plain.output;
    ExpectSheet(folder.file("plain.pdf"), 1300, 900);
}

// A kept sheet given a new size while its file cannot be written (a pipe at
// its lock): the run imposes on the new size and says the file is not
// written; the last-used settings name the sheet with the size kept, so the
// next run without a sheet imposes on that, without a word of a missing
// sheet, whether the pipe is still there or gone.
TEST(ImpositionSharedSettings, ASizeThatCouldNotBeKeptIsNotRememberedForItsSheet)
{
    for (const bool pipeStays : {true, false}) {
        SCOPED_TRACE(pipeStays ? "the pipe stays" : "the pipe is gone");
        testsupport::AppDataScope appData;
        UOrvindaleUtils::SetupAppDataFolders();
        const auto& folder = appData.scratch();
        PdfBuilder().pages(2).write(folder.file("in.pdf"));
        std::string output;
        ASSERT_EQ(testsupport::runBatch(folder, Impose(NamedSheet("Poster", 1300, 900), "kept.pdf"), output), 0)
            << output;
        ExpectSheet(folder.file("kept.pdf"), 1300, 900);

        const std::string media = CustomMediaFile(UOrvindaleUtils::GetSettingsFolder()).toStdString();
        const std::string lock = media + ".lock";
        ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0);
        ASSERT_EQ(testsupport::runBatch(folder, Impose(NamedSheet("Poster", 1500, 1000), "resized.pdf"), output), 0)
            << output;
        EXPECT_NE(output.find("The settings file " + media + " is not written: its lock"), std::string::npos)
            << output;
        ExpectSheet(folder.file("resized.pdf"), 1500, 1000);

        const std::string lastUsed = CImpositionMainDlg::LastUsedFile().toStdString();
        const std::unique_ptr<host::ASCab> remembered = host::cabinetReadFile(host::ASPathName(lastUsed));
        EXPECT_STREQ(remembered->getString(kImpStrDlg_SheetName, ""), "Poster");
        EXPECT_DOUBLE_EQ(remembered->getDouble(kImpStr_HorSheetSize, 0), 1300);
        EXPECT_DOUBLE_EQ(remembered->getDouble(kImpStr_VertSheetSize, 0), 900);

        if (!pipeStays)
            std::filesystem::remove(lock);
        EXPECT_EQ(testsupport::runBatch(folder, Impose("", "plain.pdf"), output), 0) << output;
        EXPECT_EQ(output.find(kMissingSheet), std::string::npos) << output;
        ExpectSheet(folder.file("plain.pdf"), 1300, 900);
    }
}
