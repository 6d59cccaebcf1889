// Layered documents (optional content) made in code, and what a file's
// layers are when read back with qpdf and rendered with pdftoppm.
//
// Every page of a LayeredPdf shows its label ("Page1", ...) and a blue band
// in the layer "Text", which the default view shows, and a red block in
// the layer "DRAFT", which it hides unless asked to show it. Two squares
// show only while "Text" is hidden: an orange one under a membership
// dictionary whose visibility expression asks for "Text" not shown (within
// /And and /Or), a green one under one that asks for all of ["Text"] off.
// Viewers that read no list of layers (a damaged one) show both. Page 1
// may hold a text field "Name", so that the file also serves as a
// mail-merge form.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct LayeredPdf {
    int pages = 3;
    bool draftShown = false;
    bool nameField = true;
    // Two push buttons on page 1, each with its own appearance and its
    // widget in layers only it refers to: "Hid" a red square under a
    // membership dictionary that asks for all of "FieldOff", which the
    // default view hides, and "FieldOn" off, "Shown" a green square in
    // "FieldOn", which it shows.
    bool layeredFields = false;
    // Every part a list of layers may hold besides: a group nothing refers
    // to ("Unused"), one only an annotation of page 1 refers to ("Note", a
    // black square),
    // one only a form XObject's /OC refers to ("Stamp", green), one only a
    // membership dictionary refers to ("Extra"); a default view whose base
    // state is OFF (Text and Note listed ON), with /Order (a labelled
    // array), /RBGroups, /Locked, /AS and /Intent, and an alternative view
    // "Print" that hides Text.
    bool full = false;
    enum class Damage {
        None,
        // /OCProperties is a number.
        NotADictionary,
        // Its /OCGs is a dictionary.
        GroupsNotAnArray,
        // It has no /D, the default view every list must have.
        NoDefaultView,
        // Its /D is a number.
        DefaultViewNotADictionary,
    };
    Damage damage = Damage::None;
    // Entries that are no group, as viewers pass over them: a null (what a
    // reference to a deleted group reads as) and a number at the end of
    // /OCGs and of the default view's /ON, /OFF and /Order (the simple
    // document's lists).
    bool strayEntries = false;
    // The simple document's /Order, and the lists beside it that hold what
    // it holds.
    enum class Order {
        // "Text" and "DRAFT".
        Flat,
        // "DRAFT" and an array that holds "Text" and itself twice; the
        // default view's one radio-button set is that array too, and an
        // alternative view ("Walked") orders by it.
        ListsItselfTwice,
        // "DRAFT" and the top of `orderLevels` arrays, each holding "Text"
        // and the one below it twice (none holds itself); an alternative
        // view ("Walked") orders by the top one.
        SharedLevels,
    };
    Order order = Order::Flat;
    int orderLevels = 40;
    // Put after the names of "Text" and "DRAFT", so that the groups of two
    // documents differ in what they hold (a viewer may take groups alike
    // for one another).
    std::string nameSuffix;

    std::string bytes() const;
    void write(const std::string& path) const;
};

// The catalog's /OCProperties of the file, written out with each group
// given as its /Name ("Text") in place of its reference, dictionaries with
// their keys in order: "" when the file has none, "?" when qpdf cannot read
// the file.
std::string layersOf(const std::string& path);
// The names of the groups the file's default view shows and hides, in the
// order of its /OCGs, as "Text+ DRAFT-".
std::string defaultViewOf(const std::string& path);

// The names of the groups the file holds that its /OCProperties does not
// list (what refers to them refers to nothing a viewer knows), in the
// order of their object numbers, as "DRAFT Text".
std::string unlistedGroupsOf(const std::string& path);

// How many pixels of each page, rendered at 36 dpi, are red, green, blue or
// orange.
struct PageColours {
    int red = 0;
    int green = 0;
    int blue = 0;
    int orange = 0;
};
enum class Renderer { Poppler, MuPdf };
// Rendered by pdftoppm, or by mutool.
std::vector<PageColours> pageColours(const std::string& path, Renderer renderer = Renderer::Poppler);
// Which colours each page shows, pages apart by spaces: "rb b" for red and
// blue on page 1, only blue on page 2 ("-" for none), so that renderers
// that smooth edges alike or not compare.
std::string coloursShown(const std::vector<PageColours>& pages);

// A place on a page, in points from its lower left corner.
struct PagePoint {
    double x = 0;
    double y = 0;
};
// The colour each page shows at each of `points`, rendered at 36 dpi: per
// page the names ("red", "green", "blue", "orange", "white", or "other")
// apart by spaces.
std::vector<std::string> coloursAt(const std::string& path, const std::vector<PagePoint>& points,
                                   Renderer renderer = Renderer::Poppler);
// The centres of the squares and bands of a LayeredPdf page: the blue
// band, the orange and green squares shown only while "Text" is hidden.
std::vector<PagePoint> layeredMarks();

// The groups the pages of the file refer to (in their /Properties, their
// XObjects' /OC, their annotations' /OC, and through a membership
// dictionary), each as its /Name, sorted, and followed by "!" when the
// catalog's /OCGs does not list it: "DRAFT Text Lost!". "?" when qpdf cannot
// read the file.
std::string groupsPagesReferTo(const std::string& path);

} // namespace testsupport
