/*
 * Builds, as a byte string, a one-page PDF whose form holds a field of each kind the merge fills,
 * with every object written by hand so each field's flags, states, options and scripts are fixed.
 * Widget supplies the entries every widget shares, States gives check boxes and radio buttons
 * their on and off appearances, and Stream wraps the two appearance streams. EveryKindFormBytes
 * lists the objects in order and hands them, with the header, to pdfFromObjects.
 */
#include "EveryKindForm.h"

#include "DamagedPdf.h"

#include <cstdio>
#include <vector>

namespace {

std::string Stream(const std::string& dict, const std::string& data)
{
    // The /Length counts only data; the newline added before endstream is not part of the stream's
    // content.
    return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

std::string Widget(const std::string& rect)
{
    // Every widget points back to the page, object 3, and has a black border colour in its /MK.
    return "/Type /Annot /Subtype /Widget /P 3 0 R /F 4 /Rect [" + rect + "] /MK << /BC [0 0 0] >>";
}

// Normal appearances: object 20 draws the ticked box, 21 the empty one.
std::string States(const std::vector<std::string>& on)
{
    // Each on-state name draws with object 20; /AS /Off makes every box start unticked, drawn with
    // object 21.
    std::string states;
    for (const std::string& name : on)
        states += "/" + name + " 20 0 R ";
    return "/AS /Off /AP << /N << " + states + "/Off 21 0 R >> >>";
}

} // namespace

std::string EveryKindFormBytes()
{
    // Object numbers follow the vector position from 1, so this order fixes the numbers the
    // references use, and the null at 18 only holds its place. The page's /Annots lists widgets,
    // not the parents 8 and 12, while /AcroForm /Fields lists those parents and not their kids.
    std::vector<std::string> objects = {
        // 1 catalog, 2 pages, 3 page
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 5 0 R 6 0 R 7 0 R 8 0 R 12 0 R 15 0 R 16 0 R 17 0 R]"
        " /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 19 0 R >> >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << >> /Annots [4 0 R 5 0 R 6 0 R 7 0 R 9 0 R "
        "10 0 R 11 0 R 13 0 R 14 0 R 15 0 R 16 0 R 17 0 R] >>",
        // 4 Name
        "<< /FT /Tx /T (Name) " + Widget("100 740 400 760") +
            " /DA (/Helv 12 Tf 0 g) /AA << /V << /S /JavaScript /JS (if \\(event.value.length > 30\\) "
            "app.alert\\(\"The name is too long.\"\\);) >> >> >>",
        // 5 Amount
        "<< /FT /Tx /T (Amount) " + Widget("100 710 200 730") +
            " /DA (/Helv 12 Tf 0 g) /AA << /K << /S /JavaScript /JS (AFNumber_Keystroke\\(2, 0, 0, 0, \"\", true\\);) >>"
            " /F << /S /JavaScript /JS (AFNumber_Format\\(2, 0, 0, 0, \"\", true\\);) >> >> >>",
        // 6 Agree, 7 Member
        "<< /FT /Btn /T (Agree) /V /Off " + Widget("100 680 116 696") + " " + States({"Yes"}) + " >>",
        "<< /FT /Btn /T (Member) /V /Off " + Widget("100 650 116 666") + " " + States({"Ja"}) + " >>",
        // 8 Size with its widgets 9, 10, 11
        "<< /FT /Btn /Ff 49152 /T (Size) /V /Off /Kids [9 0 R 10 0 R 11 0 R] >>",
        "<< " + Widget("100 620 116 636") + " /Parent 8 0 R " + States({"S"}) + " >>",
        "<< " + Widget("130 620 146 636") + " /Parent 8 0 R " + States({"M"}) + " >>",
        "<< " + Widget("160 620 176 636") + " /Parent 8 0 R " + States({"L"}) + " >>",
        // 12 Ship with its widgets 13, 14
        "<< /FT /Btn /Ff 49152 /T (Ship) /V /Off /Opt [(Post) (Courier)] /Kids [13 0 R 14 0 R] >>",
        "<< " + Widget("100 590 116 606") + " /Parent 12 0 R " + States({"0"}) + " >>",
        "<< " + Widget("130 590 146 606") + " /Parent 12 0 R " + States({"1"}) + " >>",
        // 15 Colour, 16 City, 17 Lang
        "<< /FT /Ch /Ff 131072 /T (Colour) /Opt [[(r) (Red)] [(g) (Green)] (Blue)] " + Widget("100 560 250 576") +
            " /DA (/Helv 10 Tf 0 g) >>",
        "<< /FT /Ch /Ff 393216 /T (City) /Opt [(Vienna) (Graz)] " + Widget("100 530 250 546") +
            " /DA (/Helv 10 Tf 0 g) >>",
        "<< /FT /Ch /T (Lang) /Opt [(en) (de)] " + Widget("100 480 250 520") + " /DA (/Helv 10 Tf 0 g) >>",
        // 18 unused, 19 font, 20 ticked, 21 empty
        "null",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        Stream("/Type /XObject /Subtype /Form /BBox [0 0 16 16]", "0 g 3 3 10 10 re f"),
        Stream("/Type /XObject /Subtype /Form /BBox [0 0 16 16]", ""),
    };
    // The objects follow the given header in the order listed.
    return testsupport::pdfFromObjects(objects, "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
}
