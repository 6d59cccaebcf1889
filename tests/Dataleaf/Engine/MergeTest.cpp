// Merging the membership form with its 100 records, read back with qpdf's
// JSON, pdftotext and a poppler render: one file per record, one combined
// file, names that stay in their folder, and runs that fail or are
// cancelled leaving nothing behind.
#include <QString>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <new>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include "CharactersAcrossCuts.h"
#include "Dataleaf/Engine/CDPProSettings.h"
#include "MergeFixture.h"
#include "PageInk.h"
#include "LogCapture.h"
#include "PdfFixtures.h"
#include "ScriptSamples.h"
#include "Services/COrvindalePrefs.h"
#include "Services/CReportsSystem.h"
#include "TestPaths.h"
#include "host/cabinet.h"
#include "host/files.h"
#include "host/forms.h"
#include "host/text.h"

using namespace mergetest;


namespace {

std::string Value(const DataRecordsRead& read, int row, int column)
{
    return read.table->getFieldItem(row, column).getString().toStdString();
}

TEST(DataleafMerge, OneFilePerRecordHoldsThatRecordsValues)
{
    Merge merge;
    merge.cab.putBoolean(kSaveSeparate, true);
    merge.cab.putString(kCustomFilename, "Member");
    ASSERT_TRUE(merge.read.error.isEmpty()) << merge.read.error.toStdString();
    ASSERT_EQ(merge.read.table->GetNumRows(), 101);
    const MergeResult result = merge.Run();
    ASSERT_EQ(result.outcome, MergeResult::Done) << result.message;
    EXPECT_EQ(result.records, 100);
    EXPECT_EQ(merge.job.last, 100);
    ASSERT_EQ(merge.Files().size(), 100u);
    for (int row : {1, 3, 4, 50, 100}) {
        const std::string path = merge.out.file("Member_" + std::to_string(row) + ".pdf");
        const auto values = FieldValues(path);
        EXPECT_EQ(values.at("Name"), Value(merge.read, row, 0)) << row;
        EXPECT_EQ(values.at("Street"), Value(merge.read, row, 1)) << row;
        EXPECT_EQ(values.at("City"), Value(merge.read, row, 2)) << row;
        EXPECT_EQ(values.at("Note"), Value(merge.read, row, 3)) << row;
        EXPECT_EQ(values.at("Member"), "/" + Value(merge.read, row, 4)) << row;
        EXPECT_EQ(values.at("Size"), "/" + Value(merge.read, row, 5)) << row;
        EXPECT_EQ(values.at("Colour"), Value(merge.read, row, 6)) << row;
        EXPECT_TRUE(testsupport::qpdfCheck(path)) << path;
    }
    EXPECT_NE(Value(merge.read, 4, 3).find('\n'), std::string::npos) << "record 4 holds a line break";
    EXPECT_NE(Value(merge.read, 3, 0).find(','), std::string::npos) << "record 3 holds a comma";
}

TEST(DataleafMerge, FlattenedOutputShowsTheValuesAsPageText)
{
    Merge merge;
    merge.cab.putBoolean(kSaveSeparate, true);
    merge.cab.putBoolean(kFlattenOutput, true);
    merge.cab.putString(kPrintRangeText, "3-4");
    merge.cab.putBoolean(kPrintRangeRadio, true);
    const MergeResult result = merge.Run();
    ASSERT_EQ(result.outcome, MergeResult::Done) << result.message;
    EXPECT_EQ(merge.Files(), (std::vector<std::string>{"Out_3.pdf", "Out_4.pdf"}));
    const std::string path = merge.out.file("Out_3.pdf");
    const std::string text = testsupport::pdfText(path);
    for (int column : {0, 1, 2})
        EXPECT_NE(text.find(Value(merge.read, 3, column)), std::string::npos) << Value(merge.read, 3, column) << "\n"
                                                                              << text;
    EXPECT_NE(text.find(Value(merge.read, 3, 6)), std::string::npos) << "the combo box's value";
    EXPECT_TRUE(FieldValues(path).empty()) << "no field is left";
}

TEST(DataleafMerge, ARenderOfAFilledRecordShowsTheValues)
{
    Merge merge;
    merge.cab.putBoolean(kSaveSeparate, true);
    merge.cab.putBoolean(kPrintRangeRadio, true);
    merge.cab.putString(kPrintRangeText, "1");
    merge.cab.putString(kCustomFilename, "MailMergeOutput");
    ASSERT_EQ(merge.Run().outcome, MergeResult::Done);
    // Dark pixels in the band of the Name field (y 740..758 of 842 points).
    auto darkInNameBand = [&](const std::string& pdf) {
        const std::string stem = merge.out.file("render");
        std::string output;
        EXPECT_EQ(testsupport::runCommand("pdftoppm -r 72 -gray -f 1 -l 1 -singlefile " + testsupport::shellQuoted(pdf) +
                                              " " + testsupport::shellQuoted(stem),
                                          output),
                  0)
            << output;
        std::ifstream in(stem + ".pgm", std::ios::binary);
        std::string magic;
        int width = 0, height = 0, maxValue = 0;
        in >> magic >> width >> height >> maxValue;
        in.get();
        EXPECT_EQ(magic, "P5");
        if (magic != "P5" || width < 500 || height < 842)
            return -1;
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * height);
        in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
        int dark = 0;
        for (int y = 842 - 757; y < 842 - 741; ++y)
            for (int x = 182; x < 498; ++x)
                dark += pixels[static_cast<size_t>(y) * width + x] < 128;
        fs::remove(stem + ".pgm");
        return dark;
    };
    EXPECT_EQ(darkInNameBand(kForm), 0) << "the blank form shows nothing there";
    EXPECT_GT(darkInNameBand(merge.out.file("MailMergeOutput_1.pdf")), 20);
}

TEST(DataleafMerge, TheCombinedDocumentHoldsIndependentCopiesOfTheFields)
{
    Merge merge;
    merge.cab.putString(kCustomFilename, "MailMergeOutput");
    const MergeResult result = merge.Run();
    ASSERT_EQ(result.outcome, MergeResult::Done) << result.message;
    ASSERT_EQ(merge.Files(), std::vector<std::string>{"MailMergeOutput.pdf"});
    const std::string path = merge.out.file("MailMergeOutput.pdf");
    EXPECT_EQ(testsupport::pdfInfoPages(path), 100);
    const auto values = FieldValues(path);
    EXPECT_EQ(values.size(), 100u * 7u) << "7 fields per copy";
    for (int copy : {1, 2, 57, 100}) {
        const std::string n = "_" + std::to_string(copy);
        EXPECT_EQ(values.at("Name" + n), Value(merge.read, copy, 0));
        EXPECT_EQ(values.at("Note" + n), Value(merge.read, copy, 3));
        EXPECT_EQ(values.at("Size" + n), "/" + Value(merge.read, copy, 5));
        EXPECT_EQ(values.at("Colour" + n), Value(merge.read, copy, 6));
    }
    EXPECT_EQ(values.count("Name"), 0u) << "no copy keeps the form's own name";
    EXPECT_TRUE(testsupport::qpdfCheck(path));
}

// The membership form with its text fields set in DejaVu Sans Mono, whose
// program the form embeds (a font of its /DR); answers the program's size.
size_t WriteFormWithEmbeddedFont(const std::string& path)
{
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", std::ios::binary);
    const std::string program((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    QPDF pdf;
    pdf.processFile(kForm.c_str());
    QPDFObjectHandle file = QPDFObjectHandle::newStream(&pdf, program);
    file.getDict().replaceKey("/Length1", QPDFObjectHandle::newInteger(static_cast<long long>(program.size())));
    QPDFObjectHandle descriptor = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /FontDescriptor /FontName /DejaVuSansMono /Flags 33 /FontBBox [-558 -375 718 1042] "
        "/ItalicAngle 0 /Ascent 760 /Descent -240 /CapHeight 729 /StemV 80 >>"));
    descriptor.replaceKey("/FontFile2", file);
    QPDFObjectHandle widths = QPDFObjectHandle::newArray();
    for (int code = 32; code <= 126; ++code)
        widths.appendItem(QPDFObjectHandle::newInteger(602));
    QPDFObjectHandle font = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSansMono /FirstChar 32 /LastChar 126 "
        "/Encoding /WinAnsiEncoding >>"));
    font.replaceKey("/Widths", widths);
    font.replaceKey("/FontDescriptor", descriptor);
    QPDFObjectHandle form = pdf.getRoot().getKey("/AcroForm");
    form.getKey("/DR").getKey("/Font").replaceKey("/DVM", font);
    for (QPDFObjectHandle field : form.getKey("/Fields").aitems())
        if (field.getKey("/FT").isNameAndEquals("/Tx"))
            field.replaceKey("/DA", QPDFObjectHandle::newString("/DVM 10 Tf 0 g"));
    QPDFWriter writer(pdf, path.c_str());
    writer.write();
    return program.size();
}

// The sample records with two Cyrillic letters, which the form's font
// lacks, before each name: other letters from record to record.
std::string WriteRecordsWithCyrillicNames(const std::string& path)
{
    std::ifstream in(kRecords);
    std::ofstream out(path);
    std::string line;
    std::getline(in, line);
    out << line << '\n';
    for (int record = 1; std::getline(in, line); ++record) {
        const QString letters = QString(QChar(0x410 + record % 64)) + QChar(0x410 + (record * 7 + 3) % 64);
        out << '"' << letters.toStdString() << ' ' << line.substr(1) << '\n';
    }
    return path;
}

// Every record's copy of a form reaches the font the form embeds, and the
// letters of the records' values that it lacks are drawn in a fallback
// font: one document of 100 records holds the form's font program once and
// one program of the fallback font with every record's letters, fillable
// and flattened, a record adding a small part of the program's size, and
// every record reads back and renders with its values.
TEST(DataleafMerge, OneDocumentOfManyRecordsHoldsTheFormsFontProgramOnce)
{
    testsupport::ScratchFolder folder;
    const std::string form = folder.file("form.pdf");
    const double program = static_cast<double>(WriteFormWithEmbeddedFont(form));
    ASSERT_GT(program, 100000);
    const std::string cyrillic = WriteRecordsWithCyrillicNames(folder.file("cyrillic.csv"));
    for (const auto& [records, flatten] : std::vector<std::pair<std::string, bool>>{
             {kRecords, false}, {kRecords, true}, {cyrillic, false}, {cyrillic, true}}) {
        SCOPED_TRACE((flatten ? "flattened " : "fillable ") + records);
        Merge merge(records, form);
        merge.cab.putBoolean(kFlattenOutput, flatten);
        const MergeResult result = merge.Run();
        ASSERT_EQ(result.outcome, MergeResult::Done) << result.message;
        const std::string path = merge.out.file("Out.pdf");
        EXPECT_EQ(testsupport::pdfInfoPages(path), 100);
        EXPECT_EQ(testsupport::embeddedFontPrograms(path, "/DejaVuSansMono"), 1);
        // And one of the fallback font.
        EXPECT_EQ(testsupport::embeddedFontPrograms(path), 2);
        const double perRecord = static_cast<double>(fs::file_size(path) - fs::file_size(form)) / 100;
        EXPECT_LT(perRecord, program / 20) << "bytes a record adds";
        const auto values = FieldValues(path);
        EXPECT_EQ(values.size(), flatten ? 0u : 700u);
        for (int copy : {1, 2, 3, 40, 57, 64, 99, 100}) {
            if (flatten) {
                const std::string text = testsupport::pdfText(path, copy, copy);
                EXPECT_NE(text.find(Value(merge.read, copy, 0)), std::string::npos) << copy << "\n" << text;
            } else {
                EXPECT_EQ(values.at("Name_" + std::to_string(copy)), Value(merge.read, copy, 0));
            }
            // The name's band of the page (points from its top left).
            EXPECT_GT(testsupport::darkPixelsIn(path, copy, {"", 182, 85, 498, 101}), 20) << copy;
        }
        std::string report;
        EXPECT_TRUE(testsupport::qpdfCheck(path, &report)) << report;
    }
}

// A form whose page holds an article thread, which the file writer leaves
// to the general way, is still merged into one document of every record's
// copy of its fields, built whole.
TEST(DataleafMerge, AFormWithAnArticleThreadIsStillMergedIntoOneDocument)
{
    testsupport::ScratchFolder folder;
    const std::string form = folder.file("threaded-form.pdf");
    testsupport::PdfBuilder().pages(1).textField("Name", 0).thread("Story", {0}).write(form);
    const std::string csv = folder.file("names.csv");
    std::ofstream(csv) << "Name\nAda\nGrace\nEdsger\n";
    Merge merge(csv, form);
    const MergeResult result = merge.Run();
    ASSERT_EQ(result.outcome, MergeResult::Done) << result.message;
    ASSERT_EQ(merge.Files(), std::vector<std::string>{"Out.pdf"});
    const std::string path = merge.out.file("Out.pdf");
    EXPECT_EQ(testsupport::pdfInfoPages(path), 3);
    const auto values = FieldValues(path);
    EXPECT_EQ(values.at("Name_1"), "Ada");
    EXPECT_EQ(values.at("Name_2"), "Grace");
    EXPECT_EQ(values.at("Name_3"), "Edsger");
    EXPECT_TRUE(testsupport::qpdfCheck(path));
}

// Flattened, the one document is written record by record: every record's
// page in order, no field left, and a file of the name already there kept.
TEST(DataleafMerge, TheFlattenedCombinedFileHoldsEveryRecordInOrderBesideTheUsersFile)
{
    Merge merge;
    merge.cab.putBoolean(kFlattenOutput, true);
    std::ofstream(merge.out.file("Out.pdf")) << "the user's own file";
    const MergeResult result = merge.Run();
    ASSERT_EQ(result.outcome, MergeResult::Done) << result.message;
    EXPECT_EQ(merge.Files(), (std::vector<std::string>{"Out.pdf", "Out_2.pdf"}));
    const std::string path = merge.out.file("Out_2.pdf");
    EXPECT_EQ(result.files, std::vector<std::string>{path});
    EXPECT_EQ(result.records, 100);
    std::ifstream kept(merge.out.file("Out.pdf"));
    std::string first;
    std::getline(kept, first);
    EXPECT_EQ(first, "the user's own file");
    EXPECT_EQ(testsupport::pdfInfoPages(path), 100);
    for (int copy : {1, 2, 57, 100}) {
        const std::string text = testsupport::pdfText(path, copy, copy);
        EXPECT_NE(text.find(Value(merge.read, copy, 0)), std::string::npos) << copy << "\n" << text;
        EXPECT_NE(text.find(Value(merge.read, copy, 2)), std::string::npos) << copy << "\n" << text;
    }
    EXPECT_TRUE(FieldValues(path).empty()) << "no field is left";
    EXPECT_TRUE(testsupport::qpdfCheck(path));
}

// A file of the combined document's name made while the merge runs (a run
// beside it): the document takes the next free name, as a file per record
// does, and the other file is kept.
TEST(DataleafMerge, TheCombinedFileTakesTheNextFreeNameWhenItsOwnIsTakenMeanwhile)
{
    for (const bool flatten : {false, true}) {
        SCOPED_TRACE(flatten ? "flattened" : "fillable");
        Merge merge;
        merge.cab.putBoolean(kFlattenOutput, flatten);
        merge.job.atReach = [&](int record) {
            if (record == 50)
                std::ofstream(merge.out.file("Out.pdf")) << "made beside";
        };
        const MergeResult result = merge.Run();
        ASSERT_EQ(result.outcome, MergeResult::Done) << result.message;
        EXPECT_EQ(merge.Files(), (std::vector<std::string>{"Out.pdf", "Out_2.pdf"}));
        EXPECT_EQ(result.files, std::vector<std::string>{merge.out.file("Out_2.pdf")});
        std::ifstream kept(merge.out.file("Out.pdf"));
        std::string first;
        std::getline(kept, first);
        EXPECT_EQ(first, "made beside");
        EXPECT_EQ(testsupport::pdfInfoPages(merge.out.file("Out_2.pdf")), 100);
        EXPECT_NE(DescribeMergeResult(result).find("wrote 1 document of 100 records: " + merge.out.file("Out_2.pdf")),
                  std::string::npos)
            << DescribeMergeResult(result);
    }
}

// Memory that runs out is told as such, with how far the run came, and not
// as a fault of the settings; nothing is left.
TEST(DataleafMerge, MemoryRunningOutIsSaidAsSuchAndLeavesNothing)
{
    for (const bool separate : {false, true}) {
        SCOPED_TRACE(separate ? "a file per record" : "one file");
        Merge merge;
        merge.cab.putBoolean(kSaveSeparate, separate);
        merge.job.atReach = [](int record) {
            if (record == 30)
                throw std::bad_alloc();
        };
        const MergeResult result = merge.Run();
        EXPECT_EQ(result.outcome, MergeResult::Failed);
        EXPECT_TRUE(result.runFailed);
        EXPECT_TRUE(OpensWith(result.message, kRanOutAfter30))
            << result.message;
        EXPECT_TRUE(merge.Files().empty()) << merge.Files().size() << " files left";
    }
    // A failure of the settings is no such failure.
    Merge refused;
    refused.cab.putString(kOutputPath, refused.out.file("missing"));
    EXPECT_FALSE(refused.Run().runFailed);
}

TEST(DataleafMerge, NamesFromAColumnStayInTheFolderAndNeverReplaceAFile)
{
    testsupport::ScratchFolder data;
    const std::string csv = data.file("names.csv");
    std::ofstream(csv) << "Name,City\n../x,A\n/etc/passwd,B\n,C\n.env,D\n../x,E\n";
    Merge merge(csv);
    merge.cab.putBoolean(kSaveSeparate, true);
    merge.cab.putInteger(kFilenameCombo, kNameFromColumn);
    merge.cab.putInteger(kFormFieldCombo, 0);
    // The output folder inside a folder of its own, to see nothing lands
    // beside it.
    const fs::path folder = merge.out.path() / "out";
    fs::create_directory(folder);
    merge.cab.putString(kOutputPath, folder.string());
    std::ofstream(merge.out.file("out/_env.pdf")) << "the user's own file";
    const MergeResult result = merge.Run();
    ASSERT_EQ(result.outcome, MergeResult::Done) << result.message;
    EXPECT_EQ(merge.Files(), std::vector<std::string>{"out"}) << "nothing beside the output folder";
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"_._x.pdf", "_._x_2.pdf", "_env.pdf", "_env_2.pdf", "_etc_passwd.pdf",
                                                "unknown_value_3.pdf"}));
    std::ifstream kept(merge.out.file("out/_env.pdf"));
    std::string first;
    std::getline(kept, first);
    EXPECT_EQ(first, "the user's own file");
    EXPECT_EQ(FieldValues(merge.out.file("out/_._x_2.pdf")).at("City"), "E");
}

// A value too long for a file name: the name is cut by whole characters
// to what the file system takes (a number that makes it free included), the
// finished run names the record, and every other record's file is kept.
TEST(DataleafMerge, ANameTooLongForAFileIsShortenedAndTheOtherRecordsKeepTheirFiles)
{
    std::string thai;
    for (int i = 0; i < 134; ++i)
        thai += "\xE0\xB8\x81"; // 402 bytes
    testsupport::ScratchFolder data;
    const std::string csv = data.file("long.csv");
    std::ofstream(csv) << "Name,City\nAnn,A\nBob,B\n" << thai << ",C\n" << thai << ",D\nEve,E\n";
    Merge merge(csv);
    merge.cab.putBoolean(kSaveSeparate, true);
    merge.cab.putInteger(kFilenameCombo, kNameFromColumn);
    merge.cab.putInteger(kFormFieldCombo, 0);
    const MergeResult result = merge.Run();
    ASSERT_EQ(result.outcome, MergeResult::Done) << result.message;
    const std::vector<std::string> files = merge.Files();
    ASSERT_EQ(files.size(), 5u);
    // Whole three-byte letters within 255 bytes with ".pdf", and with
    // "_2.pdf" for the second record of the same name.
    const std::string first = thai.substr(0, 83 * 3) + ".pdf";
    const std::string second = thai.substr(0, 83 * 3) + "_2.pdf";
    EXPECT_EQ(files, (std::vector<std::string>{"Ann.pdf", "Bob.pdf", "Eve.pdf", first, second}));
    EXPECT_EQ(FieldValues(merge.out.file(first)).at("City"), "C");
    EXPECT_EQ(FieldValues(merge.out.file(second)).at("City"), "D");
    ASSERT_EQ(result.notes.size(), 4u);
    EXPECT_EQ(result.notes[0].rfind("Record 3 (line 4) gives a name that is longer than a file name may be", 0), 0u)
        << result.notes[0];
    EXPECT_EQ(result.notes[1].rfind("Record 4 (line 5)", 0), 0u) << result.notes[1];
    // Each note gives the name the file has, whole.
    EXPECT_NE(result.notes[0].find("saved as \"" + first + "\"."), std::string::npos) << result.notes[0];
    EXPECT_NE(result.notes[1].find("saved as \"" + second + "\"."), std::string::npos) << result.notes[1];
    // Nor do the names fit the form's Name field.
    EXPECT_EQ(result.notes[2], "Record 3 (line 4), field \"Name\": the value does not fit the field; only part of it is shown.");
    EXPECT_EQ(result.notes[3], "Record 4 (line 5), field \"Name\": the value does not fit the field; only part of it is shown.");
    const std::string told = DescribeMergeResult(result);
    EXPECT_NE(told.find("wrote 5 documents"), std::string::npos) << told;
    EXPECT_NE(told.find("Record 3 (line 4)"), std::string::npos) << told;
}

// A save the system refuses says why, with the name and the folder cut to
// their first hundred characters, and gives no advice about names the data
// made and the person cannot change.
TEST(DataleafMerge, ASaveTheSystemRefusesSaysWhyInAShortMessage)
{
    testsupport::ScratchFolder data;
    // A folder path near the system's limit: with the name it is too long.
    fs::path folder = data.path();
    while (folder.string().size() < 3900)
        folder /= std::string(200, 'f');
    ASSERT_TRUE(fs::create_directories(folder));
    const std::string csv = data.file("deep.csv");
    std::ofstream(csv) << "Name,City\n" << std::string(300, 'n') << ",A\n";
    Merge merge(csv);
    merge.cab.putString(kOutputPath, folder.string());
    merge.cab.putBoolean(kSaveSeparate, true);
    merge.cab.putInteger(kFilenameCombo, kNameFromColumn);
    merge.cab.putInteger(kFormFieldCombo, 0);
    const MergeResult result = merge.Run();
    ASSERT_EQ(result.outcome, MergeResult::Failed);
    EXPECT_EQ(result.message.rfind("Record 1 (line 2): The document cannot be saved as \"" + std::string(100, 'n') +
                                       "\u2026\" in \"",
                                   0),
              0u)
        << result.message;
    EXPECT_NE(result.message.find(": File name too long. The folder's path and the name together are longer than"),
              std::string::npos)
        << result.message;
    EXPECT_EQ(result.message.find("try different name"), std::string::npos) << result.message;
    EXPECT_LT(result.message.size(), 600u) << result.message;
    EXPECT_TRUE(fs::is_empty(folder));

    // A limit on the size of files is no fault of a typed name either.
    Merge limited;
    limited.cab.putBoolean(kSaveSeparate, true);
    limited.cab.putString(kCustomFilename, "Letter");
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 2048;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const MergeResult tooLarge = limited.Run();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_EQ(tooLarge.outcome, MergeResult::Failed);
    EXPECT_EQ(tooLarge.message.rfind("Record 1 (line 2): The document cannot be saved as \"Letter_1.pdf\" in \"", 0), 0u)
        << tooLarge.message;
    EXPECT_NE(tooLarge.message.find(": File too large. The document is larger than one file may be"), std::string::npos)
        << tooLarge.message;
    EXPECT_EQ(tooLarge.message.find("try different name"), std::string::npos) << tooLarge.message;
    EXPECT_TRUE(limited.Files().empty());
}

TEST(DataleafMerge, LongRunsFillEveryRecordAfterTheFormIsRenewed)
{
    // The temporary form is made afresh every few hundred records.
    testsupport::ScratchFolder data;
    const std::string csv = data.file("many.csv");
    {
        std::ofstream out(csv);
        out << "Name,City\n";
        for (int row = 1; row <= 450; ++row)
            out << "n" << row << ",c" << row << "\n";
    }
    Merge merge(csv);
    merge.cab.putBoolean(kSaveSeparate, true);
    merge.cab.putString(kCustomFilename, "r");
    const MergeResult result = merge.Run();
    ASSERT_EQ(result.outcome, MergeResult::Done) << result.message;
    EXPECT_EQ(merge.Files().size(), 450u);
    for (int row : {199, 200, 201, 401, 450}) {
        const auto values = FieldValues(merge.out.file("r_" + std::to_string(row) + ".pdf"));
        EXPECT_EQ(values.at("Name"), "n" + std::to_string(row));
        EXPECT_EQ(values.at("City"), "c" + std::to_string(row));
        EXPECT_EQ(values.at("Street"), "") << "no column of that name";
    }
}

TEST(DataleafMerge, RecordsInEveryScriptKeepTheirNamesAndReadBackFlattened)
{
    testsupport::ScratchFolder data;
    const std::string csv = data.file("scripts.csv");
    {
        std::ofstream out(csv);
        out << "Name,City\n";
        for (const testsupport::ScriptSample& sample : testsupport::scriptSamples())
            out << '"' << sample.text << "\",X\n";
    }
    for (const bool flatten : {true, false}) {
        Merge merge(csv);
        merge.cab.putBoolean(kSaveSeparate, true);
        merge.cab.putBoolean(kFlattenOutput, flatten);
        merge.cab.putInteger(kFilenameCombo, kNameFromColumn);
        merge.cab.putInteger(kFormFieldCombo, 0);
        const MergeResult result = merge.Run();
        ASSERT_EQ(result.outcome, MergeResult::Done) << result.message;
        ASSERT_EQ(merge.Files().size(), testsupport::scriptSamples().size());
        for (const testsupport::ScriptSample& sample : testsupport::scriptSamples()) {
            // Letters of every script stay in the name, as does the
            // typographic apostrophe; blanks become "_".
            const std::string name = CleanOutputName(sample.text);
            EXPECT_EQ(std::count(name.begin(), name.end(), '_'), std::count(sample.text.begin(), sample.text.end(), ' '));
            const std::string path = merge.out.file(name + ".pdf");
            ASSERT_TRUE(fs::exists(path)) << sample.language;
            if (flatten) {
                const std::vector<std::string> lines = testsupport::pdfTextLines(path);
                EXPECT_NE(std::find(lines.begin(), lines.end(), sample.text), lines.end())
                    << sample.language << ": " << testsupport::pdfText(path);
            } else {
                // qpdf gives PDFDocEncoding bytes as "b:" and hex.
                std::string value = FieldValues(path).at("Name");
                if (value.rfind("b:", 0) == 0) {
                    std::string bytes;
                    for (size_t i = 2; i + 1 < value.size(); i += 2)
                        bytes += static_cast<char>(std::stoi(value.substr(i, 2), nullptr, 16));
                    value = host::pdfTextToUtf8(bytes);
                }
                EXPECT_EQ(value, sample.text) << sample.language;
            }
        }
    }
}

// Each record is drawn on its own and its fallback fonts cut to what it
// uses: in the combined file every different cut of a font has its own
// subset tag.
TEST(DataleafMerge, TheCombinedFileGivesEachDifferentFontSubsetItsOwnTag)
{
    testsupport::ScratchFolder data;
    const std::string csv = data.file("scripts.csv");
    {
        std::ofstream out(csv);
        out << "Name,City\n";
        for (const testsupport::ScriptSample& sample : testsupport::scriptSamples())
            out << '"' << sample.text << "\",X\n";
    }
    Merge merge(csv);
    merge.cab.putBoolean(kFlattenOutput, true);
    const MergeResult result = merge.Run();
    ASSERT_EQ(result.outcome, MergeResult::Done) << result.message;
    ASSERT_EQ(merge.Files(), std::vector<std::string>{"Out.pdf"});
    const testsupport::CompositeFonts fonts = testsupport::pdfCompositeFonts(merge.out.file("Out.pdf"));
    EXPECT_GE(fonts.lines.size(), 3u);
    EXPECT_TRUE(fonts.lacking.empty()) << fonts.lacking.front();
    EXPECT_EQ(fonts.sharedTags, std::vector<std::string>{});
}

// A value holding a character no installed font has: unflattened, the
// field keeps it and the run names record and field; flattened, the
// appearance alone would be left, so the run stops at that record, names
// it, and leaves nothing half done. Both are in the log.
TEST(DataleafMerge, AValueNoFontCanDrawIsNamedAndStopsOnlyAFlattenedRun)
{
    testsupport::ScratchFolder data;
    const std::string csv = data.file("unassigned.csv");
    std::ofstream(csv) << "Name,City\nAnn,A\nB\xCD\xB8" "b,B\nCy,C\xCD\xB8\n";
    const std::string named = "Record 2 (line 3), field \"Name\": no installed font has U+0378 '\xCD\xB8'";
    for (const bool flatten : {false, true}) {
        SCOPED_TRACE(flatten ? "flattened" : "unflattened");
        LogCapture log;
        Merge merge(csv);
        merge.cab.putBoolean(kSaveSeparate, true);
        merge.cab.putBoolean(kFlattenOutput, flatten);
        const MergeResult result = merge.Run();
        if (flatten) {
            EXPECT_EQ(result.outcome, MergeResult::Failed);
            EXPECT_EQ(result.message.rfind(named + "; a flattened document would lose it, so the merge stopped at "
                                                   "this record and wrote no document.", 0), 0u)
                << result.message;
            EXPECT_TRUE(merge.Files().empty()) << "nothing is left half done";
            EXPECT_TRUE(log.Logged("MailMerge", result.message));
            continue;
        }
        ASSERT_EQ(result.outcome, MergeResult::Done) << result.message;
        EXPECT_EQ(merge.Files().size(), 3u);
        const std::string cityField = "Record 3 (line 4), field \"City\": no installed font has U+0378 '\xCD\xB8'";
        const std::string box = "; drawn as the missing-glyph box";
        EXPECT_EQ(result.missingCharacters, (std::vector<std::string>{named + box, cityField + box}));
        EXPECT_NE(DescribeMergeResult(result).find("\n" + named + box + "\n" + cityField + box), std::string::npos)
            << DescribeMergeResult(result);
        EXPECT_TRUE(log.Logged("MailMerge", named + box));
        EXPECT_TRUE(log.Logged("MailMerge", cityField + box));
    }
}

// A long field name in a record's line is named by the whole characters of
// its first sixty code points, a long column name in the list of columns
// by those of its first hundred: an accented letter, an emoji sequence, a
// conjunct or a flag across the cut is left out whole, never cut in two.
TEST(DataleafMerge, LongFieldAndColumnNamesAreQuotedByTheirWholeCharacters)
{
    testsupport::ScratchFolder data;
    const std::vector<testsupport::CharacterAcrossCuts>& cases = testsupport::charactersAcrossCuts();
    testsupport::PdfBuilder form;
    form.pages(1);
    std::vector<testsupport::NameAcrossCuts> names;
    std::string header, record;
    for (size_t i = 0; i < cases.size(); ++i) {
        names.push_back(testsupport::nameAcrossCuts(cases[i], static_cast<char>('a' + i)));
        // The field's name as PDF text (UTF-16 with its byte-order mark).
        form.textField(host::utf8ToPdfText(names.back().name), 0);
        header += (i > 0 ? "," : "") + names.back().name;
        // U+0378, assigned to no character.
        record += (i > 0 ? "," : "") + std::string("x\xCD\xB8");
    }
    const std::string formPath = data.file("form.pdf");
    form.write(formPath);
    const std::string csv = data.file("long-names.csv");
    std::ofstream(csv, std::ios::binary) << header << "\n" << record << "\n";
    {
        Merge merge(csv, formPath);
        const MergeResult result = merge.Run();
        ASSERT_EQ(result.outcome, MergeResult::Done) << result.message;
        EXPECT_EQ(result.missingCharacters.size(), cases.size());
        std::string lines;
        for (const std::string& line : result.missingCharacters)
            lines += "\n" + line;
        for (size_t i = 0; i < cases.size(); ++i)
            EXPECT_NE(lines.find("\nRecord 1 (line 2), field \"" + names[i].keptAt60 +
                                 "...\": no installed font has U+0378"),
                      std::string::npos)
                << cases[i].what << ":" << lines;
    }
    {
        Merge merge(csv, formPath);
        merge.cab.putBoolean(kSaveSeparate, true);
        merge.cab.putInteger(kFilenameCombo, kNameFromColumn);
        merge.cab.putInteger(kFormFieldCombo, static_cast<int>(cases.size()));
        const MergeResult result = merge.Run();
        EXPECT_EQ(result.outcome, MergeResult::Failed);
        for (size_t i = 0; i < cases.size(); ++i)
            EXPECT_NE(result.message.find(std::to_string(i) + " \"" + names[i].keptAt100 + "\u2026\""),
                      std::string::npos)
                << cases[i].what << ": " << result.message;
        EXPECT_TRUE(merge.Files().empty());
    }
}

// A data file of UTF-8 lines, then UTF-16 without its byte-order mark:
// the merge fails naming line 3, the first with a NUL byte, and writes
// nothing, whether it writes a file per record or one, flattened or
// not.
TEST(NothingToShow, NulDataIsRefusedByTheMergeNamingItsLine)
{
    testsupport::ScratchFolder folder;
    std::string bytes = "Name\nAnn\n";
    for (const char c : std::string("Bob\nCid\n"))
        bytes += std::string(1, c) + '\0';
    const std::string path = folder.file("data.csv");
    std::ofstream(path, std::ios::binary) << bytes;
    for (const auto& [separate, flatten] : {std::pair{false, false}, {false, true}, {true, false}}) {
        SCOPED_TRACE(std::string(separate ? "a file per record" : "one file") + (flatten ? ", flattened" : ""));
        Merge merge(path);
        merge.cab.putBoolean(kSaveSeparate, separate);
        merge.cab.putBoolean(kFlattenOutput, flatten);
        const MergeResult result = merge.Run();
        EXPECT_EQ(result.outcome, MergeResult::Failed);
        EXPECT_NE(result.message.find("Line 3: the byte 0x00 (NUL) is not text. The file holds NUL bytes: it may be "
                                      "UTF-16 text without its byte-order mark"),
                  std::string::npos)
            << result.message;
        EXPECT_TRUE(merge.Files().empty()) << merge.Files().size() << " files left";
    }
}

TEST(DataleafMerge, FailedAndCancelledRunsLeaveNoOutput)
{
    {
        Merge merge;
        merge.cab.putBoolean(kSaveSeparate, true);
        merge.job.cancelAfter = 40;
        const MergeResult result = merge.Run();
        EXPECT_EQ(result.outcome, MergeResult::Cancelled);
        EXPECT_TRUE(merge.Files().empty()) << merge.Files().size() << " files left";
    }
    {
        // The one flattened document, written record by record, is not left
        // half written.
        Merge merge;
        merge.cab.putBoolean(kFlattenOutput, true);
        merge.job.cancelAfter = 40;
        const MergeResult result = merge.Run();
        EXPECT_EQ(result.outcome, MergeResult::Cancelled);
        EXPECT_TRUE(merge.Files().empty()) << merge.Files().size() << " files left";
    }
    for (const auto& [separate, flatten] : {std::pair{false, false}, {false, true}, {true, false}}) {
        // A stop that comes with the last record, before its document is
        // in place, takes back every document.
        SCOPED_TRACE(std::string(separate ? "a file per record" : "one file") + (flatten ? ", flattened" : ""));
        Merge merge;
        merge.cab.putBoolean(kSaveSeparate, separate);
        merge.cab.putBoolean(kFlattenOutput, flatten);
        merge.job.cancelAfter = 100;
        const MergeResult result = merge.Run();
        EXPECT_EQ(result.outcome, MergeResult::Cancelled);
        EXPECT_TRUE(merge.Files().empty()) << merge.Files().size() << " files left";
    }
    {
        Merge merge;
        merge.cab.putString(kOutputPath, merge.out.file("missing"));
        const MergeResult result = merge.Run();
        EXPECT_EQ(result.outcome, MergeResult::Failed);
        EXPECT_NE(result.message.find("does not exist"), std::string::npos) << result.message;
    }
    {
        Merge merge;
        merge.cab.putBoolean(kPrintRangeRadio, true);
        merge.cab.putString(kPrintRangeText, "90-120");
        const MergeResult result = merge.Run();
        EXPECT_EQ(result.outcome, MergeResult::Failed);
        EXPECT_EQ(result.message, "Record range: The page range 90-120 must be well defined.");
        EXPECT_TRUE(merge.Files().empty());
    }
}

} // namespace
