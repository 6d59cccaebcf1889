// Form fields: order and full names, lookup after renames, values, flags,
// widget colours, appearances and flattening read back with pdftotext.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include <gtest/gtest.h>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include "PageInk.h"
#include "PdfFixtures.h"
#include "PdfWordBoxes.h"
#include "ScriptSamples.h"
#include "TestPaths.h"
#include "host/files.h"
#include "host/fonts.h"
#include "host/forms.h"
#include "host/text.h"
#include "host/text_breaks.h"
#include "../pd/pd_test_helpers.h"

using namespace host;
using pdtest::codeOf;

namespace {

PDDoc formFixture()
{
    return openDocumentFromMemory(testsupport::PdfBuilder()
                                      .pages(2)
                                      .textField("person.name", 0, "Ann")
                                      .textField("person.city", 0)
                                      .textField("total", 1, "12")
                                      .textField("person.name", 1)
                                      .bytes(),
                                  "form.pdf");
}

std::vector<std::string> names(const std::vector<PDField>& fields)
{
    std::vector<std::string> result;
    for (const auto& field : fields)
        result.push_back(fieldFullName(field));
    return result;
}

std::string appearanceOf(const PDAnnot& widget)
{
    CosObj normal = cosDictGet(cosDictGet(widget.cosObj(), "AP"), "N");
    return cosType(normal) == CosType::Stream ? cosStreamData(normal, CosStreamMode::Decoded) : std::string();
}

TEST(Forms, TerminalFieldsInAStableOrderWithFullNames)
{
    PDDoc doc = formFixture();
    const std::vector<PDField> fields = formFields(doc);
    EXPECT_EQ(names(fields), (std::vector<std::string>{"person.name", "person.city", "total"}));
    EXPECT_EQ(names(formFields(doc)), names(fields)) << "the same order every time";
    EXPECT_EQ(names(formFields(doc, true)), (std::vector<std::string>{"person", "person.name", "person.city", "total"}));
    EXPECT_EQ(fieldWidgets(fields[0]).size(), 2u) << "one field, two widgets";
    EXPECT_EQ(fieldWidgets(fields[2]).size(), 1u) << "a field that is its own widget";
    EXPECT_STREQ(atomToString(fieldType(fields[0])), "Tx");
    EXPECT_TRUE(fieldIsTerminal(fields[0]));
    EXPECT_FALSE(fieldIsTerminal(fieldByName(doc, "person")));
}

TEST(Forms, LookupByNameFollowsRenamesMadeThroughCos)
{
    PDDoc doc = formFixture();
    PDField city = fieldByName(doc, "person.city");
    ASSERT_FALSE(city.isNull());
    EXPECT_TRUE(fieldByName(doc, "person.town").isNull());
    cosDictPut(city.cosObj(), "T", cosNewString(cosDocOf(doc), false, utf8ToPdfText("Straße")));
    EXPECT_TRUE(fieldByName(doc, "person.city").isNull());
    EXPECT_EQ(fieldByName(doc, "person.Straße"), city);
    // Renaming a parent renames every field below it.
    PDField person = fieldByName(doc, "person");
    cosDictPut(person.cosObj(), "T", cosNewString(cosDocOf(doc), false, "client"));
    EXPECT_EQ(fieldByName(doc, "client.Straße"), city);
    EXPECT_EQ(fieldFullName(city), "client.Straße");
}

TEST(Forms, ValuesAreWrittenAsPdfTextAndFlagsKeepTheOtherBits)
{
    PDDoc doc = formFixture();
    PDField name = fieldByName(doc, "person.name");
    EXPECT_EQ(fieldValueText(name), "Ann");
    clearDocumentFlags(doc, docflags::NeedsSave);
    setFieldValueText(name, "Zoë Ærø");
    EXPECT_TRUE(documentFlags(doc) & docflags::NeedsSave);
    EXPECT_EQ(cosStringValue(fieldValue(name)), utf8ToPdfText("Zoë Ærø"));
    EXPECT_EQ(fieldValueText(name), "Zoë Ærø");
    setFieldValueText(name, "日本");
    EXPECT_EQ(cosStringValue(fieldValue(name)).substr(0, 2), "\xFE\xFF") << "UTF-16BE with its mark";
    EXPECT_EQ(fieldValueText(name), "日本");

    setFieldFlags(name, fieldflags::Multiline, fieldflags::Multiline);
    setFieldFlags(name, fieldflags::ReadOnly, fieldflags::ReadOnly);
    EXPECT_EQ(fieldFlags(name), fieldflags::ReadOnly | fieldflags::Multiline);
    setFieldFlags(name, fieldflags::ReadOnly, 0);
    EXPECT_EQ(fieldFlags(name), fieldflags::Multiline);
    EXPECT_EQ(codeOf([&] { setFieldValueText(fieldByName(doc, "person"), "x"); }), errors::BadParameter);
}

TEST(Forms, AppearancesShowTheValueAndTheWidgetColours)
{
    PDDoc doc = formFixture();
    PDField total = fieldByName(doc, "total");
    setFieldValueText(total, "99 (net)");
    PDAnnot widget = fieldWidgets(total)[0];
    std::string drawn = appearanceOf(widget);
    EXPECT_NE(drawn.find("(99 \\(net\\)) Tj"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("/Helv"), std::string::npos);

    PDColorValue background;
    EXPECT_FALSE(widgetBackgroundColor(widget, background));
    const PDColorValue yellow{PDColorSpace::RGB, {FixedOne, FixedOne, 0, 0}};
    setWidgetColors(widget, nullptr, &yellow);
    ASSERT_TRUE(widgetBackgroundColor(widget, background));
    EXPECT_EQ(background, yellow);
    EXPECT_FALSE(cosDictKnown(cosDictGet(widget.cosObj(), "MK"), "BC"));
    drawn = appearanceOf(widget);
    EXPECT_EQ(drawn.rfind("1 1 0 rg", 0), 0u) << "the background is painted first: " << drawn;
    EXPECT_NE(drawn.find("(99 \\(net\\)) Tj"), std::string::npos);
}

// Where the first line of text starts, from the first Td after Tf.
double firstTextX(const std::string& drawn)
{
    const size_t font = drawn.find(" Tf ");
    const size_t line = drawn.find('\n', font);
    return std::atof(drawn.c_str() + line + 1);
}

// The font size the appearance sets.
double fontSize(const std::string& drawn)
{
    const size_t font = drawn.find(" Tf ");
    const size_t start = drawn.rfind(' ', font - 1);
    return std::atof(drawn.c_str() + start + 1);
}

TEST(Forms, AppearancesAlignTheTextAndFitAutoSizedText)
{
    PDDoc doc = formFixture();
    PDField total = fieldByName(doc, "total");
    PDAnnot widget = fieldWidgets(total)[0];
    setFieldValueText(total, "42");
    const double left = firstTextX(appearanceOf(widget));
    EXPECT_DOUBLE_EQ(left, 2);
    const double autoSize = fontSize(appearanceOf(widget));
    cosDictPut(total.cosObj(), "Q", cosNewInteger(cosDocOf(doc), false, 1));
    regenerateAppearance(total);
    const double centred = firstTextX(appearanceOf(widget));
    cosDictPut(total.cosObj(), "Q", cosNewInteger(cosDocOf(doc), false, 2));
    regenerateAppearance(total);
    const double right = firstTextX(appearanceOf(widget));
    EXPECT_LT(left, centred);
    EXPECT_LT(centred, right);
    const ASFixedRect rect = annotRect(widget);
    EXPECT_LT(right, fixedToDouble(rect.right - rect.left)) << "the text still starts inside the widget";

    setFieldValueText(total, std::string(200, 'W'));
    EXPECT_LT(fontSize(appearanceOf(widget)), autoSize) << "a long value is set smaller";
}

TEST(Forms, ButtonsTakeTheirValueAsAState)
{
    PDDoc doc = createDocument();
    PDPage page = createPage(doc, AfterLastPage, pdtest::rect(0, 0, 200, 200));
    QPDF& qpdf = cosDocOf(doc).qpdf();
    QPDFObjectHandle on = QPDFObjectHandle::newStream(&qpdf, "0 g 0 0 10 10 re f");
    QPDFObjectHandle off = QPDFObjectHandle::newStream(&qpdf, "");
    QPDFObjectHandle states = QPDFObjectHandle::newDictionary();
    states.replaceKey("/Yes", on);
    states.replaceKey("/Off", off);
    QPDFObjectHandle appearance = QPDFObjectHandle::newDictionary();
    appearance.replaceKey("/N", states);
    QPDFObjectHandle box = qpdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Annot /Subtype /Widget /FT /Btn /T (agree) /Rect [ 10 10 20 20 ] /AS /Off >>"));
    box.replaceKey("/AP", appearance);
    box.replaceKey("/P", page.dict().handle());
    QPDFObjectHandle annots = QPDFObjectHandle::newArray();
    annots.appendItem(box);
    QPDFObjectHandle pageDict = page.dict().handle();
    pageDict.replaceKey("/Annots", annots);
    QPDFObjectHandle fields = QPDFObjectHandle::newArray();
    fields.appendItem(box);
    QPDFObjectHandle form = QPDFObjectHandle::newDictionary();
    form.replaceKey("/Fields", fields);
    qpdf.getRoot().replaceKey("/AcroForm", form);

    PDField agree = fieldByName(doc, "agree");
    setFieldValueText(agree, "Yes");
    EXPECT_EQ(fieldValueText(agree), "Yes");
    EXPECT_STREQ(atomToString(cosNameValue(cosDictGet(agree.cosObj(), "AS"))), "Yes");
    setFieldValueText(agree, "Maybe");
    EXPECT_STREQ(atomToString(cosNameValue(cosDictGet(agree.cosObj(), "AS"))), "Off") << "no such state";
}

TEST(Forms, ACheckBoxWithoutAppearancesGetsItsStatesDrawn)
{
    PDDoc doc = createDocument();
    PDPage page = createPage(doc, AfterLastPage, pdtest::rect(0, 0, 200, 200));
    QPDF& qpdf = cosDocOf(doc).qpdf();
    QPDFObjectHandle box = qpdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Annot /Subtype /Widget /FT /Btn /T (agree) /Rect [ 10 10 30 30 ] /MK << /BC [ 0 0 1 ] >> >>"));
    QPDFObjectHandle push = qpdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (go) /Rect [ 40 10 60 30 ] >>"));
    QPDFObjectHandle annots = QPDFObjectHandle::newArray();
    annots.appendItem(box);
    annots.appendItem(push);
    QPDFObjectHandle pageDict = page.dict().handle();
    pageDict.replaceKey("/Annots", annots);
    QPDFObjectHandle form = QPDFObjectHandle::newDictionary();
    form.replaceKey("/Fields", annots);
    qpdf.getRoot().replaceKey("/AcroForm", form);

    setFieldValueText(fieldByName(doc, "agree"), "Yes");
    QPDFObjectHandle normal = box.getKey("/AP").getKey("/N");
    ASSERT_TRUE(normal.isDictionary());
    EXPECT_TRUE(normal.getKey("/Off").isStream());
    const auto data = normal.getKey("/Yes").getStreamData(qpdf_dl_generalized);
    const std::string on(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
    EXPECT_NE(on.find("/ZaDb"), std::string::npos) << on;
    EXPECT_NE(on.find("(4) Tj"), std::string::npos) << "a check mark: " << on;
    EXPECT_NE(on.find("0 0 1 RG"), std::string::npos) << "the border colour: " << on;
    EXPECT_EQ(box.getKey("/AS").getName(), "/Yes");

    setFieldValueText(fieldByName(doc, "go"), "Yes");
    EXPECT_FALSE(push.getKey("/AP").isDictionary()) << "push buttons have no states";
}

TEST(Forms, AFilledValueShowsInTheTextOfTheFlattenedPage)
{
    PDDoc doc = formFixture();
    setFieldValueText(fieldByName(doc, "person.city"), "Grüße aus Wien");
    setFieldValueText(fieldByName(doc, "total"), "Summe 1234");
    flattenPages(doc, 0, pageCount(doc) - 1);
    EXPECT_TRUE(formFields(doc).empty());
    EXPECT_TRUE(cosDictGet(documentCatalog(doc), "AcroForm").isNull()) << "no field is left";

    testsupport::ScratchFolder folder;
    const std::string path = folder.file("flat.pdf");
    saveDocument(doc, ASPathName(path), saveflags::Full);
    std::string report;
    EXPECT_TRUE(testsupport::qpdfCheck(path, &report)) << report;
    const std::string first = testsupport::pdfText(path, 1, 1);
    EXPECT_NE(first.find("Grüße aus Wien"), std::string::npos) << first;
    EXPECT_NE(first.find("Ann"), std::string::npos) << "the value set in the file: " << first;
    const std::string second = testsupport::pdfText(path, 2, 2);
    EXPECT_NE(second.find("Summe 1234"), std::string::npos) << second;
    EXPECT_NE(second.find("Page2"), std::string::npos) << "the page's own content stays: " << second;
    PDDoc back = openDocument(ASPathName(path));
    EXPECT_TRUE(cosDictGet(acquirePage(back, 0).dict(), "Annots").isNull());
}

TEST(Forms, ValuesInEveryScriptAreDrawnAndReadBackWhenFlattened)
{
    testsupport::ScratchFolder folder;
    for (const testsupport::ScriptSample& sample : testsupport::scriptSamples()) {
        PDDoc doc = formFixture();
        const PDField city = fieldByName(doc, "person.city");
        setFieldValueText(city, sample.text);
        // Drawn: the field's font for what it encodes, a system font the
        // rest, entered in the appearance's own resources.
        const std::string drawn = appearanceOf(fieldWidgets(city).at(0));
        const bool latin = std::string(sample.language) == "French";
        EXPECT_EQ(drawn.find("/OrvFB1") != std::string::npos, !latin) << sample.language << ": " << drawn;

        flattenPages(doc, 0, 0);
        const std::string path = folder.file(std::string(sample.language) + ".pdf");
        saveDocument(doc, ASPathName(path), saveflags::Full);
        EXPECT_TRUE(testsupport::qpdfCheck(path));
        const std::vector<std::string> lines = testsupport::pdfTextLines(path, 1, 1);
        EXPECT_NE(std::find(lines.begin(), lines.end(), sample.text), lines.end())
            << sample.language << ": " << testsupport::pdfText(path, 1, 1);
    }
}

// A form of one page whose fields are of the kinds given, with the page's
// label "Page1" as its only other text.
PDDoc formOf(const std::vector<std::pair<std::string, testsupport::FieldKind>>& fields)
{
    testsupport::PdfBuilder builder;
    builder.pages(1);
    for (const auto& [name, kind] : fields)
        builder.textField(name, 0, "", kind);
    return openDocumentFromMemory(builder.bytes(), "form.pdf");
}

std::string flattenedCharacters(PDDoc doc, const testsupport::ScratchFolder& folder, const std::string& name)
{
    flattenPages(doc, 0, 0);
    const std::string path = folder.file(name + ".pdf");
    saveDocument(doc, ASPathName(path), saveflags::Full);
    EXPECT_TRUE(testsupport::qpdfCheck(path));
    return testsupport::pdfCharacters(path);
}

// A multi-line field 300 x 80 pt, its size automatic or 10 pt.
const testsupport::FieldKind kAutoNotes{{150, 590, 450, 670}, fieldflags::Multiline, 0, ""};
const testsupport::FieldKind kTenPointNotes{{150, 400, 450, 480}, fieldflags::Multiline, 0, "/Helv 10 Tf 0 g"};

// Five hundred and ten characters of every script wrap across a multi-line
// field at the size that fits them, and every one of them is on the
// flattened page; at 10 points the field holds only the lines that fit
// within it, and says so.
TEST(Forms, MultilineValuesWrapAtTheSizeThatFitsThemWhole)
{
    testsupport::ScratchFolder folder;
    for (const testsupport::ParagraphSample& sample : testsupport::paragraphSamples()) {
        SCOPED_TRACE(sample.language);
        const std::string value = testsupport::paragraphOf(sample, 510);
        PDDoc doc = formOf({{"Notes", kAutoNotes}});
        const PDField notes = fieldByName(doc, "Notes");
        const FieldValueFit fit = setFieldValueText(notes, value);
        EXPECT_TRUE(fit.whole);
        EXPECT_FALSE(fit.longerThanMaxLength());
        const double size = fontSize(appearanceOf(fieldWidgets(notes).at(0)));
        EXPECT_LT(size, 12) << "set smaller than a short value";
        EXPECT_GE(size, 4);
        EXPECT_EQ(flattenedCharacters(doc, folder, sample.language), "Page1" + testsupport::withoutBlanks(value));

        doc = formOf({{"Notes", kTenPointNotes}});
        const FieldValueFit tenPoints = setFieldValueText(fieldByName(doc, "Notes"), value);
        EXPECT_FALSE(tenPoints.whole);
        const std::string shown = flattenedCharacters(doc, folder, std::string(sample.language) + "10");
        ASSERT_EQ(shown.rfind("Page1", 0), 0u) << shown;
        const std::string start = shown.substr(5);
        EXPECT_GT(start.size(), 20u);
        EXPECT_LT(start.size(), testsupport::withoutBlanks(value).size());
        EXPECT_EQ(testsupport::withoutBlanks(value).rfind(start, 0), 0u) << "whole lines from the start: " << start;
    }
}

// A long value in a narrow field of automatic size is wrapped at every size
// the fit tries, over hundreds of lines each time: the places where its
// lines may end are looked for once a paragraph all the same (each look
// reads a Thai paragraph whole), and the lines are Thai words.
TEST(Forms, AnAutomaticSizeLooksForTheLineBreaksOfEachParagraphOnce)
{
    // 40 x 600 pt: a few Thai words a line.
    const testsupport::FieldKind narrow{{150, 100, 190, 700}, fieldflags::Multiline, 0, ""};
    const testsupport::ParagraphSample& thai = testsupport::paragraphSamples().at(1);
    ASSERT_STREQ(thai.language, "Thai");
    const std::string shortParagraph = testsupport::paragraphOf(thai, 150);
    const struct {
        const char* what;
        std::string value;
        size_t paragraphs;
        bool whole;
    } cases[] = {
        {"one paragraph too long for the field at 4 pt", testsupport::paragraphOf(thai, 6000), 1, false},
        {"three paragraphs that fit", shortParagraph + "\n" + shortParagraph + "\r\n" + shortParagraph, 3, true},
    };
    testsupport::ScratchFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PDDoc doc = formOf({{"Notes", narrow}});
        const size_t opened = segmentersOpened();
        const FieldValueFit fit = setFieldValueText(fieldByName(doc, "Notes"), c.value);
        EXPECT_EQ(segmentersOpened() - opened, c.paragraphs);
        EXPECT_EQ(fit.whole, c.whole);
        const double size = fontSize(appearanceOf(fieldWidgets(fieldByName(doc, "Notes")).at(0)));
        EXPECT_GE(size, 4);
        EXPECT_LT(size, 12);

        flattenPages(doc, 0, 0);
        const std::string path = folder.file(std::to_string(c.paragraphs) + ".pdf");
        saveDocument(doc, ASPathName(path), saveflags::Full);
        // pdftotext may put blanks of its own into a Thai line: lines and
        // value are compared without them.
        std::string value;
        std::vector<size_t> offsets;
        for (size_t at = 0; at < c.value.size(); ++at)
            if (c.value[at] != ' ' && c.value[at] != '\n' && c.value[at] != '\r') {
                value += c.value[at];
                offsets.push_back(at);
            }
        const std::vector<size_t> words = lineBreaks(c.value);
        const std::vector<std::string> lines = testsupport::pdfTextLines(path, 1, 1);
        ASSERT_GT(lines.size(), 20u);
        size_t at = 0;
        for (const std::string& line : lines) {
            const std::string drawn = testsupport::withoutBlanks(line);
            if (drawn == "Page1" || drawn.empty())
                continue;
            at = value.find(drawn, at);
            ASSERT_NE(at, std::string::npos) << "a line not of the value: " << line;
            at += drawn.size();
            if (at == value.size())
                break;
            // Where the next line begins in the value, past the blanks: a
            // paragraph's start or a place a line may break.
            const size_t next = offsets[at];
            const char before = c.value[c.value.find_last_not_of(' ', next - 1)];
            if (before != '\n' && before != '\r')
                EXPECT_NE(std::find(words.begin(), words.end(), next), words.end())
                    << "a line ends inside a word: " << line;
        }
    }
}

// The content of a text field's appearance with one of its lines drawn:
// the show operators of the others left out, the moves to every line kept.
std::string withOneLineDrawn(const std::string& appearance, size_t drawn)
{
    std::string kept;
    size_t line = 0;
    bool afterMove = false;
    for (size_t start = 0; start < appearance.size();) {
        const size_t end = std::min(appearance.find('\n', start), appearance.size());
        const std::string_view text = std::string_view(appearance).substr(start, end - start);
        // A line's operators follow the move to its origin.
        if (!(afterMove && line++ != drawn))
            kept.append(text);
        kept += '\n';
        afterMove = text.size() > 3 && text.substr(text.size() - 3) == " Td";
        start = end + 1;
    }
    return kept;
}

size_t linesDrawn(const std::string& appearance)
{
    size_t lines = 0;
    for (size_t at = appearance.find(" Td\n"); at != std::string::npos; at = appearance.find(" Td\n", at + 1))
        ++lines;
    return lines;
}

// How a form carries the program of a font of its own.
enum class Program { AsInstalled, BareCff, Type1, Unreadable, NotEmbedded, Type3 };

uint32_t bigEndian(const std::string& data, size_t at, int bytes)
{
    uint32_t value = 0;
    for (int index = 0; index < bytes; ++index)
        value = value << 8 | static_cast<unsigned char>(data.at(at + static_cast<size_t>(index)));
    return value;
}

// The 'CFF ' table of an OpenType file: the bare program a /Type1C font
// program carries.
std::string cffTableOf(const std::string& openType)
{
    const uint32_t tables = bigEndian(openType, 4, 2);
    for (uint32_t index = 0; index < tables; ++index) {
        const size_t record = 12 + 16 * index;
        if (openType.compare(record, 4, "CFF ") == 0)
            return openType.substr(bigEndian(openType, record + 8, 4), bigEndian(openType, record + 12, 4));
    }
    return {};
}

// A font the form's fields may name: `resource` in the form's resources,
// the installed font `name` (its widths, WinAnsiEncoding and descriptor as
// the host writes them for a system font), its program carried as
// `program` says: the OpenType or TrueType file as installed, the bare CFF
// table of the OpenType file, the Type 1 program of the same face (the URW
// .t1 file), bytes no reader takes for a font, or none at all; or, for
// Type3, the Type 3 font of type3Boxes (`name` unused).
struct FormFont {
    const char* resource;
    const char* name;
    Program program;
};

// A Type 3 font whose glyphs are boxes from 0.3 em below the baseline to
// 1.1 em above it, as far as their procedures' glyph boxes and the font's
// box say, well past its ascent (0.7 em) and descent (-0.2 em); its blank
// draws nothing. Its codes read back as WinAnsi.
CosObj type3Boxes(PDDoc doc)
{
    QPDF& qpdf = *QPDFObjectHandle(documentCatalog(doc).handle()).getOwningQPDF();
    std::string differences = "[32 /space";
    std::string widths = "[300";
    for (int code = 33; code < 256; ++code) {
        differences += " /box";
        widths += " 600";
    }
    QPDFObjectHandle font = QPDFObjectHandle::parse(
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 -300 600 1100] /FontMatrix [0.001 0 0 0.001 0 0] /FirstChar 32 "
        "/LastChar 255 /Widths " + widths + "] /Encoding << /Type /Encoding /Differences " + differences +
        "] >> /Resources << >> /FontDescriptor << /Type /FontDescriptor /FontName /Boxes3 /Flags 4 /Ascent 700 "
        "/Descent -200 /CapHeight 700 /FontBBox [0 -300 600 1100] /ItalicAngle 0 /StemV 80 >> >>");
    QPDFObjectHandle procedures = QPDFObjectHandle::newDictionary();
    procedures.replaceKey("/box", QPDFObjectHandle::newStream(&qpdf, "600 0 0 -300 500 1100 d1 50 -300 400 1400 re f"));
    procedures.replaceKey("/space", QPDFObjectHandle::newStream(&qpdf, "300 0 0 0 0 0 d1"));
    font.replaceKey("/CharProcs", procedures);
    font.replaceKey("/ToUnicode", QPDFObjectHandle::newStream(
                                      &qpdf, "/CIDInit /ProcSet findresource begin 12 dict begin begincmap "
                                             "/CMapName /Boxes3 def 1 begincodespacerange <00> <FF> "
                                             "endcodespacerange 1 beginbfrange <20> <7E> <0020> endbfrange endcmap "
                                             "CMapName currentdict /CMap defineresource pop end end"));
    return CosObj(qpdf.makeIndirectObject(font));
}

void addFormFont(PDDoc doc, const FormFont& formFont)
{
    const CosObj fonts = cosDictGet(cosDictGet(cosDictGet(documentCatalog(doc), "AcroForm"), "DR"), "Font");
    if (formFont.program == Program::Type3) {
        cosDictPut(fonts, formFont.resource, type3Boxes(doc));
        return;
    }
    const std::optional<SystemFont> system = findSystemFont(formFont.name);
    ASSERT_TRUE(system) << formFont.name << " is installed";
    const CosObj font = makeSystemFontDictionary(cosDocOf(doc), *system, true);
    QPDFObjectHandle descriptor = QPDFObjectHandle(font.handle()).getKey("/FontDescriptor");
    auto carry = [&](const char* key, const std::string& bytes,
                     const std::vector<std::pair<std::string, QPDFObjectHandle>>& entries) {
        descriptor.removeKey("/FontFile2");
        descriptor.removeKey("/FontFile3");
        QPDFObjectHandle stream = QPDFObjectHandle::newStream(descriptor.getOwningQPDF(), bytes);
        for (const auto& [entry, value] : entries)
            stream.getDict().replaceKey(entry, value);
        descriptor.replaceKey(key, stream);
    };
    const std::string installed = readWholeFile(ASPathName(system->file));
    switch (formFont.program) {
    case Program::AsInstalled:
        break;
    case Program::BareCff:
        ASSERT_FALSE(cffTableOf(installed).empty()) << system->file;
        carry("/FontFile3", cffTableOf(installed), {{"/Subtype", QPDFObjectHandle::newName("/Type1C")}});
        break;
    case Program::Type1: {
        // Its clear text, its encrypted part and the zeros after it.
        const std::string program =
            readWholeFile(ASPathName(std::string("/usr/share/fonts/type1/urw-base35/") + formFont.name + ".t1"));
        size_t clear = program.find("eexec");
        ASSERT_NE(clear, std::string::npos);
        clear += 5;
        while (program[clear] == '\r' || program[clear] == '\n')
            ++clear;
        size_t zeros = program.rfind("cleartomark");
        while (zeros > clear && std::string_view("0\r\n").find(program[zeros - 1]) != std::string_view::npos)
            --zeros;
        carry("/FontFile", program,
              {{"/Length1", QPDFObjectHandle::newInteger(static_cast<long long>(clear))},
               {"/Length2", QPDFObjectHandle::newInteger(static_cast<long long>(zeros - clear))},
               {"/Length3", QPDFObjectHandle::newInteger(static_cast<long long>(program.size() - zeros))}});
        break;
    }
    case Program::Unreadable:
        carry("/FontFile3", std::string(4000, 'x'), {{"/Subtype", QPDFObjectHandle::newName("/Type1C")}});
        break;
    case Program::NotEmbedded:
        for (const char* key : {"/FontFile", "/FontFile2", "/FontFile3"})
            descriptor.removeKey(key);
        break;
    case Program::Type3:
        break;
    }
    cosDictPut(fonts, formFont.resource, font);
}

// Lines in fonts that reach far above and below their baseline (Myanmar,
// Tibetan), or whose marks stack above capitals and below letters past the
// font's ascent and descent (Vietnamese, Lao; the accents of Latin capitals
// in the field's own font, a standard one or one the form embeds as CFF,
// Type 1 or TrueType, or whose program cannot be read), or whose glyphs
// reach past the font's ascent and descent where the form carries no
// program (a Type 3 font's boxes; a font not embedded, as far as its box
// says), are set apart by that reach, at a fixed size and at the automatic
// one, so that no line's glyphs reach into the next or out of the field:
// each line drawn alone, no pixel is inked by two neighbouring lines. Latin
// lines stay 1.15 em apart.
TEST(Forms, MultilineFieldLinesInTallScriptsDoNotOverlap)
{
    std::string myanmar, tibetan, latin;
    for (int i = 0; i < 16; ++i) {
        myanmar += "\xE1\x80\x99\xE1\x80\xBC\xE1\x80\x94\xE1\x80\xBA\xE1\x80\x99\xE1\x80\xAC\xE1\x80\x98"
                   "\xE1\x80\xAC\xE1\x80\x9E\xE1\x80\xAC \xE1\x80\x80\xE1\x80\xBC\xE1\x80\xBD ";
        tibetan += "\xE0\xBD\x96\xE0\xBD\xBC\xE0\xBD\x91\xE0\xBC\x8B\xE0\xBD\xA1\xE0\xBD\xB2\xE0\xBD\x82"
                   "\xE0\xBC\x8B \xE0\xBD\xA7\xE0\xBD\xB1\xE0\xBD\xB4\xE0\xBE\x83 ";
        latin += "The quick brown fox jumps over the lazy dog. ";
    }
    // Lines whose letters reach down, each over a line of the same letters
    // reaching up: Vietnamese capitals with a dot below over the same with
    // a mark above their circumflex or breve (the dot of Ặ met the hook
    // of the Ẳ below it), Lao ຍ with a vowel below over ຍ with a vowel and
    // a tone mark above.
    // And in the field's own font (Helvetica), letters with cedillas and
    // descenders over capitals with a ring or an acute accent: the ring of
    // Å reaches 0.953 em, past the font's ascent of 0.729, and met the
    // descenders of the line above, 1.15 em apart.
    std::string vietnamese, lao, accented;
    for (int i = 0; i < 4; ++i) {
        vietnamese += "ẬẶỘỢ ẬẶỘỢ ẬẶỘỢ ẬẶỘỢ\nẨẲỔỞ ẨẲỔỞ ẨẲỔỞ ẨẲỔỞ\n";
        lao += "ຍູ ຍູ ຍູ ຍູ ຍູ ຍູ ຍູ ຍູ\nຍີ້ ຍີ້ ຍີ້ ຍີ້ ຍີ້ ຍີ້ ຍີ້ ຍີ້\n";
        accented += "çgjpqy çgjpqy çgjpqy çgjpqy çgjpqy\nÅÉÍÓÚ ÅÉÍÓÚ ÅÉÍÓÚ ÅÉÍÓÚ ÅÉÍÓÚ\n";
    }
    // The same in fonts the form embeds: C059's ring of Å met the cedilla
    // of Ç on the line above, its ascent and descent being those of its
    // letters without accents.
    const FormFont c059Cff{"C059", "C059-Roman", Program::BareCff};
    const struct {
        const char* language;
        const std::string& value;
        // The distance between baselines at 10 pt; 0: at least the reach.
        double pitch;
        // The field's font; none: the form's Helvetica.
        std::optional<FormFont> font;
    } cases[] = {
        {"Myanmar", myanmar, 0, {}},
        {"Tibetan", tibetan, 0, {}},
        {"Vietnamese", vietnamese, 0, {}},
        {"Lao", lao, 0, {}},
        {"Latin accented", accented, 0, {}},
        {"Latin", latin, 11.5, {}},
        {"Latin accented in C059, bare CFF", accented, 0, c059Cff},
        {"Latin accented in URW Gothic, OpenType CFF", accented, 0, FormFont{"Goth", "URWGothic-Demi", Program::AsInstalled}},
        {"Latin accented in C059, Type 1", accented, 0, FormFont{"C059", "C059-Roman", Program::Type1}},
        {"Latin accented in DejaVu Sans, TrueType", accented, 0, FormFont{"DjV", "DejaVuSans", Program::AsInstalled}},
        {"Latin accented in C059, unreadable", accented, 0, FormFont{"C059", "C059-Roman", Program::Unreadable}},
        {"Latin in C059, bare CFF", latin, 11.5, c059Cff},
        {"Latin in a Type 3 font of boxes 1.4 em tall", latin, 0, FormFont{"BOX3", "", Program::Type3}},
        {"Latin accented in C059, not embedded", accented, 0, FormFont{"C059", "C059-Roman", Program::NotEmbedded}},
    };
    testsupport::ScratchFolder folder;
    int file = 0;
    for (const auto& c : cases) {
        for (const bool automatic : {true, false}) {
            SCOPED_TRACE(std::string(c.language) + (automatic ? ", automatic size" : ", 10 pt"));
            testsupport::FieldKind kind = automatic ? kAutoNotes : kTenPointNotes;
            if (c.font)
                kind.appearance = std::string("/") + c.font->resource + (automatic ? " 0" : " 10") + " Tf 0 g";
            // The field flattened, with only line `only` of it drawn when
            // one is named.
            std::string appearance;
            auto flattened = [&](std::optional<size_t> only) {
                PDDoc doc = formOf({{"Notes", kind}});
                if (c.font)
                    addFormFont(doc, *c.font);
                setFieldValueText(fieldByName(doc, "Notes"), c.value);
                const PDAnnot widget = fieldWidgets(fieldByName(doc, "Notes")).at(0);
                appearance = appearanceOf(widget);
                if (only) {
                    // Kept as it is when flattened, not drawn again.
                    cosDictRemove(cosDictGet(documentCatalog(doc), "AcroForm"), "NeedAppearances");
                    const CosObj normal = cosDictGet(cosDictGet(widget.cosObj(), "AP"), "N");
                    cosDictPut(cosDictGet(widget.cosObj(), "AP"), "N",
                               cosNewStream(cosDocOf(doc), withOneLineDrawn(appearance, *only),
                                            cosStreamAttributes(normal)));
                }
                flattenPages(doc, 0, 0);
                const std::string path = folder.file(std::to_string(++file) + ".pdf");
                saveDocument(doc, ASPathName(path), saveflags::Full);
                return path;
            };
            const std::string path = flattened(std::nullopt);
            // The words drawn in the field's columns, as lines from the
            // top: the boxes of a line's words share their top, but for
            // those raised with their marks.
            const double size = fontSize(appearance);
            const testsupport::PageWords page = testsupport::pdfWordBoxes(path, 1);
            // Each line's box, by the top of the first word found on it.
            std::vector<std::pair<double, testsupport::WordBox>> found;
            for (const testsupport::WordBox& word : page.words) {
                if (word.xMin < kind.rect[0] || word.xMax > kind.rect[2])
                    continue;
                auto line = std::find_if(found.begin(), found.end(),
                                         [&](const auto& l) { return std::abs(l.first - word.yMin) < size / 2; });
                if (line == found.end()) {
                    found.emplace_back(word.yMin, word);
                } else {
                    line->second.yMin = std::min(line->second.yMin, word.yMin);
                    line->second.yMax = std::max(line->second.yMax, word.yMax);
                }
            }
            std::vector<testsupport::WordBox> lines;
            for (const auto& [top, box] : found)
                lines.push_back(box);
            std::sort(lines.begin(), lines.end(),
                      [](const testsupport::WordBox& a, const testsupport::WordBox& b) { return a.yMin < b.yMin; });
            ASSERT_GE(lines.size(), 2u);
            EXPECT_GE(lines.front().yMin, page.height - kind.rect[3] - 0.01) << "above the field";
            EXPECT_LE(lines.back().yMax, page.height - kind.rect[1] + 0.01) << "below the field";
            for (size_t index = 1; index < lines.size(); ++index) {
                // pdftotext moves a word's box with the rise of a mark in
                // it, which a mark stacked on a Lao vowel has (-0.002 em).
                EXPECT_LE(lines[index - 1].yMax, lines[index].yMin + size / 100)
                    << "line " << index << " overlaps the next";
                if (c.pitch > 0 && !automatic)
                    EXPECT_NEAR(lines[index].yMin - lines[index - 1].yMin, c.pitch, 0.01) << "line " << index;
            }

            // Each line drawn alone, at 288 dpi: the pixels two neighbours
            // both ink.
            const size_t count = linesDrawn(appearance);
            ASSERT_EQ(count, lines.size());
            const testsupport::WordBox field{"", kind.rect[0], page.height - kind.rect[3], kind.rect[2],
                                             page.height - kind.rect[1]};
            testsupport::InkMap above;
            for (size_t index = 0; index < count; ++index) {
                const testsupport::InkMap ink = testsupport::inkIn(flattened(index), 1, field, 4);
                ASSERT_GT(ink.count(), 0) << "line " << index + 1 << " draws nothing";
                if (index > 0)
                    EXPECT_EQ(above.sharedWith(ink), 0) << "pixels inked by lines " << index << " and " << index + 1;
                above = ink;
            }
        }
    }
}

// Word boxes of the flattened page within the widget's rectangle: on the
// page as displayed, from its top.
std::vector<testsupport::WordBox> wordsWithin(const std::string& path, const std::vector<double>& rect)
{
    const testsupport::PageWords page = testsupport::pdfWordBoxes(path, 1);
    std::vector<testsupport::WordBox> within;
    for (const testsupport::WordBox& word : page.words)
        if (word.xMin >= rect[0] - 1 && word.xMax <= rect[2] + 1 && word.yMin >= page.height - rect[3] - 1 &&
            word.yMax <= page.height - rect[1] + 1)
            within.push_back(word);
    return within;
}

// A value's line and paragraph separators (U+2028, U+2029) end its line in
// a multi-line field as CR and LF do, each paragraph set in its own
// direction (the Hebrew one from the right, its Latin word at the left);
// a single-line field shows them as blanks. Run together they glued the
// words, and the Hebrew paragraph was set from the left on the line of
// the one before it.
TEST(Forms, LineAndParagraphSeparatorsEndAFieldsLine)
{
    const testsupport::FieldKind single{{150, 300, 450, 320}, 0, 0, "/Helv 10 Tf 0 g"};
    const std::string hebrew = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D";
    PDDoc doc = formOf({{"Notes", kTenPointNotes}, {"Line", single}});
    EXPECT_TRUE(setFieldValueText(fieldByName(doc, "Notes"), "first\xE2\x80\xA8second\xE2\x80\xA9" + hebrew + " ABC").whole);
    EXPECT_TRUE(setFieldValueText(fieldByName(doc, "Line"), "first\xE2\x80\xA8second").whole);
    testsupport::ScratchFolder folder;
    flattenPages(doc, 0, 0);
    const std::string path = folder.file("separators.pdf");
    saveDocument(doc, ASPathName(path), saveflags::Full);

    // The multi-line field's words by line, from the top.
    std::vector<std::vector<testsupport::WordBox>> lines;
    std::vector<testsupport::WordBox> words = wordsWithin(path, kTenPointNotes.rect);
    std::sort(words.begin(), words.end(), [](const auto& a, const auto& b) { return a.yMin < b.yMin; });
    for (const testsupport::WordBox& word : words) {
        if (lines.empty() || std::abs(lines.back().front().yMax - word.yMax) > 4)
            lines.emplace_back();
        lines.back().push_back(word);
    }
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(lines[0].size(), 1u);
    EXPECT_EQ(lines[0][0].text, "first");
    ASSERT_EQ(lines[1].size(), 1u);
    EXPECT_EQ(lines[1][0].text, "second");
    ASSERT_EQ(lines[2].size(), 3u);
    const auto leftmost = std::min_element(lines[2].begin(), lines[2].end(),
                                           [](const auto& a, const auto& b) { return a.xMin < b.xMin; });
    EXPECT_EQ(leftmost->text, "ABC");

    std::vector<std::string> singleWords;
    for (const testsupport::WordBox& word : wordsWithin(path, single.rect))
        singleWords.push_back(word.text);
    EXPECT_EQ(singleWords, (std::vector<std::string>{"first", "second"}));
}

// The flattened document saved at `path`: the words within the comb
// field's rectangle from the left, whatever order pdftotext reads them in.
std::vector<testsupport::WordBox> combCells(PDDoc doc, const std::string& path, const std::vector<double>& rect)
{
    flattenPages(doc, 0, 0);
    saveDocument(doc, ASPathName(path), saveflags::Full);
    std::vector<testsupport::WordBox> words = wordsWithin(path, rect);
    std::sort(words.begin(), words.end(), [](const auto& a, const auto& b) { return a.xMin < b.xMin; });
    return words;
}

// Whether the word lies within cell `cell` (from 0) of a six-cell comb
// field 120 pt wide whose left edge is at 150.
void expectInCell(const testsupport::WordBox& word, size_t cell)
{
    EXPECT_GE(word.xMin, 150 + 20.0 * cell) << "cell " << cell;
    EXPECT_LE(word.xMax, 150 + 20.0 * (cell + 1)) << "cell " << cell;
}

// A comb field draws one character (a letter with its marks, a syllable)
// in each of its cells, from the left in the order the line is drawn (a
// right-to-left value's first letter in the rightmost cell it fills, its
// number left of it); what is longer than /MaxLen fills the cells and is
// named by the fit, as is a plain field's value longer than its /MaxLen,
// which is drawn whole.
TEST(Forms, ACombFieldDrawsOneCharacterACell)
{
    // Six cells of 20 pt.
    const testsupport::FieldKind comb{{150, 650, 270, 668}, fieldflags::Comb, 6, "/Helv 10 Tf 0 g"};
    const struct {
        const char* value;
        std::vector<std::string> cells;
        bool whole;
        size_t characters;
    } cases[] = {
        {"AB12CD", {"A", "B", "1", "2", "C", "D"}, true, 6},
        {"x2", {"x", "2"}, true, 2},
        {"\xC3\x85" "a\xCC\x8A" "\xE0\xA4\x95\xE0\xA4\xBF", {"\xC3\x85", "a\xCC\x8A", "\xE0\xA4\x95\xE0\xA4\xBF"}, true, 3},
        {"AB12CD34EF", {"A", "B", "1", "2", "C", "D"}, false, 10},
        // Read from the right: the word's letters in their order, then its
        // number, whose digits read left to right.
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D" "12",
         {"1", "2", "\xD7\x9D", "\xD7\x95", "\xD7\x9C", "\xD7\xA9"}, true, 6},
        // The first six characters, then in their drawn order.
        {"\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7" "12",
         {"1", "\xD8\xA7", "\xD8\xA8", "\xD8\xAD", "\xD8\xB1", "\xD9\x85"}, false, 7},
    };
    testsupport::ScratchFolder folder;
    int file = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        PDDoc doc = formOf({{"Code", comb}});
        const FieldValueFit fit = setFieldValueText(fieldByName(doc, "Code"), c.value);
        EXPECT_EQ(fit.whole, c.whole);
        EXPECT_EQ(fit.characters, c.characters);
        EXPECT_EQ(fit.maxLength, 6u);
        const std::vector<testsupport::WordBox> words =
            combCells(doc, folder.file(std::to_string(++file) + ".pdf"), comb.rect);
        ASSERT_EQ(words.size(), c.cells.size());
        for (size_t cell = 0; cell < words.size(); ++cell) {
            EXPECT_EQ(words[cell].text, c.cells[cell]) << "cell " << cell;
            expectInCell(words[cell], cell);
        }
    }

    PDDoc doc = formOf({{"Short", {{150, 620, 270, 638}, 0, 5, "/Helv 10 Tf 0 g"}}});
    const FieldValueFit fit = setFieldValueText(fieldByName(doc, "Short"), "TooLongValue");
    EXPECT_TRUE(fit.whole);
    EXPECT_TRUE(fit.longerThanMaxLength());
    EXPECT_EQ(fit.characters, 12u);
    EXPECT_EQ(flattenedCharacters(doc, folder, "short"), "Page1TooLongValue") << "never cut";
}

// Characters that show nothing of their own (the word joiner, direction
// marks, the Hangul filler, variation selectors, joiners, a soft hyphen)
// take no cell of a comb field, nor count against its /MaxLen: each is
// drawn as nothing in the cell of the character beside it, and the value
// reads back whole. A word joiner took a cell of its own ("a", an empty
// cell, "b"), and a Hebrew value ending in a left-to-right mark left its
// leftmost cell empty.
TEST(NothingToShow, CombCellsGoOnlyToCharactersThatShow)
{
    const std::string wj = "\xE2\x81\xA0", lrm = "\xE2\x80\x8E", rlm = "\xE2\x80\x8F", filler = "\xE3\x85\xA4",
                      shy = "\xC2\xAD", vs15 = "\xEF\xB8\x8E", zwj = "\xE2\x80\x8D", zwnj = "\xE2\x80\x8C";
    const std::string shin = "\xD7\xA9", lamed = "\xD7\x9C", vav = "\xD7\x95", mem = "\xD7\x9D";
    // The cells' words as compared: without the characters that show
    // nothing, which a reader gives with the letter beside them.
    const auto shown = [&](std::string text) {
        for (const std::string& nothing : {wj, lrm, rlm, filler, shy, vs15, zwj, zwnj})
            for (size_t at; (at = text.find(nothing)) != std::string::npos;)
                text.erase(at, nothing.size());
        return text;
    };
    // Six cells of 20 pt.
    const testsupport::FieldKind comb{{150, 650, 270, 668}, fieldflags::Comb, 6, "/Helv 10 Tf 0 g"};
    const struct {
        const char* what;
        std::string value;
        std::vector<std::string> cells; // from the left
    } cases[] = {
        {"a word joiner", "a" + wj + "b", {"a", "b"}},
        {"a Hebrew value ending in a left-to-right mark", shin + lamed + vav + mem + lrm, {mem, vav, lamed, shin}},
        {"the Hangul filler", "x" + filler + "y", {"x", "y"}},
        {"a right-to-left mark between Latin letters", "a" + rlm + "b", {"a", "b"}},
        {"a mark before the first letter", lrm + "ab", {"a", "b"}},
        {"a selector, then a run of joiners and marks", "a" + vs15 + wj + wj + lrm + "b", {"a", "b"}},
        {"joiners", "a" + zwj + "b" + zwnj + "c", {"a", "b", "c"}},
        {"six letters and a joiner after them: within /MaxLen", "abcdef" + wj, {"a", "b", "c", "d", "e", "f"}},
        {"a soft hyphen within the value", "co" + shy + "op", {"c", "o", "o", "p"}},
        {"a soft hyphen ending the value", "co" + shy, {"c", "o"}},
    };
    testsupport::ScratchFolder folder;
    int file = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PDDoc doc = formOf({{"Code", comb}});
        const FieldValueFit fit = setFieldValueText(fieldByName(doc, "Code"), c.value);
        EXPECT_TRUE(fit.whole);
        EXPECT_EQ(fit.characters, c.cells.size());
        EXPECT_FALSE(fit.longerThanMaxLength());
        const std::vector<testsupport::WordBox> words =
            combCells(doc, folder.file(std::to_string(++file) + ".pdf"), comb.rect);
        std::string readBack;
        for (const testsupport::WordBox& word : words)
            readBack += word.text;
        ASSERT_EQ(words.size(), c.cells.size()) << readBack;
        // Each cell set exactly as the value without what shows nothing
        // sets it: nothing drawn for it, not even a soft hyphen's hyphen.
        PDDoc plain = formOf({{"Code", comb}});
        setFieldValueText(fieldByName(plain, "Code"), shown(c.value));
        const std::vector<testsupport::WordBox> plainWords =
            combCells(plain, folder.file(std::to_string(++file) + ".pdf"), comb.rect);
        ASSERT_EQ(plainWords.size(), words.size());
        for (size_t cell = 0; cell < words.size(); ++cell) {
            EXPECT_EQ(shown(words[cell].text), c.cells[cell]) << "cell " << cell;
            expectInCell(words[cell], cell);
            EXPECT_NEAR(words[cell].xMin, plainWords[cell].xMin, 0.01) << "cell " << cell;
            EXPECT_NEAR(words[cell].xMax, plainWords[cell].xMax, 0.01) << "cell " << cell;
        }
        // Every character given reads back, those that show nothing too.
        std::string given = c.value, read = readBack;
        std::sort(given.begin(), given.end());
        std::sort(read.begin(), read.end());
        EXPECT_EQ(read, given) << readBack;
    }
}

// The dark pixels of a flattened field's drawing outside the clip its
// appearance sets (1 pt inside the widget's edges), where a reader cuts
// them off: the file's field drawings (page 1) rendered without their
// clips and with their boxes widened by 20 pt, the field's rectangle
// ([left bottom right top]) widened as much and then as its clip.
int inkCutOff(const std::string& path, const std::vector<double>& rect)
{
    constexpr double Margin = 20;
    QPDF pdf;
    pdf.processFile(path.c_str());
    QPDFObjectHandle page = pdf.getAllPages().at(0);
    QPDFObjectHandle xobjects = page.getKey("/Resources").getKey("/XObject");
    for (auto& [name, drawing] : xobjects.ditems()) {
        if (name.rfind("/FlatField", 0) != 0)
            continue;
        const std::shared_ptr<Buffer> data = drawing.getStreamData();
        std::string content(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        const size_t clip = content.find(" re W n");
        if (clip != std::string::npos) {
            const size_t line = content.rfind('\n', clip) + 1;
            content.erase(line, clip + 7 - line);
        }
        drawing.replaceStreamData(content, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
        std::vector<double> box;
        for (QPDFObjectHandle edge : drawing.getDict().getKey("/BBox").aitems())
            box.push_back(edge.getNumericValue());
        drawing.getDict().replaceKey("/BBox", QPDFObjectHandle::parse("[" + std::to_string(box.at(0) - Margin) + " " +
                                                                      std::to_string(box.at(1) - Margin) + " " +
                                                                      std::to_string(box.at(2) + Margin) + " " +
                                                                      std::to_string(box.at(3) + Margin) + "]"));
    }
    const std::string unclipped = path + ".unclipped.pdf";
    QPDFWriter writer(pdf, unclipped.c_str());
    writer.write();
    const double height = testsupport::pdfWordBoxes(unclipped, 1).height;
    auto around = [&](double by) {
        return testsupport::WordBox{"", rect[0] - by, height - rect[3] - by, rect[2] + by, height - rect[1] + by};
    };
    const testsupport::InkMap all = testsupport::inkIn(unclipped, 1, around(Margin), 4);
    const testsupport::InkMap shown = testsupport::inkIn(unclipped, 1, around(-1), 4);
    EXPECT_GT(shown.count(), 0) << "the field shows something";
    return all.count() - shown.count();
}

// A single-line or comb field of automatic size takes the size of the
// height, at most the one at which the value fits its width, but no larger
// than the one at which its glyphs fit the height, set between its edges:
// a Tibetan stack, a Vietnamese capital with its stacked marks, a Thai tone
// mark over a vowel above are drawn whole where the field's edge cut them
// off, and so are the glyphs of a font the form carries no program of,
// within their boxes (a Type 3 font's, which reach past its ascent and
// descent; a font not embedded, whose box reaches past them). A value
// within its fonts' ascent and descent is set as ever at 0.8 of the height
// less the padding; at a size of its own, a value that is cut off is named
// as not shown whole.
TEST(Forms, SingleLineFieldsFitTheGlyphsOfTheirValuesInTheirHeight)
{
    const std::string tibetan = "\xE0\xBD\xA7\xE0\xBD\xB1\xE0\xBD\xB4\xE0\xBE\x83";
    const std::string stacks = tibetan + " " + tibetan + " " + tibetan;
    const testsupport::FieldKind automatic{{150, 400, 350, 418}, 0, 0, ""};
    const testsupport::FieldKind sixteenPoints{{150, 400, 350, 418}, 0, 0, "/Helv 16 Tf 0 g"};
    const testsupport::FieldKind comb{{150, 400, 270, 418}, fieldflags::Comb, 6, ""};
    // 0.8 of the 18 pt height less 2 pt of padding above and below.
    constexpr double HeightSize = 11.2;
    const FormFont type3{"BOX3", "", Program::Type3};
    const struct {
        const char* what;
        testsupport::FieldKind kind;
        std::string value;
        bool whole;
        // The size drawn at; smaller than that, where `smaller`.
        double size;
        bool smaller;
        // The field's font; none: the form's Helvetica.
        std::optional<FormFont> font = {};
    } cases[] = {
        {"a Tibetan stack", automatic, stacks, true, HeightSize, true},
        {"Tibetan stacks in a comb field", comb, tibetan + tibetan + tibetan, true, HeightSize, true},
        {"Vietnamese capitals", automatic, "\xE1\xBA\xA4 \xE1\xBA\xAE \xE1\xBB\x90 \xE1\xBA\xAA", true, HeightSize,
         false},
        {"Thai tone marks", automatic,
         "\xE0\xB8\x9B\xE0\xB8\xB1\xE0\xB9\x89 \xE0\xB8\x9F\xE0\xB9\x89 \xE0\xB8\x9B\xE0\xB9\x89\xE0\xB8\xB3", true,
         HeightSize, false},
        {"Latin", automatic, "Quebec \xC3\x85gjy \xC3\x87" "a", true, HeightSize, false},
        {"Latin in a comb field", comb, "\xC3\x85gj\xC3\x87", true, HeightSize, false},
        {"a Tibetan stack at 16 pt", sixteenPoints, stacks, false, 16, false},
        {"a Type 3 font's boxes", automatic, "Quebec gjy", true, HeightSize, true, type3},
        {"a Type 3 font's boxes in a comb field", comb, "ABCabc", true, HeightSize, true, type3},
        {"C059 not embedded", automatic, "Quebec \xC3\x85gjy \xC3\x87" "a", true, HeightSize, true,
         FormFont{"C059", "C059-Roman", Program::NotEmbedded}},
    };
    testsupport::ScratchFolder folder;
    int file = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::FieldKind kind = c.kind;
        if (c.font)
            kind.appearance = std::string("/") + c.font->resource + " 0 Tf 0 g";
        PDDoc doc = formOf({{"Line", kind}});
        if (c.font)
            addFormFont(doc, *c.font);
        const FieldValueFit fit = setFieldValueText(fieldByName(doc, "Line"), c.value);
        EXPECT_EQ(fit.whole, c.whole);
        const double size = fontSize(appearanceOf(fieldWidgets(fieldByName(doc, "Line")).at(0)));
        if (c.smaller)
            EXPECT_LT(size, c.size);
        else
            EXPECT_DOUBLE_EQ(size, c.size);
        EXPECT_GE(size, 4);
        // Drawn from the appearance just made.
        cosDictRemove(cosDictGet(documentCatalog(doc), "AcroForm"), "NeedAppearances");
        flattenPages(doc, 0, 0);
        const std::string path = folder.file(std::to_string(++file) + ".pdf");
        saveDocument(doc, ASPathName(path), saveflags::Full);
        if (c.whole)
            EXPECT_EQ(inkCutOff(path, c.kind.rect), 0) << "ink the field's edge cuts off";
    }
}

// A field whose font the value cannot be written in byte by byte (a
// composite font, whose codes are two bytes) shows its value in Helvetica,
// measured and drawn alike: its bytes were set in the composite font as
// they came, which drew nothing of them.
TEST(Forms, AFieldInACompositeFontShowsItsValueInHelvetica)
{
    const std::string value = "\xC3\x87gjpqy \xC3\x85\xC3\x89\xC3\x8A\xC3\x96 \xC3\xBE\xC3\xA7\xC3\xBF";
    PDDoc doc = formOf({{"Line", {{150, 400, 450, 420}, 0, 0, "/F0 10 Tf 0 g"}}});
    const CosObj fonts = cosDictGet(cosDictGet(cosDictGet(documentCatalog(doc), "AcroForm"), "DR"), "Font");
    QPDFObjectHandle(fonts.handle())
        .replaceKey("/F0", QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type0 /BaseFont /DejaVuSans /Encoding "
                                                   "/Identity-H /DescendantFonts [ << /Type /Font /Subtype "
                                                   "/CIDFontType2 /BaseFont /DejaVuSans /CIDSystemInfo << /Registry "
                                                   "(Adobe) /Ordering (Identity) /Supplement 0 >> /CIDToGIDMap "
                                                   "/Identity /DW 600 >> ] >>"));
    EXPECT_TRUE(setFieldValueText(fieldByName(doc, "Line"), value).whole);
    testsupport::ScratchFolder folder;
    EXPECT_EQ(flattenedCharacters(doc, folder, "composite"), "Page1" + testsupport::withoutBlanks(value));
}

TEST(Forms, FlatteningSomePagesKeepsTheFieldsOfTheOthers)
{
    PDDoc doc = formFixture();
    flattenPages(doc, 1, 1);
    // person.name loses its widget on page 2 and keeps the one on page 1.
    EXPECT_EQ(names(formFields(doc)), (std::vector<std::string>{"person.name", "person.city"}));
    EXPECT_EQ(fieldWidgets(fieldByName(doc, "person.name")).size(), 1u);
    EXPECT_EQ(codeOf([&] { flattenPages(doc, 1, 2); }), errors::PDPageRange);
}

// A field the form's /Fields does not list still loses its flattened
// widget, and so does its parent once it has no kid left; the listed fields
// of the other page stay.
TEST(Forms, FlatteningTakesWidgetsOutOfFieldsTheFormDoesNotList)
{
    PDDoc doc = formFixture();
    const CosObj person = fieldByName(doc, "person").cosObj();
    const CosObj name = fieldByName(doc, "person.name").cosObj();
    const CosObj fields = cosDictGet(cosDictGet(documentCatalog(doc), "AcroForm"), "Fields");
    for (int index = cosArrayLength(fields) - 1; index >= 0; --index)
        if (cosArrayGet(fields, index) == person)
            cosArrayRemove(fields, index);
    ASSERT_EQ(cosArrayLength(fields), 1) << "only total is listed";
    flattenPages(doc, 0, 0);
    EXPECT_EQ(cosArrayLength(cosDictGet(name, "Kids")), 1) << "the widget of page 2 stays";
    EXPECT_EQ(cosArrayLength(cosDictGet(person, "Kids")), 1) << "person.city went with its widget";
    EXPECT_EQ(names(formFields(doc)), (std::vector<std::string>{"total"}));
    flattenPages(doc, 1, 1);
    EXPECT_EQ(cosArrayLength(cosDictGet(person, "Kids")), 0);
    EXPECT_TRUE(cosDictGet(documentCatalog(doc), "AcroForm").isNull()) << "no field is left";
}

TEST(Forms, CyclicFieldTreesEnd)
{
    PDDoc doc = formFixture();
    PDField person = fieldByName(doc, "person");
    PDField name = fieldByName(doc, "person.name");
    // person.name gets its own parent as a kid.
    CosObj kids = cosDictGet(name.cosObj(), "Kids");
    cosArrayInsert(kids, cosArrayLength(kids), person.cosObj());
    EXPECT_EQ(names(formFields(doc)).size(), 2u);
    EXPECT_EQ(fieldFullName(name), "person.name");
}

} // namespace
