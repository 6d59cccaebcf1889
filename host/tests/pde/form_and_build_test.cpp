// Pages placed as form XObjects on sheets of another document, and
// elements built from nothing: paths, text in standard and system fonts,
// colour spaces from names and from arrays.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDF.hh>

#include "PdfFixtures.h"
#include "TestPaths.h"
#include "TextPdf.h"
#include "content_fixtures.h"
#include "host/fonts.h"
#include "host/files.h"
#include "host/pde.h"
#include "host/render.h"

using namespace host;

namespace {

// The font dictionaries of a saved file, by object number.
std::set<int> fontObjects(const std::string& pdfBytes)
{
    // Counts font dictionaries by object number but leaves out /CIDFontType2, so a composite font
    // and its descendant count as one font.
    QPDF pdf;
    pdf.processMemoryFile("fonts", pdfBytes.data(), pdfBytes.size());
    std::set<int> fonts;
    for (QPDFObjectHandle object : pdf.getAllObjects())
        if (object.isDictionary() && object.getKey("/Type").isNameAndEquals("/Font") &&
            !object.getKey("/Subtype").isNameAndEquals("/CIDFontType2"))
            fonts.insert(object.getObjectID());
    return fonts;
}

// Flate-compresses `bytes` with qpdf. finish() flushes the compressor into the buffer pipeline
// before the buffer is taken.
std::string deflated(const std::string& bytes)
{
    Pl_Buffer buffer("deflated");
    Pl_Flate flate("deflate", &buffer, Pl_Flate::a_deflate);
    flate.write(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    flate.finish();
    // The caller owns the buffer returned by Pl_Buffer::getBuffer; the unique_ptr frees it after
    // its bytes are copied.
    std::unique_ptr<Buffer> data(buffer.getBuffer());
    return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
}

// A uniform scale followed by a translation of (h, v).
ASFixedMatrix placed(double scale, double h, double v)
{
    return {fixedFromDouble(scale), 0, 0, fixedFromDouble(scale), fixedFromDouble(h), fixedFromDouble(v)};
}

} // namespace

TEST(PageForms, APagePlacedTwiceSharesOneFormAndItsFonts)
{
    // The manual's second and third pages (indices 1 and 2) become forms in a new, empty document.
    PDDoc source = openDocumentFromMemory(host::readWholeFile(host::ASPathName(pdetest::manualPath())), "manual.pdf");
    PDDoc target = createDocument();
    const CosDoc targetCos = cosDocOf(target);
    // The rectangle is written as left, top, right, bottom: a sheet 1191 wide and 842 high.
    PDPage sheet = createPage(target, -1, ASFixedRect{0, fixedFromInt(842), fixedFromInt(1191), 0});
    const CosObj first = pdePageToFormXObject(acquirePage(source, 1), targetCos);
    const CosObj second = pdePageToFormXObject(acquirePage(source, 2), targetCos);
    // The form stores its stream under a single filter given by name, not as an array.
    EXPECT_EQ(cosType(cosDictGet(first, "Filter")), CosType::Name);

    PDEContent content = pdePageAcquireContent(sheet);
    // The first form is placed twice, at x 0 and 420, and the second at x 840, all at scale 0.7.
    // Each placement is its own element referring to the same form object.
    for (auto [form, matrix] : {std::pair{first, placed(0.7, 0, 0)}, {first, placed(0.7, 420, 0)}, {second, placed(0.7, 840, 0)}}) {
        PDEForm element = pdeFormCreateFromCosObj(form, matrix);
        pdeContentAddElem(content, -1, element);
        pdeRelease(element);
    }
    pdePageSetContent(sheet, content);
    pdePageReleaseContent(sheet, content);
    // Read from the source before it is closed, this is the number of font dictionaries the sheet
    // may hold if each font is copied once.
    const size_t pageFonts = documentFonts(source, 1, 2).size();
    const std::string sheetBytes = saveDocumentToMemory(target);
    closeDocument(target);
    closeDocument(source);

    // One form drawn twice, the other once, each font of the two pages once.
    PDDoc sheetDoc = openDocumentFromMemory(sheetBytes, "sheet.pdf");
    int xobjects = 0;
    // The comma expression counts the entry and then yields true to go on enumerating.
    cosEnumerate(cosDictGet(cosDictGet(acquirePage(sheetDoc, 0).dict(), "Resources"), "XObject"),
                 [&](const CosObj&, const CosObj&) { return ++xobjects, true; });
    closeDocument(sheetDoc);
    // Two resource names for three placements, so the repeated form shares one entry.
    EXPECT_EQ(xobjects, 2);
    const std::string drawn = pdetest::pageContentText(sheetBytes, 0);
    size_t placements = 0;
    // Moving past each match keeps the same " Do" from being found again.
    for (size_t at = 0; (at = drawn.find(" Do", at)) != std::string::npos; ++at)
        ++placements;
    EXPECT_EQ(placements, 3u) << drawn;
    EXPECT_EQ(fontObjects(sheetBytes).size(), pageFonts);
    // The sheet shows the pages' text, the first page twice.
    const std::string text = pdetest::pdfTextOf(sheetBytes);
    size_t headings = 0;
    for (size_t at = 0; (at = text.find("Getting started", at)) != std::string::npos; ++at)
        ++headings;
    EXPECT_EQ(headings, 2u) << text;
}

TEST(PageForms, AThousandPagesSharingOneFontYieldOneFont)
{
    // The builder's generated pages all share one font.
    const std::string bytes = testsupport::PdfBuilder().pages(1000).bytes();
    PDDoc source = openDocumentFromMemory(bytes, "many.pdf");
    PDDoc target = createDocument();
    PDPage sheet = createPage(target, -1, ASFixedRect{0, fixedFromInt(792), fixedFromInt(612), 0});
    PDEContent content = pdePageAcquireContent(sheet);
    for (int i = 0; i < pageCount(source); ++i) {
        PDEForm element = pdeFormCreateFromCosObj(pdePageToFormXObject(acquirePage(source, i), cosDocOf(target)),
                                                  placed(0.02, 12 * (i % 50), 24 * (i / 50)));
        pdeContentAddElem(content, -1, element);
        pdeRelease(element);
    }
    pdePageSetContent(sheet, content);
    pdeRelease(content);
    const std::string written = saveDocumentToMemory(target);
    closeDocument(target);
    closeDocument(source);
    // Checks the source first, so that a count of one in the output means the font was shared, not
    // copied per form.
    EXPECT_EQ(fontObjects(bytes).size(), 1u);
    EXPECT_EQ(fontObjects(written).size(), 1u);
    testsupport::ScratchFolder folder;
    testsupport::writeBytes(folder.file("sheet.pdf"), written);
    // qpdf checks the written file's structure and streams.
    EXPECT_TRUE(testsupport::qpdfCheck(folder.file("sheet.pdf")));
}

TEST(BuiltElements, MarksOfPathsAndTextInSeparationAllWithDefaultTextState)
{
    testsupport::ScratchFolder folder;
    PDDoc doc = openDocumentFromMemory(testsupport::PdfBuilder().pages(1).bytes(), "one.pdf");
    const CosDoc cos = cosDocOf(doc);
    PDPage page = acquirePage(doc, 0);
    PDEContent content = pdePageAcquireContent(page);
    const int before = pdeContentGetNumElems(content);

    // [/Separation /All /DeviceCMYK {tint transform}]
    const CosObj tint = cosNewStream(cos, "{dup dup dup}", [&] {
        const CosObj attributes = cosNewDict(cos, false);
        cosDictPut(attributes, "FunctionType", cosNewInteger(cos, false, 4));
        const CosObj domain = cosNewArray(cos, false);
        for (int v : {0, 1})
            cosArrayPut(domain, cosArrayLength(domain), cosNewInteger(cos, false, v));
        cosDictPut(attributes, "Domain", domain);
        const CosObj range = cosNewArray(cos, false);
        for (int v : {0, 1, 0, 1, 0, 1, 0, 1})
            cosArrayPut(range, cosArrayLength(range), cosNewInteger(cos, false, v));
        cosDictPut(attributes, "Range", range);
        return attributes;
    }());
    const CosObj separation = cosNewArray(cos, false);
    cosArrayPut(separation, 0, cosNewName(cos, false, atomFromString("Separation")));
    cosArrayPut(separation, 1, cosNewName(cos, false, atomFromString("All")));
    cosArrayPut(separation, 2, cosNewName(cos, false, atomFromString("DeviceCMYK")));
    cosArrayPut(separation, 3, tint);
    PDEColorSpace all = pdeColorSpaceCreate(separation);
    // One component for the tint, four for the CMYK base space.
    EXPECT_EQ(pdeColorSpaceComponents(all), 1);
    EXPECT_EQ(pdeColorSpaceBaseComponents(all), 4);
    PDEGraphicState state;
    state.fillColorSpec.space = all;
    state.fillColorSpec.value.color[0] = FixedOne;
    // The stroke uses the same space and tint as the fill.
    state.strokeColorSpec = state.fillColorSpec;
    state.lineWidth = 0x4000;

    PDEPath mark = pdePathCreate();
    pdePathAddSegment(mark, pdesegment::MoveTo, fixedFromInt(100), fixedFromInt(100), 0, 0, 0, 0);
    pdePathAddSegment(mark, pdesegment::LineTo, fixedFromInt(300), fixedFromInt(100), 0, 0, 0, 0);
    pdePathAddSegment(mark, pdesegment::CurveTo, fixedFromInt(350), fixedFromInt(150), fixedFromInt(350), fixedFromInt(200),
                      fixedFromInt(300), fixedFromInt(250));
    pdePathSetPaintOp(mark, pdepaint::Stroke);
    pdeElementSetGState(mark, state);
    // The box reaches x = 350 because it takes in the curve's control points. The curve itself
    // reaches only 337.5 at its midpoint. The fields are left, top, right, bottom.
    EXPECT_EQ(pdeElementGetBBox(mark), (ASFixedRect{fixedFromInt(100), fixedFromInt(250), fixedFromInt(350), fixedFromInt(100)}));
    pdeContentAddElem(content, -1, mark);
    pdeRelease(mark);

    // Courier from a Cos font dictionary; the 9-point size lives in the text matrix.
    PDEFontElement courier = pdeFontCreateFromCosObj(makeStandardFontDictionary(cos, "Courier"));
    PDEText label = pdeTextCreate();
    const PDETextState zero{};
    // This matrix rotates the run a quarter turn, so it goes up the page. The font size stays in
    // the matrix instead of a separate size.
    pdeTextAdd(label, 0, "sheet 1", courier, &state, &zero, ASFixedMatrix{0, 9 * FixedOne, -9 * FixedOne, 0, fixedFromInt(60), fixedFromInt(300)});
    pdeRelease(courier);
    // A system font made through the font layer, embedded.
    const std::optional<SystemFont> sans = findSystemFont("NimbusSans-Regular");
    ASSERT_TRUE(sans.has_value());
    PDEFontElement embedded = pdeFontCreate(createSystemFont(*sans, true));
    // The null states let the element fall back to its defaults for graphics and text.
    pdeTextAdd(label, 1, "embedded words", embedded, nullptr, nullptr,
               ASFixedMatrix{12 * FixedOne, 0, 0, 12 * FixedOne, fixedFromInt(100), fixedFromInt(400)});
    pdeRelease(embedded);
    // The vertical run of seven Courier characters 9 points wide each.
    EXPECT_EQ(pdeTextGetBBox(label, pdetextkind::Run, 0).top - pdeTextGetBBox(label, pdetextkind::Run, 0).bottom,
              fixedFromDouble(7 * 0.6 * 9));
    pdeContentAddElem(content, -1, label);
    pdeRelease(label);
    pdeRelease(all);

    // Two new elements: the path and the text element with its two runs.
    EXPECT_EQ(pdeContentGetNumElems(content), before + 2);
    pdePageSetContent(page, content);
    pdeRelease(content);
    const std::string path = folder.file("marks.pdf");
    const std::string bytes = saveDocumentToMemory(doc);
    closeDocument(doc);
    testsupport::writeBytes(path, bytes);

    EXPECT_TRUE(testsupport::qpdfCheck(path));
    const std::string stream = pdetest::pageContentText(bytes, 0);
    // The written stream must have no horizontal scaling operator, and it must select the
    // separation space with cs.
    EXPECT_EQ(stream.find("Tz"), std::string::npos) << stream;
    EXPECT_NE(stream.find(" cs"), std::string::npos) << stream;
    const std::string text = pdetest::pdfTextOf(bytes);
    EXPECT_NE(text.find("embedded words"), std::string::npos) << text;
    // The builder's own page text must still be present next to the added elements.
    EXPECT_NE(text.find("Page1"), std::string::npos) << text;
    std::string fonts;
    testsupport::runCommand("pdffonts " + testsupport::shellQuoted(path), fonts);
    EXPECT_NE(fonts.find("Courier"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("NimbusSans-Regular"), std::string::npos) << fonts;
    // The hairline is drawn in full-strength black.
    const double zoom = 8;
    const QImage image = renderPage(QByteArray::fromStdString(bytes), 0, zoom).convertToFormat(QImage::Format_RGB32);
    int darkest = 255;
    for (int dy = -3; dy <= 3; ++dy)
        darkest = std::min(darkest, qGray(image.pixel(int(200 * zoom), int((792 - 100) * zoom) + dy)));
    EXPECT_LT(darkest, 64);
}

TEST(BuiltElements, AnExtendedGraphicStateEndsWithTheElementThatUsesIt)
{
    PDDoc doc = createDocument();
    const CosDoc cos = cosDocOf(doc);
    PDPage page = createPage(doc, -1, ASFixedRect{0, fixedFromInt(100), fixedFromInt(200), 0});
    // An indirect dictionary holding only a fill alpha of 0.5. It is given to the first box alone.
    const CosObj half = cosNewDict(cos, true);
    cosDictPut(half, "ca", cosNewReal(cos, false, 0.5));
    PDEColorSpace rgb = pdeColorSpaceCreateFromName(atomFromString("DeviceRGB"));
    PDEContent content = pdePageAcquireContent(page);
    for (int i = 0; i < 2; ++i) {
        PDEPath box = pdePathCreate();
        // Each rectangle is 80 by 80, starting at x 10 and 110, y 10.
        pdePathAddSegment(box, pdesegment::Rect, fixedFromInt(10 + 100 * i), fixedFromInt(10), fixedFromInt(80),
                          fixedFromInt(80), 0, 0);
        pdePathSetPaintOp(box, pdepaint::Fill);
        PDEGraphicState state;
        state.fillColorSpec.space = rgb;
        state.fillColorSpec.value.color[0] = FixedOne;
        // Only the first box gets the half alpha. The second box shows whether that state stays in
        // force after the element that used it.
        if (i == 0)
            state.extGState = half;
        pdeElementSetGState(box, state);
        pdeContentAddElem(content, -1, box);
        pdeRelease(box);
    }
    pdeRelease(rgb);
    pdePageSetContent(page, content);
    pdeRelease(content);
    const std::string bytes = saveDocumentToMemory(doc);
    closeDocument(doc);
    const QImage image = renderPage(QByteArray::fromStdString(bytes), 0, 1).convertToFormat(QImage::Format_RGB32);
    // At zoom 1 on a page 100 high, pixel (50,50) lies inside the first box and (150,50) inside
    // the second.
    EXPECT_GT(qGreen(image.pixel(50, 50)), 100);  // half-transparent red over white
    EXPECT_LT(qGreen(image.pixel(150, 50)), 20);  // full red
    EXPECT_GT(qRed(image.pixel(150, 50)), 240);
}

TEST(BuiltElements, AMarkedSpanGivesItsTextInPlaceOfItsGlyphs)
{
    PDDoc doc = createDocument();
    PDPage page = createPage(doc, -1, ASFixedRect{0, fixedFromInt(200), fixedFromInt(400), 0});
    PDEFontElement courier = pdeFontCreateFromCosObj(makeStandardFontDictionary(cosDocOf(doc), "Courier"));
    PDEContent content = pdePageAcquireContent(page);
    const PDETextState zero{};
    const auto addText = [&](PDEContent into, const char* bytes, int y) {
        PDEText text = pdeTextCreate();
        pdeTextAdd(text, 0, bytes, courier, nullptr, &zero,
                   ASFixedMatrix{12 * FixedOne, 0, 0, 12 * FixedOne, fixedFromInt(20), fixedFromInt(y)});
        pdeContentAddElem(into, -1, text);
        pdeRelease(text);
    };
    // The glyphs "xyz" stand for a Greek word; a plain sequence is only marked.
    PDEContainer span = pdeContainerCreate(atomFromString("Span"), "<< /ActualText <FEFF039B03CC03B303BF03C2> >>");
    addText(pdeContainerGetContent(span), "xyz", 150);
    pdeContentAddElem(content, -1, span);
    pdeRelease(span);
    // An empty property string makes the container write a plain BMC, which the stream check below
    // looks for.
    PDEContainer plain = pdeContainerCreate(atomFromString("Note"), "");
    addText(pdeContainerGetContent(plain), "plain", 100);
    pdeContentAddElem(content, -1, plain);
    pdeRelease(plain);
    pdeRelease(courier);
    pdePageSetContent(page, content);
    pdeRelease(content);
    const std::string bytes = saveDocumentToMemory(doc);
    closeDocument(doc);

    const std::string stream = pdetest::pageContentText(bytes, 0);
    EXPECT_NE(stream.find("/Note BMC"), std::string::npos) << stream;
    const std::string text = pdetest::pdfTextOf(bytes);
    EXPECT_NE(text.find("\u039b\u03cc\u03b3\u03bf\u03c2"), std::string::npos) << text;
    // The glyphs of the span must not reach the extracted text; the plain sequence's glyphs must.
    EXPECT_EQ(text.find("xyz"), std::string::npos) << text;
    EXPECT_NE(text.find("plain"), std::string::npos) << text;

    // Read again, the sequences are containers holding their text.
    PDDoc again = openDocumentFromMemory(bytes, "again.pdf");
    PDEContent read = pdePageAcquireContent(acquirePage(again, 0));
    // Both containers come back as the only top-level elements.
    ASSERT_EQ(pdeContentGetNumElems(read), 2);
    PDEElement first = pdeContentGetElem(read, 0);
    ASSERT_EQ(pdeGetType(first), pdetype::Container);
    EXPECT_STREQ(atomToString(pdeContainerGetTag(first)), "Span");
    EXPECT_EQ(pdeGetType(pdeContentGetElem(pdeContainerGetContent(first), 0)), pdetype::Text);
    pdeRelease(read);
    closeDocument(again);
}

TEST(PageForms, NewResourcesNeverTakeANameInUse)
{
    PDDoc doc = createDocument();
    const CosDoc cos = cosDocOf(doc);
    PDPage page = createPage(doc, -1, ASFixedRect{0, fixedFromInt(100), fixedFromInt(200), 0});
    const auto makeForm = [&](const char* content) {
        const CosObj attributes = cosNewDict(cos, false);
        cosDictPut(attributes, "Subtype", cosNewName(cos, false, atomFromString("Form")));
        const CosObj box = cosNewArray(cos, false);
        for (int v : {0, 0, 50, 50})
            cosArrayPut(box, cosArrayLength(box), cosNewInteger(cos, false, v));
        cosDictPut(attributes, "BBox", box);
        return cosNewStream(cos, content, attributes);
    };
    // The page already uses the name Fm1 for this form, both in its resources and in its content.
    const CosObj existing = makeForm("0 0 50 50 re f");
    const CosObj resources = cosNewDict(cos, false);
    const CosObj xobjects = cosNewDict(cos, false);
    cosDictPut(xobjects, "Fm1", existing);
    cosDictPut(resources, "XObject", xobjects);
    cosDictPut(page.dict(), "Resources", resources);
    // An empty CosObj stands for no attribute dictionary.
    cosDictPut(page.dict(), "Contents", cosNewStream(cos, "/Fm1 Do", CosObj()));

    PDEContent content = pdePageAcquireContent(page);
    // A different form placed 100 units to the right. It must get a new resource name and leave
    // Fm1 bound to the existing form.
    PDEForm added = pdeFormCreateFromCosObj(makeForm("0 0 25 25 re f"), placed(1, 100, 0));
    pdeContentAddElem(content, -1, added);
    pdeRelease(added);
    pdePageSetContent(page, content);
    pdeRelease(content);

    std::map<std::string, CosObj> names;
    cosEnumerate(cosDictGet(cosDictGet(page.dict(), "Resources"), "XObject"), [&](const CosObj& key, const CosObj& value) {
        names[atomToString(cosNameValue(key))] = value;
        return true;
    });
    ASSERT_EQ(names.size(), 2u);
    // Fm1 still maps to the very same object.
    EXPECT_EQ(names["Fm1"], existing);
    const std::string drawn = cosStreamData(cosDictGet(page.dict(), "Contents"), CosStreamMode::Decoded);
    // Each resource name is drawn by its own Do in the written content.
    for (const auto& [name, form] : names)
        EXPECT_NE(drawn.find("/" + name + " Do"), std::string::npos) << drawn;
    closeDocument(doc);
}

TEST(PageForms, APageOfOneContentStreamKeepsItsEncodedBytes)
{
    // A page whose content is one stream under two filters: the form holds
    // the same encoded bytes under the same filters, never the content
    // inflated (a small file can inflate to gigabytes).
    PDDoc source =
        openDocumentFromMemory(testsupport::buildTextPdf({testsupport::pageWithLine("Layered")}), "layered.pdf");
    const CosObj contents = cosDictGet(acquirePage(source, 0).dict(), "Contents");
    ASSERT_EQ(cosType(contents), CosType::Stream);
    const CosDoc sourceCos = cosDocOf(source);
    // A filter array naming FlateDecode twice, matching the two rounds of compression below.
    const CosObj twice = cosNewArray(sourceCos, false, 2);
    cosArrayPut(twice, 0, cosNewName(sourceCos, false, atomFromString("FlateDecode")));
    cosArrayPut(twice, 1, cosNewName(sourceCos, false, atomFromString("FlateDecode")));
    const std::string text = cosStreamData(contents, CosStreamMode::Decoded);
    // Compressed twice, so decoding has to apply both filters to get back `text`.
    const std::string layered = deflated(deflated(text));
    const CosObj attributes = cosNewDict(sourceCos, false);
    cosDictPut(attributes, "Filter", twice);
    cosDictPut(acquirePage(source, 0).dict(), "Contents", cosNewStream(sourceCos, layered, attributes));

    PDDoc target = createDocument();
    const CosObj form = pdePageToFormXObject(acquirePage(source, 0), cosDocOf(target));
    // The form's raw bytes equal the doubly compressed page stream, so nothing was decoded and
    // encoded again.
    EXPECT_EQ(cosStreamData(form, CosStreamMode::Raw), layered);
    EXPECT_EQ(cosArrayLength(cosDictGet(form, "Filter")), 2);
    // Decoding through both filters still gives the page's original content.
    EXPECT_EQ(cosStreamData(form, CosStreamMode::Decoded), text);
    closeDocument(target);
    closeDocument(source);
}
