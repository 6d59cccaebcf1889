// Every reader of a text file the user gives refuses one that holds a NUL
// byte (UTF-8 lines, then UTF-16 without its byte-order mark), naming its
// first line that holds one and the encoding it may be in, and reads
// nothing of it: a data file was merged with NULs in its values and a
// record too many.
#include <QMessageBox>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "DialogDriving.h"
#include "Libraries/Corvale/Run/Job.h"
#include "Radidezive/Engine/BookmarkList.h"
#include "Radidezive/Engine/BuildLevels.h"
#include "SM/Engine/Merge/MergeRun.h"
#include "SM/Engine/PageMarks/PageMarkTextFile.h"
#include "Services/DelimitedRecords.h"
#include "Services/Widgets/CCSVFile.h"
#include "TOC/Engine/CLevelEntry.h"
#include "TestPaths.h"
#include "host/batch_sequence.h"
#include "host/core.h"

namespace {

// Two lines of UTF-8, then UTF-16 without its mark: its first NUL byte is
// on line 3. Written with LF and with CR LF line ends.
std::string Bytes(const std::string& lineEnd)
{
    std::string bytes = "Name" + lineEnd + "Ann" + lineEnd;
    // Following each character with a zero byte gives UTF-16 little-endian code units, so 'B'
    // becomes 0x42 0x00. With CR LF, the line end becomes CR NUL LF NUL as well.
    for (const char c : "Bob" + lineEnd + "Cid" + lineEnd)
        bytes += std::string(1, c) + '\0';
    return bytes;
}

// The expected text is matched as a substring of what a reader says. Readers that add a prefix
// naming the file put it in front of this text in their own entries.
constexpr const char* kSays = "Line 3: the byte 0x00 (NUL) is not text. The file holds NUL bytes: it may be UTF-16 "
                              "text without its byte-order mark; save it as UTF-8 or as UTF-16 with the mark.";

TEST(NothingToShow, NulDataIsRefusedByEveryReaderOfUserText)
{
    // Each entry gives a label for the failure trace, the file name to write in the scratch
    // folder, a call that runs one reader and reports whether anything survived, and the text that
    // must appear in the reader's message.
    const struct {
        const char* reader;
        const char* name;
        // What the reader says of the file at the path, and whether it kept
        // anything of it.
        std::function<std::string(const std::string& path, bool& keptSomething)> read;
        std::string says; // "%s" stands for the path
    } readers[] = {
        {"a data file", "data.csv",
         [](const std::string& path, bool& kept) {
             const DelimitedRecords read = ReadDelimitedRecordsFile(QString::fromStdString(path), u',', u'"');
             kept = !read.records.empty() || read.errorLine != 3;
             return read.error.toStdString();
         },
         kSays},
        {"a bookmark list", "list.csv",
         [](const std::string& path, bool& kept) {
             const BookmarkListReading read = ReadBookmarkList(QString::fromStdString(path), -1);
             kept = !read.rows.empty();
             return read.error.toStdString();
         },
         std::string("The bookmark list %s was not read. ") + kSays},
        {"a page-mark text file", "marks.txt",
         [](const std::string& path, bool& kept) {
             // The file is read in binary mode so that the NUL and CR bytes reach the parser
             // exactly as written.
             std::ifstream in(path, std::ios::binary);
             const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
             std::vector<pagemark::ImportLine> lines;
             int badLine = 0;
             std::string reason;
             kept = pagemark::ParseText(text, 10, lines, badLine, reason) || !lines.empty();
             // The message is put together in the same "Line N: reason" shape as the expected
             // text, from the line number and the reason the parser gave back.
             return "Line " + std::to_string(badLine) + ": " + reason;
         },
         kSays},
        {"a control file", "control.txt",
         [](const std::string& path, bool& kept) {
             run::Job job;
             const merge::ControlFileResult ended = merge::RunControlFileMerge({path, -1}, job);
             // Any sign that the merge went ahead counts as keeping the file: files ran, any
             // output was listed, or the outcome is anything but Failed.
             kept = ended.files.ran || !ended.result.outputs.empty() || ended.result.outcome != run::Outcome::Failed;
             return ended.result.Message();
         },
         std::string("The control file %s was not read. ") + kSays},
        {"a sequence file", "steps.seq",
         [](const std::string& path, bool& kept) {
             // This reader reports a refusal only by throwing. If the call returns, kept becomes
             // true and an empty message is returned, which then fails the substring check.
             kept = false;
             try {
                 host::readSequenceFile(host::ASPathName(path));
                 kept = true;
             } catch (const host::HostError& error) {
                 return std::string(error.what());
             }
             return std::string();
         },
         std::string("sequence line 3: the byte 0x00 (NUL) is not text. The file holds NUL bytes: it may be "
                     "UTF-16 text without its byte-order mark; save it as UTF-8 or as UTF-16 with the mark.")},
        {"a keyword list of the bookmark build", "keywords.txt",
         [](const std::string& path, bool& kept) {
             _t_LevelEntryRec level;
             std::string refusal;
             kept = SetKeywordList(level, path, true, &refusal) || !level.keywords.empty();
             return refusal;
         },
         std::string("The keyword list %s was not read. ") + kSays},
        {"a keyword list of the contents", "keywords.txt",
         [](const std::string& path, bool& kept) {
             CLevelEntry level;
             kept = level.SetKeywordList(path.c_str()) || !level.mKeywords.empty();
             return level.mKeywordListRefusal;
         },
         std::string("The keyword list %s was not read. ") + kSays},
        {"the list of a master contents", "files.txt",
         [](const std::string& path, bool& kept) {
             std::string shown;
             // This reader reports its refusal in a modal message box. The handler is registered
             // before the reader runs so that it can record the box's text and accept it, which
             // closes the box and lets the test go on.
             testsupport::WhenModal<QMessageBox>([&](QMessageBox* box) {
                 shown = box->text().toStdString();
                 box->accept();
             });
             CCSVFile reader;
             reader.SetSeparator(',');
             reader.SetFile(QString::fromStdString(path));
             // ReadLine returns true only when it hands back a line, so true here means part of
             // the file was read.
             kept = reader.ReadLine();
             return shown;
         },
         std::string("The file %s was not read. ") + kSays},
    };
    testsupport::ScratchFolder folder;
    for (const auto& reader : readers) {
        // Each reader is run with both line-end styles, so the CR bytes must not move the line
        // that is named.
        for (const std::string lineEnd : {"\n", "\r\n"}) {
            SCOPED_TRACE(std::string(reader.reader) + (lineEnd == "\n" ? ", LF" : ", CR LF"));
            const std::string path = folder.file(reader.name);
            // Binary mode keeps "\n" from being translated and writes the NULs as they are.
            // Truncating matters because two readers use the same file name. The temporary stream
            // is closed at the end of this statement, before the read starts.
            std::ofstream(path, std::ios::binary | std::ios::trunc) << Bytes(lineEnd);
            // kept starts as true, so the check below passes only if the reader itself sets it to
            // false.
            bool kept = true;
            const std::string said = reader.read(path, kept);
            std::string says = reader.says;
            // Only the first "%s" is replaced with the path. For example, "The bookmark list %s
            // was not read." becomes "The bookmark list <folder>/list.csv was not read.".
            if (const size_t at = says.find("%s"); at != std::string::npos)
                says.replace(at, 2, path);
            // On failure, the reader's actual message is printed, so a wrong wording is shown in
            // full.
            EXPECT_NE(said.find(says), std::string::npos) << said;
            EXPECT_FALSE(kept);
        }
    }
}

} // namespace
