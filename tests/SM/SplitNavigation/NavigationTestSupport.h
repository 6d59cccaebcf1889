// Shared by the navigation tests of the split: sources made with the
// fixture builder and changed further with qpdf, splits run through the
// engines, and outputs read back with qpdf alone: links and bookmarks are
// followed the way a viewer would, into other files too, and the page they
// land on is told by its text.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include "SM/Engine/Split/CSplitEngine.h"
#include "TestPaths.h"
#include "host/cabinet.h"

namespace navtest {

using Handle = QPDFObjectHandle;

// ---- Sources ------------------------------------------------------------------------

// Rewrites the PDF at `path` after `edit` changed it through qpdf.
void EditPdf(const std::string& path, const std::function<void(QPDF&)>& edit);
Handle PageObject(QPDF& pdf, int index);
// Objects in PDF syntax; "{page N}" stands for page N's object (0-based).
Handle Parse(QPDF& pdf, const std::string& text);
// Puts an annotation (given in PDF syntax, without /P) on page `page`, last
// in its list; answers it.
Handle AddAnnotation(QPDF& pdf, int page, const std::string& text);
// A link over a small rectangle with the action (or "/Dest ..." entry)
// given in PDF syntax: "/A << /S /GoTo /D [{page 6} /Fit] >>".
Handle AddLink(QPDF& pdf, int page, const std::string& actionEntry);
// A page mark with the five values as UTF-8 strings.
Handle AddPageMark(QPDF& pdf, int page, const std::string& fileName, const std::string& title = "",
                   const std::string& subject = "", const std::string& author = "",
                   const std::string& keywords = "");

// ---- Splits ---------------------------------------------------------------------------

// Parameters of a split into `folder` with base name `base`, navigation
// updated, not linearised, numbered from 1.
std::unique_ptr<host::ASCab> Params(int method, const std::string& folder, const std::string& base = "report");
// Runs the engine of the cabinet's method on the file; `splitResult`
// receives Split's answer.
CSplitEngine::Outcome RunSplit(const std::string& source, const host::ASCab& params, bool* splitResult = nullptr);

// A scratch folder with the source ("source.pdf") and the outputs
// ("work/out"), which lie deep enough that a file written above them stays
// in the scratch folder and shows among Files().
class SplitFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    std::string OutFolder() const { return folder.file("work/out"); }
    std::string Out(const std::string& name) const { return folder.file("work/out/" + name); }
    // Empties the output folder.
    void ClearOutputs() const;
    // The names in the output folder, sorted.
    std::vector<std::string> OutputNames() const;
    // Every file of the scratch folder but the source, relative to it.
    std::vector<std::string> Files() const;
    // The message of the last alert shown; empty when none was.
    std::string LastAlert() const;

    testsupport::ScratchFolder folder;
    std::string source = folder.file("source.pdf");
};

// ---- Outputs read back ------------------------------------------------------------------

// Where an action or destination leads: a file and its 0-based page; an
// empty file when it leads nowhere.
struct Landing {
    std::string file;
    int page = -1;
    bool operator==(const Landing&) const = default;
};

class Outputs {
public:
    // The file, parsed once.
    QPDF& Open(const std::string& file);
    int PageIndex(QPDF& pdf, Handle page);
    // Follows /A or /Dest of a link or bookmark, or an action or bare
    // destination itself, of `file`: go-to (explicit or by name, looked up
    // in the file's /Names /Dests tree and /Dests) and go-to-remote (its
    // /F beside `file`, a page number or a name looked up there).
    Landing Follow(const std::string& file, Handle item);
    // The text of a landing's page ("Page7"); empty when it leads nowhere.
    std::string TextAt(const Landing& landing);
    // The annotations of page `page` of `file`.
    std::vector<Handle> Annotations(const std::string& file, int page);
    // The bookmarks of `file` in walk order with their depth (0: top).
    std::vector<std::pair<Handle, int>> Bookmarks(const std::string& file);
    std::string Title(Handle bookmark);

private:
    Handle LookUpName(QPDF& pdf, Handle name);
    std::map<std::string, std::unique_ptr<QPDF>> mFiles;
    std::map<std::string, std::vector<std::string>> mTexts;
};

// The text of page `page` (0-based) of a file.
std::string PageText(const std::string& file, int page);
// The text of every page of a file, white space folded, in one reading.
std::vector<std::string> PageTexts(const std::string& file);

} // namespace navtest
