// The writers that draw text through orvindale-batch (the contents page,
// the Bad Bookmarks report, a text stamp, a flattened multi-line field),
// each run on texts of a test's own: its output's path.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "PdfWordBoxes.h"
#include "TestPaths.h"

namespace writerruns {

// The URW base fonts, and LibreOffice's OpenSymbol (which has Greek and
// combining marks but no Latin letter).
inline const std::string kUrwFonts = "/usr/share/fonts/opentype/urw-base35";
inline const std::string kOpenSymbolFonts = "/usr/share/fonts/truetype/libreoffice";

// What runs a command (as testsupport::runBatch's `runVia` takes it) with
// fontconfig offered only the fonts in `folders`, its cache in `scratch`.
std::string FontsOnlyFrom(const testsupport::ScratchFolder& scratch, const std::vector<std::string>& folders);
// The families fontconfig lists under `runVia` for `pattern`, one a line.
std::string FamiliesListed(const std::string& runVia, const std::string& pattern);

// Writes a document of two pages whose bookmarks, on its first level, have
// these titles; with `broken`, each goes to a page of a file that is not
// there.
void WriteWithBookmarks(const std::string& path, const std::vector<std::string>& titles, bool broken);

// Each writer makes its output from the texts in `folder` through
// orvindale-batch (`runVia` as testsupport::runBatch takes it), expecting
// the run to succeed, and puts what the run printed in `output`.
std::string ContentsPage(const testsupport::ScratchFolder& folder, const std::vector<std::string>& titles,
                         std::string& output, const std::string& runVia = {});
std::string BadBookmarksReport(const testsupport::ScratchFolder& folder, const std::vector<std::string>& titles,
                               std::string& output, const std::string& runVia = {});
// One text stamp of the paragraphs, each after a carriage return, word
// wrapped or not.
std::string TextStamp(const testsupport::ScratchFolder& folder, const std::vector<std::string>& paragraphs, bool wrap,
                      std::string& output, const std::string& runVia = {});
// The paragraphs, each after a line feed, merged flattened into a
// multi-line field at 8 pt; the path is empty where the merge wrote none,
// and the run's status goes to `status`.
std::string FlattenedField(const testsupport::ScratchFolder& folder, const std::vector<std::string>& paragraphs,
                           std::string& output, int& status, const std::string& runVia = {});
// The same merged into the field left fillable, its appearance drawn.
std::string FillableField(const testsupport::ScratchFolder& folder, const std::vector<std::string>& paragraphs,
                          std::string& output, int& status, const std::string& runVia = {});

// A writer of lines, each of the texts on a line of its own, by name.
struct LineWriter {
    const char* name;
    std::string (*write)(const testsupport::ScratchFolder&, const std::vector<std::string>&, std::string&,
                         const std::string&);
};
// The contents page, the Bad Bookmarks report and a text stamp not wrapped.
const std::vector<LineWriter>& PageLineWriters();
// Those and the fillable field's appearance, whose merge is expected to end well.
const std::vector<LineWriter>& LineWritersWithFillableField();

// The fonts a writer draws with: the machine's, or the URW fonts only.
struct FontSetup {
    const char* name;
    bool urwOnly;
};
const std::vector<FontSetup>& FontSetups();
// What runs a command with the fonts of `setup` (as testsupport::runBatch's
// `runVia` takes it), fontconfig's cache in `fonts`.
std::string Via(const FontSetup& setup, const testsupport::ScratchFolder& fonts);

// Each of LineWritersWithFillableField writes `lines` with each font setup,
// the two named in the test's trace; `check` is given each output's path
// and the writer's name.
void ForEachLineWriterAndFonts(const std::vector<std::string>& lines,
                               const std::function<void(const std::string& path, const std::string& writer)>& check);

// What a line draws between its word `tag` and its word "end" (which a
// reader may take with a leader after it); nothing when the page has no
// such line.
std::optional<testsupport::WordBox> DrawnBetween(const testsupport::PageWords& page, const std::string& tag);

// The text without the embedding and override marks (U+202A to U+202E),
// which readers leave out or set around right-to-left words; and without
// its blanks too, as texts are compared where readers may move a blank
// beside such words.
std::string WithoutEmbeddingMarks(std::string text);
std::string Compared(const std::string& text);

} // namespace writerruns
