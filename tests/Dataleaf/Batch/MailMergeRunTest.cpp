// Mail Merge run by orvindale-batch --exec: what a bad data file, a form
// without fields and a locked form answer, that a failed run leaves the
// output folder as it was, that values of the wrong kind are refused as
// --command refuses them, what a run says of the fields it fills and the
// data it did not read, and that Ctrl+C ends it as cancelled.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include "../Engine/MergeFixture.h"
#include "AppDataScope.h"
#include "BoundedRun.h"
#include "PdfFixtures.h"
#include "TestPaths.h"
#include "TextBytes.h"

namespace fs = std::filesystem;

namespace {

using testsupport::utf16WithMark;

const std::string kForm = testsupport::sourceDir() + "/samples/membership-form.pdf";

// Some copies of a merged document as qpdf's library reads them, without
// walking the whole form: its page count, its form's field count, and the
// fields of the pages asked for (1-based), full name -> value.
struct SampledCopies {
    int pages = 0;
    int fields = 0;
    std::map<std::string, std::string> values;
};

SampledCopies ReadCopies(const std::string& path, const std::vector<int>& pages)
{
    SampledCopies read;
    QPDF pdf;
    pdf.processFile(path.c_str());
    std::vector<QPDFPageObjectHelper> all = QPDFPageDocumentHelper(pdf).getAllPages();
    read.pages = static_cast<int>(all.size());
    read.fields = pdf.getRoot().getKey("/AcroForm").getKey("/Fields").getArrayNItems();
    for (const int page : pages) {
        if (page < 1 || page > read.pages)
            continue;
        QPDFObjectHandle annots = all[static_cast<size_t>(page - 1)].getObjectHandle().getKey("/Annots");
        for (QPDFObjectHandle annot : annots.aitems()) {
            std::string name;
            std::optional<std::string> value; // the nearest, inherited
            for (QPDFObjectHandle field = annot; field.isDictionary(); field = field.getKey("/Parent")) {
                if (field.getKey("/T").isString())
                    name = field.getKey("/T").getUTF8Value() + (name.empty() ? "" : "." + name);
                if (!value && field.hasKey("/V"))
                    value = field.getKey("/V").isString() ? field.getKey("/V").getUTF8Value() : "";
            }
            read.values[name] = value.value_or("");
        }
    }
    return read;
}

// Each run keeps its settings for the next; every test starts from none.
std::string Exec(const testsupport::ScratchFolder& folder, const std::string& settings, const std::string& pdf,
                 int& status)
{
    std::string output;
    status = testsupport::runBatch(folder,
                                   "--exec Tolvek::DataleafMenuItemIName --set mDQualifier:int=1 "
                                   "--set mDOutputPath:string=out --set mDSaveSeparate:bool=true "
                                   "--set mDCustomFilename:string=M " +
                                       settings + " " + testsupport::shellQuoted(pdf),
                                   output);
    return output;
}

TEST(MailMergeRun, BadInputFailsTheFileWithItsReasonAndWritesNothing)
{
    const testsupport::AppDataScope appData;
    struct Case {
        std::string csv;
        std::string says;
    } cases[] = {
        {"Name,City\nAnn,Graz\nBob\n", "Line 3: 1 values where the first line names 2 columns."},
        {"Name,City\nAnn,Graz\nBob,Linz,extra\n", "Line 3: 3 values where the first line names 2 columns."},
        {"Name,City\n\"Ann,Graz\nBob,Linz\n", "Line 2: a quoted value is not closed."},
        // UTF-8 with one stray byte is not merged as another encoding.
        {"Name,City\n\"\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1\",Graz\n\"one stray \xFF byte\",Linz\n",
         "Line 3: the byte 0xFF is not UTF-8, while the rest of the file is"},
        // UTF-16 with a surrogate alone, or cut inside a code unit, is not
        // merged with "?" in its place.
        {utf16WithMark(u"Name,City\r\nAnn,Graz\r\n\"High \xD800 end\",Linz\r\nLow \xDC00 end,Wels\r\n", false),
         "Line 3: the code unit 0xD800 is not UTF-16 (a high surrogate without a low one after it), while the rest of "
         "the file is; correct the line or save the file as UTF-16 again. Line 4 holds such a code unit too."},
        {utf16WithMark(u"Name,City\nAnn,Graz\nTail \xD83D,Linz\n", true),
         "Line 3: the code unit 0xD83D is not UTF-16 (a high surrogate without a low one after it)"},
        {utf16WithMark(u"Name,City\nAnn,Graz\n", false) + "B",
         "Line 3: the last byte 0x42 is not UTF-16 (half a code unit: the file holds an odd number of bytes)"},
        {"", "The data source holds no records."},
    };
    for (const Case& c : cases) {
        testsupport::ScratchFolder folder;
        fs::create_directory(folder.path() / "out");
        std::ofstream(folder.file("data.csv"), std::ios::binary) << c.csv;
        int status = 0;
        const std::string output = Exec(folder, "--set mDSourcePath:string=data.csv", kForm, status);
        EXPECT_EQ(status, 1) << output;
        EXPECT_NE(output.find(": failed: "), std::string::npos) << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
        EXPECT_TRUE(fs::is_empty(folder.path() / "out")) << c.csv;
    }
}

// A data file whose first lines are UTF-8 and whose rest is UTF-16 without
// its byte-order mark holds NUL bytes: the run fails naming the first line
// that holds one and writes nothing. It merged "done", with NULs in the
// values and a record too many.
TEST(NothingToShow, NulDataIsRefusedByTheRunnerNamingItsLine)
{
    const testsupport::AppDataScope appData;
    std::string csv = "Name,City\nAnn,Graz\n";
    for (const char c : std::string("Bob,Linz\nCid,Wels\n"))
        csv += std::string(1, c) + '\0';
    testsupport::ScratchFolder folder;
    fs::create_directory(folder.path() / "out");
    std::ofstream(folder.file("data.csv"), std::ios::binary) << csv;
    int status = 0;
    const std::string output = Exec(folder, "--set mDSourcePath:string=data.csv", kForm, status);
    EXPECT_EQ(status, 1) << output;
    EXPECT_NE(output.find(": failed: "), std::string::npos) << output;
    EXPECT_NE(output.find("Line 3: the byte 0x00 (NUL) is not text. The file holds NUL bytes: it may be UTF-16 text "
                          "without its byte-order mark; save it as UTF-8 or as UTF-16 with the mark."),
              std::string::npos)
        << output;
    EXPECT_TRUE(fs::is_empty(folder.path() / "out"));
}

// Data that fills no field, a naming column past the data's last, an empty
// line before the last records and names with blanks around them: each run
// says so in a sentence, and a refused one writes nothing. The form's
// fields are Name, Street, City, Note, Member, Size and Colour.
TEST(MailMergeRun, WhatTheDataFillsAndWhatItLeavesIsSaid)
{
    const testsupport::AppDataScope appData;
    struct Case {
        const char* what;
        std::string csv;
        std::string settings;
        int status;
        std::vector<std::string> says;
        size_t files;
    } cases[] = {
        {"no column names a field", "FullName,Town\nAnna,Rome\nBen,Oslo\n", "", 1,
         {": failed: ", "No column of the data is paired with a field of the form, so every document would be blank. "
          "The data's columns: \"FullName\" and \"Town\". The form's fields: \"Name\", \"Street\", \"City\", "
          "\"Note\", \"Member\", \"Size\" and \"Colour\".",
          "no document was written."},
         0},
        {"the naming column past the last", "Name,City\nAnn,Graz\nBob,Linz\n",
         "--set mDFilenameCombo:int=1 --set mDFormFieldCombo:int=7", 1,
         {": failed: ", "The files are to be named by column 7 of the data (mDFormFieldCombo, counted from 0), but the "
          "data has 2 columns: 0 \"Name\" and 1 \"City\". Choose one of them; no document was written."},
         0},
        {"an empty line before the last records", "Name,City\r\nA,Rome\r\nB,Oslo\r\n\r\nC,Paris\r\nD,Lima\r\n", "",
         0,
         {"The mail merge wrote 2 documents, one for each of 2 records",
          "Reading the data stopped at line 4, which is empty: an empty line ends the data. The 2 lines after it were "
          "not merged."},
         2},
        {"blanks around the column names", "Name , City\nAnn,Graz\n", "", 0,
         {"Each record filled 2 of the form's 7 fields; no column is paired with \"Street\", \"Note\", \"Member\", "
          "\"Size\" and \"Colour\"."},
         1},
    };
    for (const Case& c : cases) {
        testsupport::ScratchFolder folder;
        fs::create_directory(folder.path() / "out");
        std::ofstream(folder.file("data.csv"), std::ios::binary) << c.csv;
        int status = 0;
        const std::string output = Exec(folder, "--set mDSourcePath:string=data.csv " + c.settings, kForm, status);
        EXPECT_EQ(status, c.status) << c.what << "\n" << output;
        for (const std::string& said : c.says)
            EXPECT_NE(output.find(said), std::string::npos) << c.what << ": " << said << "\n" << output;
        EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(folder.path() / "out"),
                                                    fs::directory_iterator())),
                  c.files)
            << c.what;
    }
}

// Ctrl+C during a merge into one document: the file ends as cancelled and
// says why, as other runs' cancels do, not as values refused; nothing of
// the document is left.
TEST(MailMergeRun, CtrlCEndsTheRunAsCancelledAndLeavesNothing)
{
    const testsupport::AppDataScope appData;
    testsupport::ScratchFolder folder;
    fs::create_directory(folder.path() / "out");
    {
        // Enough records that the merge is still running when the signal
        // comes, however fast the machine.
        std::ofstream csv(folder.file("data.csv"));
        csv << "Name,City\n";
        for (int record = 1; record <= 200000; ++record)
            csv << "Person " << record << ",City " << record << "\n";
    }
    // SIGINT once the document has been begun in the output folder.
    std::string output;
    const int status = testsupport::runCommand(
        "cd " + testsupport::shellQuoted(folder.path().string()) + " && { " + testsupport::binDir() +
            "/orvindale-batch --plugin-dir " + testsupport::shellQuoted(testsupport::pluginDir()) +
            " --exec Tolvek::DataleafMenuItemIName --set mDSourcePath:string=data.csv"
            " --set mDOutputPath:string=out --set mDSaveSeparate:bool=false --set mDFlattenOutput:bool=true"
            " --set mDCustomFilename:string=M " +
            testsupport::shellQuoted(kForm) +
            " >run.txt 2>&1 & pid=$!; for i in $(seq 1200); do [ -n \"$(ls -A out)\" ] && break; sleep 0.05; done; "
            "kill -INT $pid; wait $pid; }",
        output);
    std::ifstream printed(folder.file("run.txt"));
    output.assign(std::istreambuf_iterator<char>(printed), {});
    EXPECT_EQ(status, 3) << output;
    EXPECT_NE(output.find(kForm + ": cancelled\n"), std::string::npos) << output;
    EXPECT_NE(output.find("The mail merge was cancelled; no file was written."), std::string::npos) << output;
    EXPECT_EQ(output.find("was not accepted"), std::string::npos) << output;
    EXPECT_TRUE(fs::is_empty(folder.path() / "out"));
}

// One fillable document of all records is written record by record, as a
// flattened one is: six times the records take about the memory of one
// time (every record's copy once stayed in memory to the end, about 68 KB
// each), and the file's form holds every copy's fields, filled. The smaller
// file is checked whole by qpdf; of both, the pages and fields are counted
// and the first, middle and last copies read back.
TEST(MailMergeRun, OneFillableDocumentOfManyRecordsKeepsItsMemoryFlat)
{
    const testsupport::AppDataScope appData;
    const int counts[] = {1000, 6000};
    long peaks[2] = {};
    for (int run = 0; run < 2; ++run) {
        const int records = counts[run];
        SCOPED_TRACE(records);
        testsupport::ScratchFolder folder;
        fs::create_directory(folder.path() / "out");
        {
            std::ofstream csv(folder.file("data.csv"));
            csv << "Name,City\n";
            for (int record = 1; record <= records; ++record)
                csv << "Person " << record << ",City " << record << "\n";
        }
        const testsupport::BoundedRun merged = testsupport::runBatchBounded(
            folder, {"--exec", "Tolvek::DataleafMenuItemIName", "--set", "mDSourcePath:string=data.csv", "--set",
                     "mDOutputPath:string=out", "--set", "mDSaveSeparate:bool=false", "--set",
                     "mDFlattenOutput:bool=false", "--set", "mDCustomFilename:string=M", kForm});
        ASSERT_EQ(merged.status, 0) << merged.output;
        peaks[run] = merged.peakKilobytes;
        const std::string path = (folder.path() / "out" / "M.pdf").string();
        if (run == 0) {
            std::string report;
            EXPECT_TRUE(testsupport::qpdfCheck(path, &report)) << report;
        }
        // One page a copy.
        const SampledCopies copies = ReadCopies(path, {1, records / 2, records});
        EXPECT_EQ(copies.pages, records);
        EXPECT_EQ(copies.fields, 7 * records) << "7 fields per copy";
        EXPECT_EQ(copies.values.size(), 7u * 3) << "7 fields per copy";
        for (const int copy : {1, records / 2, records}) {
            const std::string n = std::to_string(copy);
            ASSERT_EQ(copies.values.count("Name_" + n), 1u) << n;
            EXPECT_EQ(copies.values.at("Name_" + n), "Person " + n);
            EXPECT_EQ(copies.values.at("City_" + n), "City " + n);
            EXPECT_EQ(copies.values.at("Street_" + n), "");
        }
    }
    if (!testsupport::kAddressSanitized)
        EXPECT_LT(peaks[1] - peaks[0], 64 * 1024) << "peak " << peaks[1] << " KB for " << counts[1] << " records, "
                                                  << peaks[0] << " KB for " << counts[0];
}

// A merge under a limit on its address space, from the least at which the
// program gets as far as the form up to one at which it merges: wherever
// memory runs out (as its dialog opens, while the data is read, among the
// records, as the settings are written at the end), the run says so in a
// sentence, never by an exception's bare name. The least limit is found
// first: it differs from one machine and build to another.
TEST(MailMergeRun, MemoryThatRunsOutAnywhereAboveStartUpIsSaidInASentence)
{
    if (testsupport::kAddressSanitized)
        GTEST_SKIP() << "the address sanitizer reserves more address space than any limit here leaves";
    const testsupport::AppDataScope appData;
    testsupport::ScratchFolder folder;
    std::ofstream(folder.file("data.csv")) << "Name,City\nAnn,Graz\nBob,Linz\n";
    const auto merge = [&](rlim_t kilobytes) {
        fs::remove_all(folder.path() / "out");
        fs::create_directory(folder.path() / "out");
        testsupport::RunBounds bounds;
        bounds.addressSpace = kilobytes * 1024;
        bounds.cpuSeconds = 60;
        bounds.wallSeconds = 120;
        return testsupport::runBatchBounded(
            folder,
            {"--exec", "Tolvek::DataleafMenuItemIName", "--set", "mDQualifier:int=1", "--set", "mDOutputPath:string=out",
             "--set", "mDSaveSeparate:bool=true", "--set", "mDCustomFilename:string=M", "--set",
             "mDSourcePath:string=data.csv", kForm},
            bounds);
    };
    // The run got as far as the form: the plug-in loaded and its item ran.
    const auto reachedTheForm = [](const testsupport::BoundedRun& run) {
        return run.output.find(kForm + ": ") != std::string::npos;
    };
    const auto merged = [](const testsupport::BoundedRun& run) {
        return run.output.find(kForm + ": done") != std::string::npos;
    };

    // A limit at which it merges, and below it the least at which it
    // reaches the form (to a quarter of a megabyte).
    rlim_t enough = 128 * 1024;
    while (!merged(merge(enough))) {
        enough *= 2;
        ASSERT_LE(enough, rlim_t(16) << 20) << "no limit up to 16 GB lets the merge run";
    }
    rlim_t tooLittle = 16 * 1024;
    rlim_t least = enough;
    while (least - tooLittle > 256) {
        const rlim_t middle = tooLittle + (least - tooLittle) / 2;
        (reachedTheForm(merge(middle)) ? least : tooLittle) = middle;
    }

    // Every half megabyte from there until three runs in a row merge.
    int ranOut = 0;
    int mergedInARow = 0;
    for (rlim_t limit = least; limit <= enough && mergedInARow < 3; limit += 512) {
        SCOPED_TRACE("limit " + std::to_string(limit) + " KB");
        const testsupport::BoundedRun run = merge(limit);
        ASSERT_FALSE(run.killed) << run.output;
        mergedInARow = merged(run) ? mergedInARow + 1 : 0;
        for (const char* bare : {"std::", "bad_alloc", "what():", "Unknown error"})
            EXPECT_EQ(run.output.find(bare), std::string::npos) << bare << " in:\n" << run.output;
        if (run.output.find("no more memory") != std::string::npos) {
            ++ranOut;
            EXPECT_EQ(run.status, 1) << run.output;
        }
    }
    EXPECT_GT(ranOut, 0) << "memory never ran out between " << least << " KB and a limit that merges";
}

TEST(MailMergeRun, FormsWithoutFieldsOrThatMayNotChangeAreRefused)
{
    const testsupport::AppDataScope appData;
    testsupport::ScratchFolder folder;
    fs::create_directory(folder.path() / "out");
    std::ofstream(folder.file("data.csv")) << "Name\nAnn\n";
    testsupport::PdfBuilder().pages(1).write(folder.file("plain.pdf"));
    testsupport::PdfBuilder().pages(1).textField("Name", 0).encryptWithoutModify("", "owner").write(folder.file("locked.pdf"));
    int status = 0;
    std::string output = Exec(folder, "--set mDSourcePath:string=data.csv", folder.file("plain.pdf"), status);
    EXPECT_EQ(status, 1) << output;
    EXPECT_NE(output.find("The current PDF does not contain any recognized form fields."), std::string::npos) << output;
    output = Exec(folder, "--set mDSourcePath:string=data.csv", folder.file("locked.pdf"), status);
    EXPECT_EQ(status, 1) << output;
    EXPECT_NE(output.find("disabled"), std::string::npos) << output;
    EXPECT_TRUE(fs::is_empty(folder.path() / "out"));
}

TEST(MailMergeRun, ARecordNamingAFileUpTheTreeWritesInsideTheOutputFolder)
{
    const testsupport::AppDataScope appData;
    testsupport::ScratchFolder folder;
    fs::create_directory(folder.path() / "out");
    std::ofstream(folder.file("data.csv")) << "Name,City\n../x,Graz\n";
    int status = 0;
    const std::string output = Exec(
        folder, "--set mDSourcePath:string=data.csv --set mDFilenameCombo:int=1 --set mDFormFieldCombo:int=0", kForm,
        status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_TRUE(fs::exists(folder.path() / "out" / "_._x.pdf")) << output;
    EXPECT_FALSE(fs::exists(folder.path() / "x.pdf"));
}

TEST(MailMergeRun, ARefusedRunLeavesTheNextRunsSettingsAsTheyWere)
{
    const testsupport::AppDataScope appData;
    testsupport::ScratchFolder folder;
    fs::create_directory(folder.path() / "out");
    std::ofstream(folder.file("data.csv")) << "Name,City\nAnn,Graz\nBob,Linz\n";
    int status = 0;
    std::string output = Exec(folder,
                              "--set mDSourcePath:string=data.csv --set mDPrintRangeRadio:bool=true "
                              "--set mDPrintRangeText:string=5-9",
                              kForm, status);
    EXPECT_EQ(status, 1) << output;
    EXPECT_NE(output.find("Record range: The page range 5-9 must be well defined."), std::string::npos) << output;
    // The next run names no range: it merges every record.
    output = Exec(folder, "--set mDSourcePath:string=data.csv", kForm, status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("The mail merge wrote 2 documents, one for each of 2 records, into "), std::string::npos)
        << output;
    EXPECT_TRUE(fs::exists(folder.path() / "out" / "M_1.pdf"));
    EXPECT_TRUE(fs::exists(folder.path() / "out" / "M_2.pdf"));
}

// A value of a kind its key is not read as would be dropped without a word
// (mDPrintRangeRadio:int=1 merged every record): it is refused before the
// merge starts, a usage error naming the key and both kinds.
TEST(MailMergeRun, ValuesOfTheWrongKindAreRefusedBeforeAnythingIsMerged)
{
    const testsupport::AppDataScope appData;
    const struct Case {
        std::string settings;
        std::string says;
    } cases[] = {
        {"--set mDPrintRangeRadio:int=1 --set mDPrintRangeText:string=2", "\"mDPrintRangeRadio\" is read as bool, not int"},
        {"--set mDSourcePath:int=3", "\"mDSourcePath\" is read as string, not int"},
        {"--set key0:string=1", "\"key0\" is read as int, not string"},
    };
    for (const Case& c : cases) {
        testsupport::ScratchFolder folder;
        fs::create_directory(folder.path() / "out");
        std::ofstream(folder.file("data.csv")) << "Name,City\nAnn,Graz\nBob,Linz\nCy,Wels\n";
        int status = 0;
        const std::string output = Exec(folder, "--set mDSourcePath:string=data.csv " + c.settings, kForm, status);
        EXPECT_EQ(status, 2) << c.settings << "\n" << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
        EXPECT_TRUE(fs::is_empty(folder.path() / "out")) << c.settings;
    }
    // Given as the kind it is read as, the range merges the one record.
    testsupport::ScratchFolder folder;
    fs::create_directory(folder.path() / "out");
    std::ofstream(folder.file("data.csv")) << "Name,City\nAnn,Graz\nBob,Linz\nCy,Wels\n";
    int status = 0;
    const std::string output = Exec(
        folder, "--set mDSourcePath:string=data.csv --set mDPrintRangeRadio:bool=true --set mDPrintRangeText:string=2",
        kForm, status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path() / "out"), fs::directory_iterator()), 1) << output;
}

} // namespace
