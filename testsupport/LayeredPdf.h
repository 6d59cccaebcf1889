// Layered documents (optional content) made in code, and what a file's
// layers are when read back with qpdf and rendered with pdftoppm.
//
// Every page of a LayeredPdf shows its label ("Page1", ...) and a blue band
// in the layer "Text", which the default view shows, and a red block in
// the layer "DRAFT", which it hides unless asked to show it. Page 1 may hold
// a text field "Name", so that the file also serves as a mail-merge form.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct LayeredPdf {
    int pages = 3;
    bool draftShown = false;
    bool nameField = true;
    // Two push buttons on page 1, each with its own appearance and its
    // widget in a layer only it refers to: "Hid" a red square in the
    // layer "FieldOff", which the default view hides, "Shown" a green
    // square in "FieldOn", which it shows.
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
        // One of its groups is a number.
        GroupNotADictionary,
    };
    Damage damage = Damage::None;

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

// How many pixels of each page, rendered at 36 dpi by pdftoppm (or by
// mutool), are red, green or blue.
struct PageColours {
    int red = 0;
    int green = 0;
    int blue = 0;
};
enum class Renderer { Poppler, Mupdf };
std::vector<PageColours> pageColours(const std::string& path, Renderer renderer = Renderer::Poppler);

// The groups the pages of the file refer to (in their /Properties, their
// XObjects' /OC, their annotations' /OC, and through a membership
// dictionary), each as its /Name, sorted, and followed by "!" when the
// catalog's /OCGs does not list it: "DRAFT Text Lost!". "?" when qpdf cannot
// read the file.
std::string groupsPagesReferTo(const std::string& path);

} // namespace testsupport
