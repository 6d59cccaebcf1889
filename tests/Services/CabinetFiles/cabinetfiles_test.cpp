// Cabinets in files, named settings cabinets and PDF documents stored in
// cabinets.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <filesystem>
#include <memory>
#include <string>

#include "AppDataScope.h"
#include "PdfFixtures.h"
#include "Libraries/Corvale/Acrobat/CAcroASCab.h"
#include "Libraries/Corvale/CrossPlatform/CBridgeFile.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Libraries/Corvale/Acrobat/CabinetFiles.h"
#include "Services/SettingsCabinets.h"
#include "Services/SettingsFiles.h"
#include "Libraries/Corvale/CrossPlatform/TempFiles.h"
#include "host/files.h"
#include "host/view_alerts.h"
#include "host/view_cursors.h"

namespace {

// A document of `pages` pages, written by qpdf and opened by the host.
host::PDDoc makeDocument(int pages)
{
    // The written file is read into memory and the document opened from those bytes, so it does
    // not depend on the scratch file once this returns.
    const testsupport::ScratchFolder folder;
    const std::string path = folder.file("pages.pdf");
    testsupport::PdfBuilder().pages(pages).write(path);
    return host::openDocumentFromMemory(host::readWholeFile(host::ASPathName(path)), path);
}

// One key of each kind a cabinet holds, including non-ASCII text, binary with NUL bytes and a
// nested cabinet, so a round trip checks every kind.
std::unique_ptr<host::ASCab> settingsCabinet()
{
    auto cab = std::make_unique<host::ASCab>();
    cab->putInteger("kSplitMethod", 3);
    cab->putBoolean("kLinearize", true);
    cab->putDouble("kMargin", 12.5);
    cab->putString("kShared", "from the file");
    cab->putText("kTitle", host::ASText::fromUtf8("Kapitel \xC3\xBC"));
    cab->putAtom("kFit", host::atomFromString("FitH"));
    cab->putBinary("kBlock", "\0\1\2", 3);
    auto nested = std::make_unique<host::ASCab>();
    nested->putString("kInner", "deep");
    cab->putCabinet("kLevel1", std::move(nested));
    return cab;
}

std::string readBytes(const std::string& path) { return host::readWholeFile(host::ASPathName(path)); }

// tempFiles lists the temp folder, hidden files included, so a leftover temporary file of any kind
// is seen.
class CabinetFiles : public ::testing::Test {
protected:
    void SetUp() override { UOrvindaleUtils::SetupAppDataFolders(); }
    QStringList tempFiles() const { return QDir(scope.tempFolder()).entryList(QDir::Files | QDir::Hidden); }
    testsupport::AppDataScope scope;
};

} // namespace

TEST_F(CabinetFiles, ANamedCabinetLoadsBackIntoACabinetHoldingOtherKeysAndKeepsThem)
{
    const auto saved = settingsCabinet();
    const host::AVCursor before = host::currentCursor();
    // The named cabinet is written as OVBookmark_<name>.ini in the settings folder, and the cursor
    // is left as it was.
    ASSERT_TRUE(SaveAsCabToReg(saved.get(), "CSplit"));
    EXPECT_EQ(host::currentCursor(), before);
    EXPECT_TRUE(QFile::exists(UOrvindaleUtils::GetSettingsFolder() + "/OVBookmark_CSplit.ini"));

    host::ASCab dialog;
    dialog.putInteger("kOther", 7);
    dialog.putInteger("kShared", 1); // another kind: replaced by the file's string
    // Loading merges: keys from the file are added or replace same-named keys, other keys stay.
    ASSERT_TRUE(LoadAsCabFromReg(&dialog, "CSplit"));
    EXPECT_EQ(dialog.getInteger("kOther"), 7);
    EXPECT_STREQ(dialog.getString("kShared"), "from the file");
    ASSERT_NE(dialog.getCabinet("kLevel1"), nullptr);
    EXPECT_STREQ(dialog.getCabinet("kLevel1")->getString("kInner"), "deep");
    dialog.remove("kOther");
    // Without the extra key the cabinet equals the saved one, so every kind came back intact.
    EXPECT_TRUE(dialog == *saved);
    EXPECT_EQ(host::currentCursor(), before);
}

TEST_F(CabinetFiles, ANamedCabinetNeverSavedLeavesTheDefaultsAndSaysNothing)
{
    host::clearRecordedAlerts();
    host::ASCab dialog;
    dialog.putInteger("kDefault", 5);
    // No file yet: false, the defaults untouched, no alert.
    EXPECT_FALSE(LoadAsCabFromReg(&dialog, "CFindBookmark"));
    EXPECT_EQ(dialog.count(), 1u);
    EXPECT_EQ(dialog.getInteger("kDefault"), 5);
    EXPECT_TRUE(host::recordedAlerts().empty());
    // A null cabinet fails both ways.
    EXPECT_FALSE(SaveAsCabToReg(nullptr, "CSplit"));
    EXPECT_FALSE(LoadAsCabFromReg(nullptr, "CSplit"));
}

// A link at a named cabinet's name, to a file elsewhere or to nothing, is
// neither read nor written through: the dialog keeps its defaults, a note
// says why, and nothing elsewhere changes or appears.
TEST_F(CabinetFiles, ANamedCabinetIsNeitherReadNorWrittenThroughALink)
{
    const std::string name = UOrvindaleUtils::GetSettingsFolder().toStdString() + "/OVBookmark_CSplit.ini";
    const std::string elsewhere = scope.scratch().file("elsewhere.ini");
    const std::string nowhere = scope.scratch().file("nowhere.ini");
    {
        TFileSpecifier file(elsewhere.c_str());
        ASSERT_TRUE(SaveAsCabToFile(settingsCabinet().get(), file));
    }
    const std::string elsewhereBytes = readBytes(elsewhere);
    host::clearRecordedAlerts();
    for (const std::string& target : {elsewhere, nowhere}) {
        SCOPED_TRACE(target);
        // Replaces whatever the previous pass left with a link to an existing file, then to a path
        // that does not exist.
        std::filesystem::remove(name);
        std::filesystem::create_symlink(target, name);
        host::ASCab dialog;
        dialog.putInteger("kDefault", 5);
        EXPECT_FALSE(LoadAsCabFromReg(&dialog, "CSplit"));
        EXPECT_EQ(dialog.count(), 1u);
        host::ASCab changed;
        changed.putInteger("kOnly", 1);
        EXPECT_FALSE(SaveAsCabToReg(&changed, "CSplit"));
        // The link's target keeps its bytes, a dangling target is not created, and the link is not
        // replaced by a regular file.
        EXPECT_EQ(readBytes(elsewhere), elsewhereBytes);
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(nowhere)));
        EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(name)));
    }
    // Said once in a process.
    ASSERT_EQ(host::recordedAlerts().size(), 1u);
    EXPECT_NE(host::recordedAlerts()[0].request.message.find(name + " is a link"), std::string::npos);
}

// A dialog keeps as much in its cabinet as it holds (Add Bookmarks keeps its
// whole tree, a PDF of thousands of bookmarks): a cabinet larger than the
// bound of the INI settings files is read back and written again, saying
// nothing.
TEST_F(CabinetFiles, ANamedCabinetLargerThanAnIniSettingsFileIsReadBackAndRewritten)
{
    const std::string name = UOrvindaleUtils::GetSettingsFolder().toStdString() + "/OVBookmark_CAddBookmarks.ini";
    // One and a half times the INI bound, so the file surely exceeds it.
    const std::string tree(kMaxSettingsFileBytes + (kMaxSettingsFileBytes >> 1), 'b');
    host::clearRecordedAlerts();
    auto saved = settingsCabinet();
    saved->putBinary("mtreePDF", tree.data(), tree.size());
    ASSERT_TRUE(SaveAsCabToReg(saved.get(), "CAddBookmarks"));
    ASSERT_GT(static_cast<qint64>(std::filesystem::file_size(name)), kMaxSettingsFileBytes);

    host::ASCab dialog;
    ASSERT_TRUE(LoadAsCabFromReg(&dialog, "CAddBookmarks"));
    size_t size = 0;
    const void* read = dialog.getBinary("mtreePDF", &size);
    ASSERT_EQ(size, tree.size());
    EXPECT_EQ(std::string(static_cast<const char*>(read), size), tree);

    // The next OK replaces it.
    host::ASCab smaller;
    smaller.putInteger("mtreeCount", 0);
    ASSERT_TRUE(SaveAsCabToReg(&smaller, "CAddBookmarks"));
    host::ASCab again;
    ASSERT_TRUE(LoadAsCabFromReg(&again, "CAddBookmarks"));
    // The fresh cabinet equals the smaller one, so the save replaced the whole file and no large
    // entry came back.
    EXPECT_TRUE(again == smaller);
    EXPECT_TRUE(host::recordedAlerts().empty());
}

TEST_F(CabinetFiles, RegFileNamesAppendToTheSpecifier)
{
    const std::string folder = UOrvindaleUtils::GetSettingsFolder().toStdString();
    TFileSpecifier empty;
    // The name is appended to what the specifier already holds, which here is empty.
    GetRegFileName(empty, "CSplit");
    EXPECT_EQ(std::string(static_cast<const char*>(empty)), folder + "/OVBookmark_CSplit.ini");
    TFileSpecifier prefixed("prefix:");
    GetRegFileName(prefixed, "DataleafOptions");
    EXPECT_EQ(std::string(static_cast<const char*>(prefixed)), "prefix:" + folder + "/OVBookmark_DataleafOptions.ini");
    // A result too long for a specifier leaves it as it was.
    const std::string longName(1100, 'n');
    GetRegFileName(prefixed, longName.c_str());
    EXPECT_EQ(std::string(static_cast<const char*>(prefixed)), "prefix:" + folder + "/OVBookmark_DataleafOptions.ini");
}

TEST_F(CabinetFiles, AFailedSaveIsReportedAndLeavesTheOldFileWhole)
{
    const std::string path = scope.scratch().file("settings.ina");
    TFileSpecifier file(path.c_str());
    const auto big = settingsCabinet();
    // A 5000-character string makes the old file longer than the small one written later.
    big->putString("kLong", std::string(5000, 'x'));
    ASSERT_TRUE(SaveAsCabToFile(big.get(), file));
    const std::string old = readBytes(path);

    // Nesting beyond the format's bound: the writer refuses the cabinet.
    host::ASCab tooDeep;
    host::ASCab* level = &tooDeep;
    // Seventy levels, each new cabinet reached through the one above it.
    for (int depth = 0; depth < 70; ++depth) {
        level->putCabinet("kNext", std::make_unique<host::ASCab>());
        level = level->getCabinet("kNext");
    }
    EXPECT_FALSE(SaveAsCabToFile(&tooDeep, file));
    // The refused save leaves the earlier file byte for byte.
    EXPECT_EQ(readBytes(path), old);

    TFileSpecifier noFolder(scope.scratch().file("missing/settings.ina").c_str());
    // A missing folder and an empty specifier both fail.
    EXPECT_FALSE(SaveAsCabToFile(big.get(), noFolder));
    TFileSpecifier nothing;
    EXPECT_FALSE(SaveAsCabToFile(big.get(), nothing));

    // A shorter cabinet over the longer file leaves no old bytes behind.
    host::ASCab small;
    small.putInteger("kOnly", 1);
    ASSERT_TRUE(SaveAsCabToFile(&small, file));
    // The new file is shorter, so it was truncated rather than written over the old bytes.
    EXPECT_LT(readBytes(path).size(), old.size());
    host::ASCab reread;
    ASSERT_TRUE(LoadAsCabFromFile(&reread, file));
    EXPECT_TRUE(reread == small);
}

TEST_F(CabinetFiles, AMalformedFileLeavesTheCabinetUnchanged)
{
    const std::string path = scope.scratch().file("broken.ina");
    TFileSpecifier file(path.c_str());
    ASSERT_TRUE(SaveAsCabToFile(settingsCabinet().get(), file));
    std::string bytes = readBytes(path);
    // Only the first half of the bytes is kept, cutting the file mid-record.
    host::writeFileAtomically(host::ASPathName(path), bytes.substr(0, bytes.size() / 2));

    host::ASCab dialog;
    dialog.putString("kKeep", "mine");
    // A malformed file gives false and leaves only the key that was already there.
    EXPECT_FALSE(LoadAsCabFromFile(&dialog, file));
    EXPECT_EQ(dialog.count(), 1u);
    // The wrapper borrows the same cabinet and behaves the same.
    CAcroASCab wrapper(&dialog);
    EXPECT_FALSE(wrapper.LoadFromFile(file));
    EXPECT_STREQ(wrapper.GetString("kKeep"), "mine");
}

TEST_F(CabinetFiles, AThreePageDocumentComesBackFromACabinetAndLeavesNoTemporaryFile)
{
    host::PDDoc original = makeDocument(3);
    CAcroASCab cab;
    // The document's bytes go under the key, and their size under the key followed by "FileSize";
    // saving leaves no temporary file.
    ASSERT_TRUE(cab.ASCabPutPDF("Links", original));
    host::closeDocument(original);
    EXPECT_TRUE(tempFiles().isEmpty());

    // The raw handle reads the entries directly.
    host::ASCabinet raw = cab;
    size_t size = 0;
    const auto* bytes = static_cast<const char*>(raw->getBinary("Links", &size));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(bytes, 5), "%PDF-");
    EXPECT_EQ(raw->getInteger("LinksFileSize"), static_cast<int32_t>(size));

    // The member deletes its file as soon as the document is open.
    TFileSpecifier file;
    // The specifier receives the temporary path, whose file is already gone when the call returns.
    host::PDDoc restored = cab.ASCabGetPDF("Links", file);
    ASSERT_FALSE(restored.isNull());
    EXPECT_FALSE(QFile::exists(QString::fromUtf8(static_cast<const char*>(file))));
    EXPECT_TRUE(tempFiles().isEmpty());
    EXPECT_EQ(host::pageCount(restored), 3);
    const std::string copy = scope.scratch().file("restored.pdf");
    host::saveDocument(restored, host::ASPathName(copy), host::saveflags::Full, host::SaveMode::WriteCopy);
    host::closeDocument(restored);
    EXPECT_EQ(testsupport::pdfInfoPages(copy), 3);
    // The third page's text shows the content came back, not just the page count.
    EXPECT_EQ(testsupport::pdfText(copy, 3, 3), "Page3");

    // The free function leaves the file to its caller.
    TFileSpecifier kept;
    host::PDDoc again = ASCabGetPDF(raw, "Links", kept);
    ASSERT_FALSE(again.isNull());
    EXPECT_TRUE(CBridgeFile::DoesFileExist(kept));
    host::closeDocument(again);
    // Deleting the kept file is the caller's job.
    DeleteTempFile(kept);
    EXPECT_TRUE(tempFiles().isEmpty());
}

TEST_F(CabinetFiles, StoringReplacesBothEntriesAndFailuresChangeNothing)
{
    host::ASCab cab;
    host::PDDoc three = makeDocument(3);
    host::PDDoc one = makeDocument(1);
    ASSERT_TRUE(ASCabPutPDF(&cab, "Page", three));
    const int32_t threeSize = cab.getInteger("PageFileSize");
    // Storing again under the same key replaces both the bytes and the size, so the cabinet still
    // holds two entries.
    ASSERT_TRUE(ASCabPutPDF(&cab, "Page", one));
    EXPECT_NE(cab.getInteger("PageFileSize"), threeSize);
    size_t size = 0;
    cab.getBinary("Page", &size);
    EXPECT_EQ(cab.getInteger("PageFileSize"), static_cast<int32_t>(size));
    EXPECT_EQ(cab.count(), 2u);
    host::closeDocument(three);
    host::closeDocument(one);

    // A null document and an empty key both fail and add nothing.
    EXPECT_FALSE(ASCabPutPDF(&cab, "Other", host::PDDoc()));
    EXPECT_FALSE(ASCabPutPDF(&cab, "", makeDocument(1)));
    EXPECT_EQ(cab.count(), 2u);

    TFileSpecifier file;
    // A missing key and bytes that are not a PDF both give a null document and leave no temporary
    // file.
    EXPECT_TRUE(ASCabGetPDF(&cab, "Missing", file).isNull());
    cab.putBinary("Garbage", "not a PDF at all", 16);
    EXPECT_TRUE(ASCabGetPDF(&cab, "Garbage", file).isNull());
    EXPECT_TRUE(tempFiles().isEmpty());
}

TEST(CAcroASCab, StringsReplaceAnyKindAndBorrowedCabinetsOutliveTheirWrappers)
{
    host::ASCab cab;
    cab.putInteger("kFind", 4);
    {
        CAcroASCab borrowed(&cab);
        // A string replaces the integer of another kind, written through to the borrowed cabinet.
        borrowed.PutString("kFind", "chapter");
        EXPECT_STREQ(borrowed.GetString("kFind"), "chapter");
        // A missing key gives null.
        EXPECT_EQ(borrowed.GetString("kMissing"), nullptr);
    }
    EXPECT_STREQ(cab.getString("kFind"), "chapter");

    CAcroASCab owner;
    owner.PutString("kOwn", "x");
    {
        CAcroASCab view = owner; // a copy borrows
        CAcroASCab assigned;
        assigned = owner;
        // The copy wraps the same cabinet handle.
        EXPECT_EQ(static_cast<host::ASCabinet>(view), static_cast<host::ASCabinet>(owner));
    }
    // The copies are gone and the owner still holds its value, so they did not free the owner's
    // cabinet.
    EXPECT_STREQ(owner.GetString("kOwn"), "x");

    // A wrapper around null ignores puts and returns null for gets.
    CAcroASCab none(nullptr);
    none.PutString("k", "v");
    EXPECT_EQ(none.GetString("k"), nullptr);
}
