/*
 * Builds test PDFs whose content is split into optional groups (layers), and reads such files
 * back. LayeredPdf::bytes makes the groups, page content marked with them, and optional fields and
 * annotations. It then fills a template of the /OCProperties dictionary from the object's options,
 * including damaged forms and orders that repeat themselves. The inspection functions reopen a
 * file with qpdf and answer short text: group names, + and - for the default view, ! for unlisted
 * references. They answer "?" when qpdf throws. The colour functions render pages with pdftoppm or
 * mutool at 36 dpi and sort each pixel into a few colour names.
 */
#include "LayeredPdf.h"

#include <QImage>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string_view>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "TestPaths.h"
#include "TextPdf.h"

namespace testsupport {
namespace {

using Handle = QPDFObjectHandle;

// The default view's lists of the simple document and the full one;
// {T} {D} {U} {N} {S} {E} stand for the groups, {shown} {hidden} for what
// the default view's ON and OFF add for DRAFT, {F} {Fon} {Foff} for the
// fields' groups (all, the shown, the hidden) when there are any.
const char* SimpleProperties = "<< /OCGs [ {T} {D} {F} {stray} ] /D << /Name (Default) /Order [ {order} ] {radio}"
                               "/ON [ {T} {shown} {Fon} {stray} ] /OFF [ {hidden} {Foff} {stray} ] >> {configs}>>";
// Base state OFF hides every group not in /ON. DRAFT and Unused form a radio group and are locked,
// and print usage names both. The Print configuration turns Text off.
const char* FullProperties =
    "<< /OCGs [ {T} {D} {U} {N} {S} {E} {F} ] /D << /Name (Layers) /Intent /View /BaseState /OFF "
    "/ON [ {T} {N} {U} {shown} {Fon} ] /OFF [ {hidden} {Foff} ] /Order [ [ (Marks) {T} {D} ] {U} {N} {F} ] "
    "/RBGroups [ [ {D} {U} ] ] "
    "/Locked [ {D} {U} ] /AS [ << /Event /Print /Category [ /Print ] /OCGs [ {D} {U} ] >> ] >> "
    "/Configs [ << /Name (Print) /BaseState /ON /OFF [ {T} ] >> ] >>";

std::string replaced(std::string text, const std::string& mark, const std::string& with)
{
    // The search resumes after the inserted text, so a replacement that contains the mark is not
    // expanded again. "{T} {T}" with mark "{T}" and replacement "5 0 R" gives "5 0 R 5 0 R".
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + with.size()))
        text.replace(at, mark.size(), with);
    return text;
}

std::string describe(QPDFObjectHandle item, int depth)
{
    // The depth cap ends, with "...", walks of arrays that hold themselves, such as an order that
    // lists itself.
    if (depth > 24)
        return "...";
    // A group prints as its name alone, or "?" without a string name, so output reads "/OCGs [
    // Text DRAFT ]" rather than as nested dictionaries.
    if (item.isDictionary() && item.getKey("/Type").isName() && item.getKey("/Type").getName() == "/OCG")
        return item.getKey("/Name").isString() ? item.getKey("/Name").getUTF8Value() : "?";
    if (item.isDictionary()) {
        std::string out = "<<";
        // getKeys gives a sorted set, so dictionaries print in key order.
        for (const std::string& key : item.getKeys())
            out += " " + key + " " + describe(item.getKey(key), depth + 1);
        return out + " >>";
    }
    if (item.isArray()) {
        std::string out = "[";
        for (auto& value : item.aitems())
            out += " " + describe(value, depth + 1);
        return out + " ]";
    }
    if (item.isString())
        return "(" + item.getUTF8Value() + ")";
    if (item.isName())
        return item.getName();
    // Numbers, booleans, null and streams fall through to unparseResolved.
    return item.unparseResolved();
}

} // namespace

std::string LayeredPdf::bytes() const
{
    QPDF pdf;
    pdf.emptyPDF();
    const auto make = [&](const std::string& text) {
        // Parsing against pdf lets the text name objects made earlier by their "n 0 R" references,
        // which ref produces.
        return pdf.makeIndirectObject(Handle::parse(&pdf, text, "layered fixture"));
    };
    const auto ref = [](Handle object) { return object.unparse(); };
    Handle text = make("<< /Type /OCG /Name (Text" + nameSuffix + ") >>");
    Handle draft = make("<< /Type /OCG /Name (DRAFT" + nameSuffix + ") >>");
    Handle unused = make("<< /Type /OCG /Name (Unused) >>");
    Handle note = make("<< /Type /OCG /Name (Note) >>");
    Handle stamp = make("<< /Type /OCG /Name (Stamp) >>");
    Handle extra = make("<< /Type /OCG /Name (Extra) >>");
    // /AnyOn over Extra alone, so this membership is on exactly while Extra is.
    Handle membership = make("<< /Type /OCMD /OCGs [ " + ref(extra) + " ] /P /AnyOn >>");
    // Shown only while "Text" is hidden.
    Handle notText =
        make("<< /Type /OCMD /VE [ /And [ /Not " + ref(text) + " ] [ /Or " + ref(text) + " " + ref(draft) + " ] ] >>");
    Handle font = make("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    // The stamp form's green rectangle, 420 to 540 across and 720 to 770 up, belongs to the Stamp
    // group through /OC. It is drawn only in the full document.
    Handle form = Handle::newStream(&pdf, "0 1 0 rg 420 720 120 50 re f\n");
    form.getDict().replaceKey("/Type", Handle::newName("/XObject"));
    form.getDict().replaceKey("/Subtype", Handle::newName("/Form"));
    form.getDict().replaceKey("/BBox", Handle::parse("[ 0 0 612 792 ]"));
    form.getDict().replaceKey("/OC", stamp);

    std::vector<Handle> pages;
    for (int number = 1; number <= this->pages; ++number) {
        // Each page marks four shapes. A blue bar with "PageN" sits under Text and a red square
        // under DRAFT. An orange square sits under /NT, whose expression is true only with Text
        // off and DRAFT on. A green square sits under an inline membership that is on only while
        // Text is off.
        std::string content = "/OC /T BDC 0 0 1 rg 72 740 300 30 re f BT 0 g /F1 18 Tf 80 700 Td (Page"
                              + std::to_string(number) + ") Tj ET EMC\n/OC /D BDC 1 0 0 rg 150 250 300 300 re f EMC\n"
                              + "/OC /NT BDC 1 0.5 0 rg 470 420 60 60 re f EMC\n"
                              + "/OC /AO BDC 0 1 0 rg 470 320 60 60 re f EMC\n";
        // The /Properties dictionary is left open here, so the full document can add /M before the
        // closing brackets of it and of the resources.
        std::string resources = "<< /Font << /F1 " + ref(font) + " >> /Properties << /T " + ref(text) + " /D "
                                + ref(draft) + " /NT " + ref(notText) + " /AO << /Type /OCMD /OCGs [ " + ref(text)
                                + " ] /P /AllOff >>";
        if (full) {
            content += "/OC /M BDC 0 0 0 rg 0 0 1 1 re f EMC\nq /S Do Q\n";
            resources += " /M " + ref(membership) + " >> /XObject << /S " + ref(form) + " >> >>";
        } else {
            resources += " >> >>";
        }
        Handle page = make("<< /Type /Page /MediaBox [ 0 0 612 792 ] /Resources " + resources + " >>");
        page.replaceKey("/Contents", Handle::newStream(&pdf, content));
        pdf.addPage(page, false);
        // The page is taken back as the page tree now holds it, and the annotations' /P entries
        // refer to that handle.
        pages.push_back(pdf.getAllPages().back());
    }
    Handle annots = Handle::newArray();
    // The full document adds a square annotation in the Note group on page 1.
    if (full)
        annots.appendItem(make("<< /Type /Annot /Subtype /Square /Rect [ 400 100 500 150 ] /C [ 0 0 0 ] /OC "
                               + ref(note) + " /P " + ref(pages.front()) + " >>"));
    // fields gathers the reference of every widget that goes into /AcroForm /Fields.
    std::string fields;
    if (nameField) {
        Handle field = make("<< /Type /Annot /Subtype /Widget /FT /Tx /T (Name) /Rect [ 72 600 372 624 ] "
                                  "/DA (/Helv 12 Tf 0 g) /F 4 /P "
                                  + ref(pages.front()) + " >>");
        annots.appendItem(field);
        fields += " " + ref(field);
    }
    Handle fieldOff = Handle::newNull();
    Handle fieldOn = Handle::newNull();
    if (layeredFields) {
        fieldOff = make("<< /Type /OCG /Name (FieldOff) >>");
        fieldOn = make("<< /Type /OCG /Name (FieldOn) >>");
        // A push button: its appearance is its own, never drawn again from
        // a value; its background is the same colour, for a viewer that
        // draws the appearances of a form that asks for them afresh.
        const auto button = [&](const char* name, const char* colour, int left, Handle group) {
            Handle square = Handle::newStream(&pdf, std::string(colour) + " rg 0 0 60 60 re f\n");
            square.getDict().replaceKey("/Type", Handle::newName("/XObject"));
            square.getDict().replaceKey("/Subtype", Handle::newName("/Form"));
            square.getDict().replaceKey("/BBox", Handle::parse("[ 0 0 60 60 ]"));
            // Each button is 60 points square, from left to left plus 60 across and 40 to 100 up.
            // Its normal appearance is the colour square, and its /OC is the given group or
            // membership.
            Handle widget = make("<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (" + std::string(name)
                                 + ") /Rect [ " + std::to_string(left) + " 40 " + std::to_string(left + 60)
                                 + " 100 ] /F 4 /MK << /BG [ " + colour + " ] >> /OC " + ref(group) + " /P "
                                 + ref(pages.front()) + " >>");
            widget.replaceKey("/AP", Handle::newDictionary({{"/N", square}}));
            annots.appendItem(widget);
            fields += " " + ref(widget);
        };
        // Shown only while both groups are hidden.
        button("Hid", "1 0 0", 72,
               make("<< /Type /OCMD /OCGs [ " + ref(fieldOff) + " " + ref(fieldOn) + " ] /P /AllOff >>"));
        // The green button sits at 200 in FieldOn alone. The red one at 72 sits in a membership
        // that is on only while FieldOff and FieldOn are both off.
        button("Shown", "0 1 0", 200, fieldOn);
    }
    if (!fields.empty()) {
        // The form gets its own Helvetica under /Helv for its /DA strings; /NeedAppearances asks
        // viewers to draw the fields' appearances.
        Handle helv = make("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
        pdf.getRoot().replaceKey("/AcroForm",
                                 Handle::parse(&pdf, "<< /Fields [" + fields + " ] /DR << /Font << /Helv " + ref(helv)
                                                         + " >> >> /DA (/Helv 12 Tf 0 g) /NeedAppearances true >>"));
    }
    // Page 1 gets /Annots only when something was added.
    if (annots.getArrayNItems() > 0)
        pages.front().replaceKey("/Annots", annots);

    std::string properties;
    // The damaged variants keep {T}, {D} and {F} marks, which are filled below just like the
    // template's.
    switch (damage) {
    case Damage::NotADictionary:
        properties = "7";
        break;
    case Damage::GroupsNotAnArray:
        properties = "<< /OCGs << /T {T} >> /D << /OFF [ {D} ] >> >>";
        break;
    case Damage::NoDefaultView:
        properties = "<< /OCGs [ {T} {D} {F} ] >>";
        break;
    case Damage::DefaultViewNotADictionary:
        properties = "<< /OCGs [ {T} {D} {F} ] /D 5 >>";
        break;
    case Damage::None:
        properties = full ? FullProperties : SimpleProperties;
        break;
    }
    // The arrays of the order: the top one listed by the order.
    Handle top;
    // ListsItselfTwice makes an indirect array of Text plus two references to itself, also set as
    // /RBGroups. A walk that follows nested arrays without remembering them never ends.
    if (order == Order::ListsItselfTwice) {
        top = make("[ " + ref(text) + " ]");
        top.appendItem(top);
        top.appendItem(top);
    } else if (order == Order::SharedLevels) {
        // SharedLevels nests each level's array twice in the next. orderLevels 3 gives [ Text [
        // Text [Text] [Text] ] the same again ], four copies of the innermost array, so a walk
        // that expands every reference visits 2^(orderLevels-1) of them.
        top = make("[ " + ref(text) + " ]");
        for (int level = 1; level < orderLevels; ++level)
            top = make("[ " + ref(text) + " " + ref(top) + " " + ref(top) + " ]");
    }
    // Only the simple template holds {order}, {radio} and {configs}. They are filled first because
    // their text holds {D}, {T}, {F} and {stray}, which the later passes turn into references.
    properties = replaced(properties, "{order}", top.isInitialized() ? "{D} " + ref(top) : "{T} {D} {F} {stray}");
    properties =
        replaced(properties, "{radio}", order == Order::ListsItselfTwice ? "/RBGroups [ " + ref(top) + " ] " : "");
    const std::string configs =
        top.isInitialized() ? "/Configs [ << /Name (Walked) /OFF [ {D} ] /Order " + ref(top) + " >> ] " : "";
    properties = replaced(properties, "{configs}", configs);
    // A stray entry is a null and a number placed among the groups in /OCGs, /ON, /OFF and the
    // fallback order.
    properties = replaced(properties, "{stray}", strayEntries ? "null 5" : "");
    for (const auto& [mark, group] : {std::pair<const char*, Handle*>{"{T}", &text}, {"{D}", &draft},
                                      {"{U}", &unused}, {"{N}", &note}, {"{S}", &stamp}, {"{E}", &extra}})
        properties = replaced(properties, mark, ref(*group));
    properties = replaced(properties, "{F}", layeredFields ? ref(fieldOff) + " " + ref(fieldOn) : "");
    properties = replaced(properties, "{Fon}", layeredFields ? ref(fieldOn) : "");
    properties = replaced(properties, "{Foff}", layeredFields ? ref(fieldOff) : "");
    // DRAFT goes into exactly one of /ON and /OFF of the default view.
    properties = replaced(properties, "{shown}", draftShown ? ref(draft) : "");
    properties = replaced(properties, "{hidden}", draftShown ? "" : ref(draft));
    pdf.getRoot().replaceKey("/OCProperties", Handle::parse(&pdf, properties, "layered fixture"));

    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.write();
    std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

void LayeredPdf::write(const std::string& path) const { writeBytes(path, bytes()); }

std::string layersOf(const std::string& path)
{
    try {
        QPDF pdf;
        pdf.processFile(path.c_str());
        Handle properties = pdf.getRoot().getKey("/OCProperties");
        // No /OCProperties gives an empty string.
        return properties.isNull() ? std::string() : describe(properties, 0);
    } catch (const std::exception&) {
        return "?";
    }
}

std::string defaultViewOf(const std::string& path)
{
    try {
        QPDF pdf;
        pdf.processFile(path.c_str());
        Handle properties = pdf.getRoot().getKey("/OCProperties");
        Handle view = properties.getKey("/D");
        // A group listed in /OFF is hidden even when it is also in /ON. A group in neither list
        // takes the base state, and is shown unless that state is /OFF. Only indirect entries
        // count, matched by object number. The full document with DRAFT hidden and no layered
        // fields gives "Text+ DRAFT- Unused+ Note+ Stamp- Extra-".
        const bool baseOff = view.getKey("/BaseState").isName() && view.getKey("/BaseState").getName() == "/OFF";
        const auto listed = [&](const char* key, Handle group) {
            Handle list = view.getKey(key);
            if (list.isArray())
                for (auto& item : list.aitems())
                    if (item.isIndirect() && item.getObjGen() == group.getObjGen())
                        return true;
            return false;
        };
        std::string out;
        for (auto& group : properties.getKey("/OCGs").aitems()) {
            const bool shown = listed("/OFF", group) ? false : listed("/ON", group) ? true : !baseOff;
            out += (out.empty() ? "" : " ") + group.getKey("/Name").getUTF8Value() + (shown ? "+" : "-");
        }
        return out;
    } catch (const std::exception&) {
        return "?";
    }
}

std::string unlistedGroupsOf(const std::string& path)
{
    try {
        QPDF pdf;
        pdf.processFile(path.c_str());
        std::set<QPDFObjGen> listed;
        Handle properties = pdf.getRoot().getKey("/OCProperties");
        Handle groups = properties.isDictionary() ? properties.getKey("/OCGs") : Handle::newNull();
        if (groups.isArray())
            for (auto& group : groups.aitems())
                if (group.isIndirect())
                    listed.insert(group.getObjGen());
        std::string out;
        // Every /OCG dictionary among the file's objects that /OCGs does not name is described by
        // its name, in the order getAllObjects gives.
        for (Handle& object : pdf.getAllObjects())
            if (object.isDictionary() && object.getKey("/Type").isName() && object.getKey("/Type").getName() == "/OCG"
                && !listed.count(object.getObjGen()))
                out += (out.empty() ? "" : " ") + describe(object, 0);
        return out;
    } catch (const std::exception&) {
        return "?";
    }
}

namespace {

// Each page of the file rendered at 36 dpi, in order; none when the
// renderer fails.
std::vector<QImage> renderedPages(const std::string& path, Renderer renderer)
{
    // pdftoppm names its pages from the prefix "page", and mutool uses the %04d pattern. Either
    // way the scratch folder holds only the page images, read back as entryNames lists them. A
    // non-zero exit gives no pages.
    ScratchFolder folder;
    std::string output;
    const std::string command =
        renderer == Renderer::Poppler
            ? "pdftoppm -q -r 36 -png " + shellQuoted(path) + " " + shellQuoted(folder.file("page"))
            : "mutool draw -q -r 36 -o " + shellQuoted(folder.file("page-%04d.png")) + " " + shellQuoted(path);
    if (runCommand(command, output) != 0)
        return {};
    std::vector<QImage> pages;
    for (const std::string& name : folder.entryNames())
        pages.emplace_back(QString::fromStdString(folder.file(name)));
    return pages;
}

std::string_view colourName(QRgb pixel)
{
    const int red = qRed(pixel), green = qGreen(pixel), blue = qBlue(pixel);
    // White needs all three channels over 200. Each pure colour needs its channel over 180 and the
    // other two under 90. The orange fill 1 0.5 0 renders near (255, 128, 0), inside orange's band
    // of green from 100 to 160. Anti-aliased edges and greys fall to "other".
    if (red > 200 && green > 200 && blue > 200)
        return "white";
    if (red > 180 && green < 90 && blue < 90)
        return "red";
    if (green > 180 && red < 90 && blue < 90)
        return "green";
    if (blue > 180 && red < 90 && green < 90)
        return "blue";
    if (red > 180 && green > 100 && green < 160 && blue < 90)
        return "orange";
    return "other";
}

} // namespace

std::vector<std::string> coloursAt(const std::string& path, const std::vector<PagePoint>& points, Renderer renderer)
{
    // 36 dpi over 72 points to the inch is half a pixel per point.
    constexpr double PixelsPerPoint = 36.0 / 72.0;
    std::vector<std::string> pages;
    for (const QImage& image : renderedPages(path, renderer)) {
        std::string names;
        for (const PagePoint& point : points) {
            const int x = static_cast<int>(point.x * PixelsPerPoint);
            // Image rows run downward while PDF y runs upward. On a 792-point page (396 rows),
            // (500, 450) lands on pixel (250, 170). Points off the image read as mid grey, which
            // names as "other".
            const int y = image.height() - 1 - static_cast<int>(point.y * PixelsPerPoint);
            const QRgb pixel = image.valid(x, y) ? image.pixel(x, y) : qRgb(128, 128, 128);
            names += (names.empty() ? "" : " ") + std::string(colourName(pixel));
        }
        pages.push_back(names);
    }
    return pages;
}

// The three points fall inside the blue Text bar (72 to 372, 740 to 770), the orange /NT square
// (470 to 530, 420 to 480) and the green square (470 to 530, 320 to 380).
std::vector<PagePoint> layeredMarks() { return {{222, 755}, {500, 450}, {500, 350}}; }

std::vector<PageColours> pageColours(const std::string& path, Renderer renderer)
{
    std::vector<PageColours> pages;
    for (const QImage& image : renderedPages(path, renderer)) {
        PageColours colours;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const std::string_view name = colourName(image.pixel(x, y));
                // Only the four named colours are counted; white and "other" pixels are not.
                colours.red += name == "red";
                colours.green += name == "green";
                colours.blue += name == "blue";
                colours.orange += name == "orange";
            }
        }
        pages.push_back(colours);
    }
    return pages;
}

std::string groupsPagesReferTo(const std::string& path)
{
    try {
        QPDF pdf;
        pdf.processFile(path.c_str());
        std::set<QPDFObjGen> listed;
        Handle groups = pdf.getRoot().getKey("/OCProperties").getKey("/OCGs");
        if (groups.isArray())
            for (auto& group : groups.aitems())
                if (group.isIndirect())
                    listed.insert(group.getObjGen());
        std::map<std::string, bool> referred;
        const auto refer = [&](Handle content) {
            if (!content.isDictionary())
                return;
            Handle members = content.getKey("/OCGs");
            // For a membership, its /OCGs (one group or an array) are the groups; anything else is
            // taken as a group itself. A membership with only /VE, like /NT, yields nothing, since
            // null is not a dictionary.
            std::vector<Handle> each = members.isArray() ? members.getArrayAsVector() : std::vector<Handle>{members};
            if (!(content.getKey("/Type").isName() && content.getKey("/Type").getName() == "/OCMD"))
                each = {content};
            for (Handle& group : each) {
                if (!group.isDictionary())
                    continue;
                const std::string name = group.getKey("/Name").isString() ? group.getKey("/Name").getUTF8Value() : "?";
                // A name counts as listed if any reference to it is listed.
                referred[name] = referred[name] || (group.isIndirect() && listed.count(group.getObjGen()));
            }
        };
        std::set<QPDFObjGen> seen;
        std::function<void(Handle, int)> walkResources = [&](Handle resources, int depth) {
            if (!resources.isDictionary() || depth > 8)
                return;
            Handle properties = resources.getKey("/Properties");
            if (properties.isDictionary())
                for (auto& [name, content] : properties.getDictAsMap())
                    refer(content);
            Handle xobjects = resources.getKey("/XObject");
            if (xobjects.isDictionary())
                for (auto& [name, xobject] : xobjects.getDictAsMap()) {
                    // seen is shared by all pages, so a form used on several pages, or inside
                    // itself, is walked once. The depth stops the walk after 8 levels of nested
                    // resources.
                    if (!xobject.isStream() || !seen.insert(xobject.getObjGen()).second)
                        continue;
                    refer(xobject.getDict().getKey("/OC"));
                    walkResources(xobject.getDict().getKey("/Resources"), depth + 1);
                }
        };
        for (QPDFObjectHandle page : pdf.getAllPages()) {
            // getAttribute also finds /Resources inherited from the page tree; false leaves a
            // shared dictionary uncopied.
            walkResources(QPDFPageObjectHelper(page).getAttribute("/Resources", false), 0);
            Handle annots = page.getKey("/Annots");
            if (annots.isArray())
                for (auto& annot : annots.aitems())
                    if (annot.isDictionary())
                        refer(annot.getKey("/OC"));
        }
        std::string out;
        // std::map gives the names sorted, and an unlisted name carries "!". The undamaged full
        // document without a name suffix or layered fields answers "DRAFT Extra Note Stamp Text".
        for (const auto& [name, isListed] : referred)
            out += (out.empty() ? "" : " ") + name + (isListed ? "" : "!");
        return out;
    } catch (const std::exception&) {
        return "?";
    }
}

std::string coloursShown(const std::vector<PageColours>& pages)
{
    std::string out;
    for (const PageColours& page : pages) {
        // Orange is left out. Each page answers letters for the red, green and blue it shows, or
        // "-" for none: pages {red 10, blue 5} and one with nothing give "rb -".
        const std::string shown =
            std::string(page.red > 0 ? "r" : "") + (page.green > 0 ? "g" : "") + (page.blue > 0 ? "b" : "");
        out += (out.empty() ? "" : " ") + (shown.empty() ? std::string("-") : shown);
    }
    return out;
}

} // namespace testsupport
