// Small PDFs made in code, for every test that needs one.
//
// A PdfBuilder collects what the document should hold and writes it with
// qpdf (never through the host layer under test). Calls chain:
//
//   PdfBuilder().labelPrefix("A").pages(3).bookmark("Intro", 0)
//       .linkToDest(0, 2).namedDestination("end", 2).write(path);
//
// Every page shows one line of real text in Helvetica (a content stream,
// so pdftotext finds it): its label, "<prefix><n>" with n counted from 1
// ("Page1", "Page2", ... by default), plus any further lines given.
// Page numbers given to the other calls are 0-based.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// What sets a text field apart: its widget's rectangle ([left bottom right
// top]; none: the next place down the page), its /Ff, /MaxLen (0: none) and
// /DA (empty: the form's, "/Helv 0 Tf 0 g").
struct FieldKind {
    std::vector<double> rect;
    unsigned flags = 0;
    int maxLength = 0;
    std::string appearance;
};

class PdfBuilder {
public:
    PdfBuilder();

    // ---- Pages ----
    // The label prefix of pages added afterwards.
    PdfBuilder& labelPrefix(const std::string& prefix);
    PdfBuilder& page(double width = 612, double height = 792, int rotation = 0);
    PdfBuilder& pages(int count, double width = 612, double height = 792);
    // A page with no MediaBox or Rotate of its own: it inherits the root's.
    PdfBuilder& inheritingPage();
    PdfBuilder& rootMediaBox(double width, double height);
    PdfBuilder& rootRotation(int rotation);
    // A further line of text on the last page added.
    PdfBuilder& text(const std::string& line);
    // A box (key "CropBox", "BleedBox", "TrimBox", "ArtBox", "MediaBox") on
    // the last page added.
    PdfBuilder& box(const std::string& key, double left, double bottom, double right, double top);
    // Fonts live on the page tree's root instead of in a Resources
    // dictionary of each page.
    PdfBuilder& inheritedResources(bool on = true);
    // Pages go into intermediate /Pages nodes of this many kids (0: one flat
    // level).
    PdfBuilder& treeFanout(int kids);

    // ---- Navigation ----
    // A bookmark to `targetPage`; `depth` 0 is the top level, 1 a child of
    // the last bookmark of depth 0, and so on. Bookmarks use /Dest, or a
    // GoTo action with `useAction`.
    PdfBuilder& bookmark(const std::string& title, int targetPage, int depth = 0, bool useAction = false);
    // Link annotations on `onPage` (one per call, placed one under another).
    PdfBuilder& linkToDest(int onPage, int targetPage);
    PdfBuilder& linkToAction(int onPage, int targetPage);
    PdfBuilder& linkToNamed(int onPage, const std::string& name);
    // A named destination in the /Names /Dests tree, or in the catalog's
    // /Dests dictionary with `inCatalogDests`.
    PdfBuilder& namedDestination(const std::string& name, int targetPage, bool inCatalogDests = false);
    // An article thread with one bead on each page listed, in that order.
    PdfBuilder& thread(const std::string& title, const std::vector<int>& beadPages);

    // ---- Forms ----
    // A text field widget on `onPage`. A dotted name makes parent fields;
    // the same full name again adds a widget to the same field, whose kind
    // is that of its first widget.
    PdfBuilder& textField(const std::string& fullName, int onPage, const std::string& value = "",
                          const FieldKind& kind = {});

    // ---- The file ----
    // An entry of the document information dictionary ("Title", "Author",
    // ...), written as a PDF text string.
    PdfBuilder& info(const std::string& key, const std::string& value);
    // Encrypts (AES-256) with these passwords; printing and copying stay
    // allowed, changing the document and its annotations does not.
    PdfBuilder& encryptWithoutModify(const std::string& userPassword, const std::string& ownerPassword);
    // Breaks the cross-reference data so that the file opens only with
    // repair.
    PdfBuilder& damaged();

    std::string bytes() const;
    void write(const std::string& path) const;

private:
    struct Page {
        double width = 612;
        double height = 792;
        int rotation = 0;
        bool inherits = false;
        std::vector<std::string> lines;
        // Box key (with its slash) and [left bottom right top].
        std::vector<std::pair<std::string, std::vector<double>>> boxes;
    };
    struct Bookmark {
        std::string title;
        int page;
        int depth;
        bool useAction;
    };
    enum class LinkKind { Dest, Action, Named };
    struct Link {
        int onPage;
        LinkKind kind;
        int targetPage;
        std::string name;
    };
    struct Named {
        std::string name;
        int page;
        bool inCatalog;
    };
    struct Thread {
        std::string title;
        std::vector<int> pages;
    };
    struct Field {
        std::string fullName;
        int page;
        std::string value;
        FieldKind kind;
    };

    Page& lastPage();

    std::string m_prefix = "Page";
    std::vector<Page> m_pages;
    double m_rootWidth = 0;
    double m_rootHeight = 0;
    int m_rootRotation = -1;
    bool m_inheritedResources = false;
    int m_fanout = 0;
    std::vector<Bookmark> m_bookmarks;
    std::vector<Link> m_links;
    std::vector<Named> m_named;
    std::vector<Thread> m_threads;
    std::vector<Field> m_fields;
    std::vector<std::pair<std::string, std::string>> m_info;
    std::string m_userPassword;
    std::string m_ownerPassword;
    bool m_encrypt = false;
    bool m_damaged = false;
};

// ---- Reading outputs back with independent tools ----

// Runs `qpdf --check`; true when it reports no error and no warning.
// `report` receives what it printed.
bool qpdfCheck(const std::string& path, std::string* report = nullptr);
// Runs `qpdf --check-linearization`.
bool qpdfCheckLinearization(const std::string& path, std::string* report = nullptr);
// pdftotext of the file (or of pages first..last, 1-based, when given),
// with runs of white space folded to single spaces and trimmed.
std::string pdfText(const std::string& path, int firstPage = 0, int lastPage = 0);
// pdftotext's lines of the file (or of pages first..last), trailing blanks
// trimmed, empty lines left out, and without the embedding marks
// (U+202A to U+202E) it puts around right-to-left lines.
std::vector<std::string> pdfTextLines(const std::string& path, int firstPage = 0, int lastPage = 0);
// The characters pdftotext reads in the file (or pages first..last), in its
// reading order, without white space and embedding marks: for tests that
// read back every character of text however it was broken into lines.
std::string pdfCharacters(const std::string& path, int firstPage = 0, int lastPage = 0);
// `text` without its white space (ASCII blanks, line breaks, tabs).
std::string withoutBlanks(std::string text);
// The composite (CID) fonts pdffonts lists for the file, one line each, and
// those of them that are not embedded subsets with a ToUnicode map; and the
// subset names ("ABCDEF+Name") the file gives to different font files.
struct CompositeFonts {
    std::vector<std::string> lines;
    std::vector<std::string> lacking;
    std::vector<std::string> sharedTags;
};
CompositeFonts pdfCompositeFonts(const std::string& path);
// The subset names of embedded fonts ("ABCDEF+Name") that the file gives to
// more than one different font file (readers take fonts of one name for
// one font), once each; empty when every subset has a tag of its own.
std::vector<std::string> subsetTagsSharedByDifferentFonts(const std::string& path);
// The embedded font programs the file holds (the streams its font
// descriptors name, each once however many name it); only those of fonts
// named `fontName` ("/Name") when it is given.
int embeddedFontPrograms(const std::string& path, const std::string& fontName = std::string());
// The page count pdfinfo reports; -1 when it fails.
int pdfInfoPages(const std::string& path);
// The size of the first page in points, width then height, as pdfinfo
// reports it; 0 x 0 when it fails.
std::pair<double, double> pdfInfoPageSize(const std::string& path);
// How many objects stored in the file, whether anything refers to them or
// not, are annotations of `subtype` (such as "Link"), as `qpdf --json`
// lists them; -1 when qpdf cannot read the file.
int storedAnnotations(const std::string& path, const std::string& subtype);

} // namespace testsupport
