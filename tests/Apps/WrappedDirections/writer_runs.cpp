/*
 * Builds an input PDF or profile in a scratch folder for each command that lays out text, runs it
 * through testsupport::runBatch and answers the output's path. A failed run is recorded through
 * gtest and does not stop the test. The runVia string goes unchanged to every run: FontsOnlyFrom
 * makes one that points fontconfig at chosen folders, and ForEachLineWriterAndFonts crosses both
 * font setups with every writer in LineWritersWithFillableField, handing each output to a check.
 * DrawnBetween, WithoutEmbeddingMarks and Compared read such output back.
 */
#include "writer_runs.h"

#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <QString>
#include <filesystem>
#include <fstream>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include "../../Stamper/StampFixture.h"
#include "PdfFixtures.h"
#include "host/cos.h"
#include "host/forms.h"
#include "host/outlines.h"
#include "host/pd.h"

namespace fs = std::filesystem;

namespace writerruns {

namespace {

std::string Joined(const std::vector<std::string>& parts, const std::string& between)
{
    std::string joined;
    for (const std::string& part : parts)
        joined += (joined.empty() ? "" : between) + part;
    return joined;
}

// EXPECT, not ASSERT: a non-zero exit is recorded with the tool's output, and callers still answer
// the output path, which may not exist.
void ExpectSuccess(const testsupport::ScratchFolder& folder, const std::string& arguments, std::string& output,
                   const std::string& runVia)
{
    EXPECT_EQ(testsupport::runBatch(folder, arguments, output, runVia), 0) << output;
}

} // namespace

// Each bookmark gets a GoTo or GoToR action whose destination array is [target, /Fit]. When
// broken, the target is page 0 of "missing.pdf", so the report command has links to list.
// Otherwise it is the dictionary of the page acquirePage gives for index 1 of this two-page file.
// The file at path is overwritten in place.
void WriteWithBookmarks(const std::string& path, const std::vector<std::string>& titles, bool broken)
{
    testsupport::PdfBuilder().pages(2).write(path);
    host::PDDoc doc = host::openDocument(host::ASPathName(path));
    const host::CosDoc cos = host::cosDocOf(doc);
    for (const std::string& title : titles) {
        const host::PDBookmark mark = host::addNewChild(host::outlineRoot(doc), title);
        host::CosObj action = host::cosNewDict(cos, false);
        host::cosDictPut(action, "S", host::cosNewName(cos, false, host::atomFromString(broken ? "GoToR" : "GoTo")));
        host::CosObj dest = host::cosNewArray(cos, false);
        if (broken) {
            host::cosDictPut(action, "F", host::cosNewString(cos, false, "missing.pdf"));
            host::cosArrayInsert(dest, 0, host::cosNewInteger(cos, false, 0));
        } else {
            host::PDPage page = host::acquirePage(doc, 1);
            host::cosArrayInsert(dest, 0, page.dict());
            // Only the page's dictionary stays in the array, so the page is released before the
            // next title.
            host::releasePage(page);
        }
        host::cosArrayInsert(dest, 1, host::cosNewName(cos, false, host::atomFromString("Fit")));
        host::cosDictPut(action, "D", dest);
        host::setBookmarkAction(mark, host::actionFromCosObj(action));
    }
    host::saveDocument(doc, host::ASPathName(path), host::saveflags::Full);
    host::closeDocument(doc);
}

std::string ContentsPage(const testsupport::ScratchFolder& folder, const std::vector<std::string>& titles,
                         std::string& output, const std::string& runVia)
{
    // Working bookmarks, so the contents page lists each title as an entry.
    WriteWithBookmarks(folder.file("titles.pdf"), titles, false);
    ExpectSuccess(folder, "--command TocCmd --save-as contents.pdf titles.pdf", output, runVia);
    return folder.file("contents.pdf");
}

std::string BadBookmarksReport(const testsupport::ScratchFolder& folder, const std::vector<std::string>& titles,
                               std::string& output, const std::string& runVia)
{
    WriteWithBookmarks(folder.file("broken.pdf"), titles, true);
    ExpectSuccess(folder, "--command ReportBadBookmarksCmd --set ReportFile:string=report.pdf broken.pdf", output,
                  runVia);
    return folder.file("report.pdf");
}

std::string TextStamp(const testsupport::ScratchFolder& folder, const std::vector<std::string>& paragraphs, bool wrap,
                      std::string& output, const std::string& runVia)
{
    // A 3000-point-tall page leaves room for many wrapped paragraphs on one page.
    testsupport::PdfBuilder().page(612, 3000).write(folder.file("plain.pdf"));
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    // All paragraphs go into one stamp, separated by CR, so each one starts a new paragraph of the
    // same stamp.
    stamps.push_back(stamptest::TextStamp(Joined(paragraphs, "\r")));
    stamps.back()->putBoolean(StampParams::kWordWrap, wrap);
    stamps.back()->putInteger(StampParams::kSize, 10);
    std::string error;
    EXPECT_TRUE(ProfileFile::Save(*stamptest::Profile(std::move(stamps)), QString::fromStdString(folder.file("text.nxp")),
                                  error))
        << error;
    ExpectSuccess(folder, "--command StamperCmd --params text.nxp --save-as stamped.pdf plain.pdf", output, runVia);
    return folder.file("stamped.pdf");
}

namespace {

std::string MergedField(const testsupport::ScratchFolder& folder, const std::vector<std::string>& paragraphs,
                        bool flattened, std::string& output, int& status, const std::string& runVia)
{
    // The multiline flag and a tall box let the merge wrap every paragraph inside one field; the
    // appearance string fixes Helvetica at 8 points.
    testsupport::PdfBuilder()
        .page(612, 3000)
        .textField("Notes", 0, "", {{20, 20, 320, 2980}, host::fieldflags::Multiline, 0, "/Helv 8 Tf 0 g"})
        .write(folder.file("form.pdf"));
    // One CSV record in the Notes column; quoting the value keeps the newlines between paragraphs
    // inside the field, so each paragraph starts a new line of the field's text.
    std::ofstream(folder.file("notes.csv")) << "Notes\n\"" << Joined(paragraphs, "\n") << "\"\n";
    // The merge writes into this folder. With separate saving off and one record, the loop answers
    // whichever entry it lists first.
    fs::create_directory(folder.path() / "merged");
    status = testsupport::runBatch(folder,
                   "--exec Tolvek::DataleafMenuItemIName --set mDQualifier:int=1 --set mDSourcePath:string=notes.csv "
                   "--set mDOutputPath:string=merged --set mDSaveSeparate:bool=false "
                   "--set mDCustomFilename:string=notes --set mDFlattenOutput:bool=" +
                       std::string(flattened ? "true" : "false") + " form.pdf",
                   output, runVia);
    for (const auto& entry : fs::directory_iterator(folder.path() / "merged"))
        return entry.path().string();
    // An empty path tells callers the merge wrote nothing; status still holds the exit code.
    return std::string();
}

} // namespace

std::string FlattenedField(const testsupport::ScratchFolder& folder, const std::vector<std::string>& paragraphs,
                           std::string& output, int& status, const std::string& runVia)
{
    return MergedField(folder, paragraphs, true, output, status, runVia);
}

std::string FillableField(const testsupport::ScratchFolder& folder, const std::vector<std::string>& paragraphs,
                          std::string& output, int& status, const std::string& runVia)
{
    const std::string merged = MergedField(folder, paragraphs, false, output, status, runVia);
    // Nothing to rewrite, so the caller gets the empty path.
    if (merged.empty())
        return merged;
    // The form asks readers to draw its fields themselves: the copy read
    // shows the appearance the merge drew.
    QPDF pdf;
    pdf.processFile(merged.c_str());
    pdf.getRoot().getKey("/AcroForm").removeKey("/NeedAppearances");
    const std::string drawn = folder.file("drawn.pdf");
    QPDFWriter writer(pdf, drawn.c_str());
    writer.write();
    return drawn;
}

const std::vector<LineWriter>& PageLineWriters()
{
    // Built once; the stamp here is not word wrapped, so only forced line ends break its lines.
    static const std::vector<LineWriter> writers = {
        {"contents page", ContentsPage},
        {"Bad Bookmarks report", BadBookmarksReport},
        {"text stamp",
         [](const testsupport::ScratchFolder& folder, const std::vector<std::string>& lines, std::string& output,
            const std::string& runVia) { return TextStamp(folder, lines, false, output, runVia); }},
    };
    return writers;
}

const std::vector<LineWriter>& LineWritersWithFillableField()
{
    static const std::vector<LineWriter> writers = [] {
        // A copy of the page writers, so PageLineWriters itself stays without the form.
        std::vector<LineWriter> all = PageLineWriters();
        all.push_back({"fillable field", [](const testsupport::ScratchFolder& folder,
                                            const std::vector<std::string>& texts, std::string& output,
                                            const std::string& runVia) {
                           int status = -1;
                           const std::string path = FillableField(folder, texts, output, status, runVia);
                           EXPECT_EQ(status, 0) << output;
                           return path;
                       }});
        return all;
    }();
    return writers;
}

const std::vector<FontSetup>& FontSetups()
{
    // With urwOnly true, Via restricts the run to the URW folder; with false, the machine's
    // fontconfig is left as it is.
    static const std::vector<FontSetup> setups = {{"the machine's fonts", false}, {"the URW fonts only", true}};
    return setups;
}

std::string Via(const FontSetup& setup, const testsupport::ScratchFolder& fonts)
{
    // An empty prefix runs the command in the normal environment.
    return setup.urwOnly ? FontsOnlyFrom(fonts, {kUrwFonts}) : std::string();
}

void ForEachLineWriterAndFonts(const std::vector<std::string>& lines,
                               const std::function<void(const std::string& path, const std::string& writer)>& check)
{
    for (const FontSetup& setup : FontSetups()) {
        SCOPED_TRACE(setup.name);
        // A new fonts folder for each setup, so its fonts.conf and font cache don't carry over to
        // the other setup.
        testsupport::ScratchFolder fonts;
        const std::string via = Via(setup, fonts);
        for (const LineWriter& writer : LineWritersWithFillableField()) {
            SCOPED_TRACE(writer.name);
            testsupport::ScratchFolder folder;
            std::string output;
            const std::string path = writer.write(folder, lines, output, via);
            // An empty path means the merge wrote no file; the failure is recorded and the
            // remaining writers still run.
            if (path.empty()) {
                ADD_FAILURE() << "no output: " << output;
                continue;
            }
            check(path, writer.name);
        }
    }
}

std::string FontsOnlyFrom(const testsupport::ScratchFolder& scratch, const std::vector<std::string>& folders)
{
    // The file lists only the given folders, plus a cache inside scratch, so fontconfig sees no
    // other fonts and writes no cache elsewhere.
    const std::string config = scratch.file("fonts.conf");
    std::ofstream file(config);
    file << "<?xml version=\"1.0\"?>\n<fontconfig>";
    for (const std::string& folder : folders)
        file << "<dir>" << folder << "</dir>";
    file << "<cachedir>" << scratch.file("fontcache") << "</cachedir></fontconfig>\n";
    // Returned as an environment assignment ending in a space, so prefixing it to a command line
    // sets FONTCONFIG_FILE for that command alone.
    return "FONTCONFIG_FILE=" + testsupport::shellQuoted(config) + " ";
}

std::string FamiliesListed(const std::string& runVia, const std::string& pattern)
{
    std::string listed;
    // Runs with the same prefix as the batch tool, so it lists the families that run could find
    // for the pattern, one per line.
    EXPECT_EQ(testsupport::runCommand(runVia + "fc-list -f '%{family}\\n' " + pattern, listed), 0) << listed;
    return listed;
}

std::optional<testsupport::WordBox> DrawnBetween(const testsupport::PageWords& page, const std::string& tag)
{
    // Only the first word equal to tag counts.
    const auto at = std::find_if(page.words.begin(), page.words.end(),
                                 [&](const testsupport::WordBox& word) { return word.text == tag; });
    if (at == page.words.end())
        return std::nullopt;
    // The box begins at the tag's right edge, starts at the tag's own height, and widens
    // vertically over any words in between.
    testsupport::WordBox drawn = *at;
    drawn.xMin = at->xMax;
    // Words are scanned in page order while their top stays above the tag's bottom, that is, still
    // on the tag's line; e.g. a tag ending at x 100 and a following "end1" starting at x 180 give
    // a box from 100 to 180.
    for (auto word = at + 1; word != page.words.end() && word->yMin < at->yMax; ++word) {
        if (word->text.rfind("end", 0) == 0) {
            drawn.xMax = word->xMin;
            return drawn;
        }
        drawn.yMin = std::min(drawn.yMin, word->yMin);
        drawn.yMax = std::max(drawn.yMax, word->yMax);
    }
    // No word beginning with "end" came before the tag's line ended.
    return std::nullopt;
}

std::string WithoutEmbeddingMarks(std::string text)
{
    // Each listed mark is three UTF-8 bytes, so every occurrence is erased three bytes at a time
    // until none is left.
    for (const char* mark : {"\xE2\x80\xAA", "\xE2\x80\xAB", "\xE2\x80\xAC", "\xE2\x80\xAD", "\xE2\x80\xAE"})
        for (size_t at; (at = text.find(mark)) != std::string::npos;)
            text.erase(at, 3);
    return text;
}

std::string Compared(const std::string& text)
{
    std::string out;
    // Spaces and newlines are dropped too, so texts match however the writer wrapped lines or
    // pdftotext spaced the words.
    for (const char c : WithoutEmbeddingMarks(text))
        if (c != ' ' && c != '\n')
            out += c;
    return out;
}

} // namespace writerruns
