// The page-content wrappers: the reference rules, element lists and
// clips, matrices, names, and the search for the image inside forms.
#include <gtest/gtest.h>

#include <string>

#include "Libraries/Corvale/Cos/UCosKeys.h"
#include "Libraries/Corvale/Pde/C2DVector.h"
#include "Libraries/Corvale/Pde/CPDEBuilders.h"
#include "Libraries/Corvale/Pde/CPDEClip.h"
#include "Libraries/Corvale/Pde/CPDEContent.h"
#include "Libraries/Corvale/Pde/CPDEForm.h"
#include "Libraries/Corvale/Pde/CPDEImage.h"
#include "Libraries/Corvale/Pde/UAcroFormUtils.h"
#include "PdfFixtures.h"
#include "TestPaths.h"
#include "TextPdf.h"
#include "host/pd.h"
#include "host/pde.h"
#include "host/view_documents.h"
#include "host/view_page_view.h"

using namespace host;

namespace {

// Builds a fixed matrix from doubles so expectations can be written in plain numbers.
ASFixedMatrix matrix(double a, double b, double c, double d, double h, double v)
{
    return {fixedFromDouble(a), fixedFromDouble(b), fixedFromDouble(c), fixedFromDouble(d), fixedFromDouble(h),
            fixedFromDouble(v)};
}

// A document with one page and the XObjects the form tests place.
class FormFixture : public ::testing::Test {
protected:
    // Opens a one-page document from memory and makes an unnamed 1 by 1 image with 8-bit
    // DeviceGray samples; every form made by the fixture names this image /Im.
    void SetUp() override
    {
        UCosKeys::InitializeCosKeys();
        doc = openDocumentFromMemory(testsupport::PdfBuilder().pages(1).bytes(), "forms.pdf");
        cos = cosDocOf(doc);
        image = makeImage(false);
    }
    void TearDown() override { closeDocument(doc); }

    CosObj name(const char* text) { return cosNewName(cos, false, atomFromString(text)); }

    // With `named` set, the image gets /Name Im7, which CPDEImage::GetName reports. The stream
    // holds one zero byte, the single sample.
    CosObj makeImage(bool named)
    {
        const CosObj attributes = cosNewDict(cos, false);
        cosDictPut(attributes, "Type", name("XObject"));
        cosDictPut(attributes, "Subtype", name("Image"));
        cosDictPut(attributes, "Width", cosNewInteger(cos, false, 1));
        cosDictPut(attributes, "Height", cosNewInteger(cos, false, 1));
        cosDictPut(attributes, "BitsPerComponent", cosNewInteger(cos, false, 8));
        cosDictPut(attributes, "ColorSpace", name("DeviceGray"));
        if (named)
            cosDictPut(attributes, "Name", name("Im7"));
        return cosNewStream(cos, std::string(1, '\0'), attributes);
    }

    // A form whose content is `content`, naming /Im the image and /Fx `inner`.
    CosObj makeForm(const std::string& content, const CosObj& inner = CosObj())
    {
        // Every form gets the box 0 0 100 100 and the fixture's image as /Im; /Fx is added only
        // when `inner` is not null.
        const CosObj attributes = cosNewDict(cos, false);
        cosDictPut(attributes, "Type", name("XObject"));
        cosDictPut(attributes, "Subtype", name("Form"));
        const CosObj box = cosNewArray(cos, false);
        for (int v : {0, 0, 100, 100})
            cosArrayPut(box, cosArrayLength(box), cosNewInteger(cos, false, v));
        cosDictPut(attributes, "BBox", box);
        const CosObj resources = cosNewDict(cos, false);
        const CosObj xobjects = cosNewDict(cos, false);
        cosDictPut(xobjects, "Im", image);
        if (!inner.isNull())
            cosDictPut(xobjects, "Fx", inner);
        cosDictPut(resources, "XObject", xobjects);
        cosDictPut(attributes, "Resources", resources);
        return cosNewStream(cos, content, attributes);
    }

    PDDoc doc;
    CosDoc cos;
    CosObj image;
};

} // namespace

// The hold flag decides whether the wrapper adds a reference, and dontRelease decides whether it
// gives that reference back at destruction. A path starting at 1 stays at 1 with flag 0, goes to 2
// and back to 1 with flag 1, and stays at 2 when dontRelease is also set.
TEST(PdeWrappers, WrappersGiveBackExactlyTheReferencesTheyTook)
{
    PDEElement path = pdePathCreate();
    struct Case {
        const char* what;
        unsigned char hold;
        unsigned char dontRelease;
        int after; // references once the wrapper is gone
    };
    const Case cases[] = {
        {"hold flag 0 leaves the count alone", 0, 0, 1},
        {"hold flag 1 takes one and gives it back", 1, 0, 1},
        {"hold flag 1 kept on destruction", 1, 1, 2},
    };
    for (const Case& c : cases) {
        {
            CPDEElement wrapper(path, c.hold);
            EXPECT_EQ(path->references, 1 + c.hold) << c.what;
            wrapper.SetDontReleaseOnDestruct(c.dontRelease);
        }
        EXPECT_EQ(path->references, c.after) << c.what;
        // References left by the kept case are released so each case starts again at one.
        while (path->references > 1)
            pdeRelease(path);
    }
    pdeRelease(path);

    // A text made with one extra reference outlives its wrapper with exactly that one.
    PDEObject kept = nullptr;
    {
        CPDEText text(1);
        kept = text.GetPDEObject();
        EXPECT_EQ(kept->references, 2);
    }
    EXPECT_EQ(kept->references, 1);
    EXPECT_EQ(pdeGetType(kept), pdetype::Text);
    // The extra reference kept past the wrapper is the test's to release.
    pdeRelease(kept);
    {
        CPDEText text(0);
        EXPECT_EQ(text.GetPDEObject()->references, 1); // the wrapper's own, dropped at its end
    }
}

TEST(PdeWrappers, ClipsAndContentsRemoveWhatTheyAreAskedTo)
{
    PDEClip clip = pdeClipCreate();
    std::vector<PDEElement> paths;
    for (int i = 0; i < 5; ++i) {
        paths.push_back(pdePathCreate());
        pdeClipAddElem(clip, -1, paths.back());
        // The clip holds its own reference to each path, so the creator's reference is dropped at
        // once; the pointers stay valid for the comparisons below.
        pdeRelease(paths.back());
    }
    {
        CPDEClip wrapped(clip);
        // RemoveElems(2, -1) removes everything from index 2 to the end, leaving the first two
        // paths in their order.
        wrapped.RemoveElems(2, -1);
        ASSERT_EQ(wrapped.GetNumElems(), 2);
        EXPECT_EQ(wrapped.GetElem(0), paths[0]);
        EXPECT_EQ(wrapped.GetElem(1), paths[1]);
    }
    pdeRelease(clip);

    CPDEContent content(pdeContentCreate());
    pdeRelease(content); // the wrapper holds the only reference now
    PDEElement repeated = pdePathCreate();
    PDEElement other = pdePathCreate();
    for (PDEElement element : {other, repeated, other, repeated, other})
        content.AddElem(element, -1);
    // RemoveElem takes out every occurrence: five elements with two copies of `repeated` become 3.
    // A second call on an element no longer present changes nothing.
    EXPECT_EQ(content.GetElemIndex(repeated), 1);
    content.RemoveElem(repeated);
    EXPECT_EQ(content.GetNumElems(), 3);
    EXPECT_EQ(content.GetElemIndex(repeated), -1);
    content.RemoveElem(repeated);
    EXPECT_EQ(content.GetNumElems(), 3);
    pdeRelease(repeated);
    pdeRelease(other);
}

// ConcatMatrix applies the translation after the element's own scale, so scale 2 followed by a
// move of (10, 20) gives (2, 0, 0, 2, 10, 20). The clip path's move of (5, 5) also takes the
// translation and becomes (15, 25).
TEST(PdeWrappers, ConcatenatingAMatrixAppliesItAfterTheElementsOwnAndToItsClip)
{
    PDEElement path = pdePathCreate();
    pdeElementSetMatrix(path, matrix(2, 0, 0, 2, 0, 0));
    PDEClip clip = pdeClipCreate();
    PDEElement clipPath = pdePathCreate();
    pdeElementSetMatrix(clipPath, matrix(1, 0, 0, 1, 5, 5));
    pdeClipAddElem(clip, 0, clipPath);
    pdeElementSetClip(path, clip);
    {
        CPDEElement element(path, 1);
        ASFixedMatrix translation = matrix(1, 0, 0, 1, 10, 20);
        element.ConcatMatrix(&translation, 1);
        EXPECT_EQ(*element.GetMatrix(), matrix(2, 0, 0, 2, 10, 20));
    }
    EXPECT_EQ(pdeElementGetMatrix(clipPath), matrix(1, 0, 0, 1, 15, 25));
    pdeRelease(clipPath);
    pdeRelease(clip);
    pdeRelease(path);
    // The length of (3, 4) is sqrt(9 + 16) = 5.
    EXPECT_DOUBLE_EQ(C2DVector(3, 4).GetLength(), 5);
}

// GetName reads the /Name entry of the XObject behind the element; a text element and an image
// without /Name both give NullAtom.
TEST_F(FormFixture, NamesComeFromTheXObjectsNameEntry)
{
    CPDEText text(0);
    EXPECT_EQ(text.GetName(doc), NullAtom);
    const ASFixedMatrix place = matrix(10, 0, 0, 10, 0, 0);
    CPDEImage unnamed(pdeImageCreateFromCosObj(image, place));
    // After the creator's reference is released, the wrapper holds the image's only reference.
    pdeRelease(unnamed);
    EXPECT_EQ(unnamed.GetName(doc), NullAtom);
    CosObj named = makeImage(true);
    CPDEImage withName(pdeImageCreateFromCosObj(named, place));
    pdeRelease(withName);
    EXPECT_STREQ(atomToString(withName.GetName(doc)), "Im7");
}

// Each case checks four things: whether the form holds more than a single image (nonSingle),
// whether GetFirstImage finds an image, whether GetFirstImageInForm finds one (0 when found, 1
// when not), and the matrix the search reports. In the nested case, the outer move (30, 40) adds
// to the image's own (5, 5), giving (20, 0, 0, 10, 35, 45). For the image beside an empty form,
// GetFirstImage reports nothing while GetFirstImageInForm still finds the image.
TEST_F(FormFixture, TheImageInsideFormsIsFoundWithTheMatrixThatPlacesIt)
{
    const std::string drawImage = "q 20 0 0 10 5 5 cm /Im Do Q";
    struct Case {
        const char* what;
        std::string content;
        bool nested;
        bool nonSingle;
        bool firstImageFound;
        bool inFormFound;
        ASFixedMatrix inFormMatrix;
    };
    const ASFixedMatrix imageMatrix = matrix(20, 0, 0, 10, 5, 5);
    const ASFixedMatrix untouched = matrix(7, 0, 0, 7, 0, 0);
    const Case cases[] = {
        {"one image", drawImage, false, false, true, true, imageMatrix},
        {"a form holding one image", "q 1 0 0 1 30 40 cm /Fx Do Q", true, false, true, true, matrix(20, 0, 0, 10, 35, 45)},
        {"an image and a path", drawImage + " 0 0 m 1 1 l S", false, true, true, true, imageMatrix},
        {"an image and an empty form", drawImage + " /Fy Do", false, true, false, true, imageMatrix},
        {"nothing", "", false, true, false, false, untouched},
    };
    const CosObj innerForm = makeForm(drawImage);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CosObj formObject = makeForm(c.content, c.nested ? innerForm : CosObj());
        // Only the case whose content names /Fy gets an empty form under that name.
        if (c.content.find("/Fy") != std::string::npos)
            cosDictPut(cosDictGet(cosDictGet(formObject, "Resources"), "XObject"), "Fy", makeForm(""));
        CPDEForm form(formObject, CosObj(), nullptr);
        // A form made without a placement matrix reports the all-zero matrix.
        EXPECT_EQ(*form.GetMatrix(), ASFixedMatrix{});
        EXPECT_EQ(form.IsNonSingleImageForm(), c.nonSingle ? 1 : 0);
        PDEElement first = form.GetFirstImage();
        EXPECT_EQ(first != nullptr, c.firstImageFound);
        if (first) {
            EXPECT_EQ(pdeGetType(first), pdetype::Image);
            // The owning form is the outer form itself only when the image is drawn directly in
            // it, not through /Fx.
            EXPECT_EQ(form.GetOwningFormOfFirstImage() == static_cast<PDEForm>(form), !c.nested);
        }
        // `found` starts at scale 7, so a miss shows as this matrix left unchanged.
        CAcroMatrix found(untouched);
        EXPECT_EQ(UAcroFormUtils::GetFirstImageInForm(form, found), c.inFormFound ? 0 : 1);
        ASFixedMatrix result;
        found.SetFixedMatrix(result);
        EXPECT_EQ(result, c.inFormMatrix);
    }
}

// The page holds an outer form shifted by (100, 200) around a form moved by (30, 40), which draws
// the image at (20, 0, 0, 10, 5, 5). The image therefore ends up at 5 + 30 + 100 = 135 and 5 + 40
// + 200 = 245.
TEST_F(FormFixture, OnAPageOnlyTopLevelFormsAreSearchedAndHitTestsReachTheImage)
{
    PDPage page = acquirePage(doc, 0);
    const CosObj outer = makeForm("q 1 0 0 1 30 40 cm /Fx Do Q", makeForm("q 20 0 0 10 5 5 cm /Im Do Q"));
    {
        CPDEContent content(page);
        CPDEForm placed(outer, CosObj(), nullptr);
        ASFixedMatrix shift = matrix(1, 0, 0, 1, 100, 200);
        placed.SetMatrix(&shift);
        content.AddElem(placed, -1);
        // SetPDEContent returns 1 when it writes the content. The enclosing scope ends this
        // wrapper before a fresh CPDEContent rereads page 0.
        ASSERT_EQ(content.SetPDEContent(), 1);
    }
    CPDEContent content(doc, 0);
    PDEForm top = nullptr;
    // Keeps the last top-level form element found on the page.
    for (long i = 0; i < content.GetNumElems(); ++i)
        if (pdeGetType(content.GetElem(i)) == pdetype::Form)
            top = content.GetElem(i);
    ASSERT_NE(top, nullptr);
    CAcroMatrix m;
    EXPECT_EQ(UAcroFormUtils::GetFirstImageInFormOnPage(&content, top, m), 0);
    ASFixedMatrix result;
    m.SetFixedMatrix(result);
    EXPECT_EQ(result, matrix(20, 0, 0, 10, 135, 245));
    // The inner form is no top-level element: not found, identity left.
    PDEForm inner = pdeContentGetElem(pdeFormGetContent(top), 0);
    EXPECT_EQ(UAcroFormUtils::GetFirstImageInFormOnPage(&content, inner, m), 1);
    m.SetFixedMatrix(result);
    EXPECT_EQ(result, ASFixedMatrix{});

    // The image spans (135, 245) to (155, 255) on the page.
    AVDoc* avDoc = openDocFromPDDoc(doc);
    AVPageView* view = avDoc->pageView();
    CPDEElement element(top, 1);
    struct Probe {
        double h, v;
        bool hit;
    };
    // (140, 250) lies inside 135 to 155 by 245 to 255; (160, 250) lies to the right of it, and
    // (40, 40) lies far outside.
    for (const Probe& probe : {Probe{140, 250, true}, Probe{160, 250, false}, Probe{40, 40, false}}) {
        ASFixedPoint point{fixedFromDouble(probe.h), fixedFromDouble(probe.v)};
        EXPECT_EQ(element.IsAtPoint(point, doc, 0, view), probe.hit ? 1 : 0) << probe.h << " " << probe.v;
    }
    StRgnHandle outline(element.GetElementRgn(view), 1);
    ASSERT_NE(static_cast<OpaqueRgnHandle*>(outline), nullptr);
    EXPECT_EQ(static_cast<OpaqueRgnHandle*>(outline)->points.size(), 5u);
    // The outline of a single-image form is the image's square under the
    // image's own matrix, the forms' matrices left out: (5, 5) to (25, 15).
    const host::AVDevPoint inside = view->pagePointToDevice({fixedFromInt(15), fixedFromInt(10)});
    const host::AVDevPoint outside = view->pagePointToDevice({fixedFromInt(145), fixedFromInt(250)});
    // Region points are relative to the view's aperture, so the aperture's left and top are
    // subtracted before PtInRgn.
    EXPECT_TRUE(PtInRgn({static_cast<host::AVDevCoord>(inside.x - view->aperture().left),
                         static_cast<host::AVDevCoord>(inside.y - view->aperture().top)}, outline));
    EXPECT_FALSE(PtInRgn({static_cast<host::AVDevCoord>(outside.x - view->aperture().left),
                          static_cast<host::AVDevCoord>(outside.y - view->aperture().top)}, outline));

    // A refresh redraws the element's area at once.
    const int draws = view->drawCount();
    element.RefreshElement(avDoc);
    EXPECT_EQ(view->drawCount(), draws + 1);
}

// Paper size comes from the matrix columns: width is the length of (a, b) and height the length of
// (c, d). Both (200, 0) and (0, 200) have length 200, so the turned image is still 200 by 100.
TEST_F(FormFixture, ImagesAnswerTheirSizeOnPaperAndTheirSamples)
{
    CPDEImage upright(pdeImageCreateFromCosObj(image, matrix(200, 0, 0, 100, 10, 10)));
    pdeRelease(upright);
    EXPECT_NEAR(upright.GetPaperWidth(), 200, 1e-3);
    EXPECT_NEAR(upright.GetPaperHeight(), 100, 1e-3);
    CPDEImage turned(pdeImageCreateFromCosObj(image, matrix(0, 200, -100, 0, 10, 10)));
    pdeRelease(turned);
    EXPECT_NEAR(turned.GetPaperWidth(), 200, 1e-3);
    EXPECT_NEAR(turned.GetPaperHeight(), 100, 1e-3);
    EXPECT_EQ(upright.GetWidth(), 1);
    EXPECT_EQ(upright.GetBitsPerComponent(), 8);
    EXPECT_EQ(upright.GetSamplesPerPixel(0), 1);
    EXPECT_EQ(upright.GetSamplesPerPixel(1), 1); // no base space: its own
    EXPECT_EQ(upright.IsCosObj(), 1);
    EXPECT_EQ(upright.GetDataLen(), 1u);
}

// An image made with a Flate filter reports its data as encoded with a nonzero encoded length,
// while GetData gives back the original samples. After SetData the stream reads the new samples,
// and the filter array still holds its one filter.
TEST_F(FormFixture, ImagesMadeFromSamplesKeepThemCompressedAndTakeNewOnes)
{
    PDEColorSpace rgb = pdeColorSpaceCreateFromName(atomFromString("DeviceRGB"));
    PDEImageAttrs attrs;
    attrs.width = 2;
    attrs.height = 1;
    attrs.bitsPerComponent = 8;
    PDEFilterArray flate{{atomFromString("FlateDecode")}};
    unsigned char samples[] = {255, 0, 0, 0, 0, 255};
    CPDEImage image(static_cast<PDEImage>(nullptr));
    ASFixedMatrix place = matrix(20, 0, 0, 10, 0, 0);
    // Two pixels of three 8-bit samples each make 2 × 1 × 3 = 6 bytes.
    image.CreateImage(cos, &attrs, &place, 0, rgb, &flate, nullptr, samples, sizeof samples);
    pdeRelease(rgb);
    EXPECT_EQ(image.GetSamplesPerPixel(0), 3);
    EXPECT_EQ(image.GetFilterArray(nullptr), 1);
    unsigned int encoded = 0;
    EXPECT_EQ(image.DataIsEncoded(&encoded), 1);
    EXPECT_GT(encoded, 0u);
    ASSERT_EQ(image.GetDataLen(), sizeof samples);
    unsigned char back[sizeof samples];
    image.GetData(back);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back), sizeof back), std::string(reinterpret_cast<char*>(samples), sizeof samples));

    unsigned char green[] = {0, 255, 0, 0, 255, 0};
    image.SetData(0, green, sizeof green);
    std::unique_ptr<ASStream> stream = image.GetDataStm(0);
    std::string read(sizeof green, '\0');
    EXPECT_EQ(stream->readBytes(read.data(), read.size()), sizeof green);
    EXPECT_EQ(read, std::string(reinterpret_cast<char*>(green), sizeof green));
    EXPECT_EQ(image.GetFilterArray(nullptr), 1);
}

// Tags belong to the wrapped object and key: a tag added on `a` is not seen under key 8 or on `b`,
// and RemoveTag clears it. Dump writes "Content" and then one line per element, indented by two
// spaces.
TEST(PdeWrappers, TagsAreKeptPerObjectAndDumpsGoLineByLineToTheFile)
{
    PDEElement first = pdePathCreate();
    PDEElement second = pdePathCreate();
    int data = 0;
    {
        CPDEElement a(first, 1), b(second, 1);
        a.AddTag(7, &data);
        EXPECT_EQ(a.GetTag(7), &data);
        EXPECT_EQ(a.GetTag(8), nullptr);
        EXPECT_EQ(b.GetTag(7), nullptr);
        a.RemoveTag(7);
        EXPECT_EQ(a.GetTag(7), nullptr);
    }
    pdeRelease(second);

    PDEContent content = pdeContentCreate();
    pdeContentAddElem(content, -1, first);
    // The content's reference keeps `first` alive after the test releases its own.
    pdeRelease(first);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
        CPDEContent wrapped(content);
        wrapped.Dump(1, file);
    }
    pdeRelease(content);
    std::rewind(file);
    char line[256];
    std::vector<std::string> lines;
    while (std::fgets(line, sizeof line, file))
        lines.push_back(line);
    std::fclose(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Content\n");
    EXPECT_EQ(lines[1].rfind("  Path", 0), 0u) << lines[1];
}

// With the PDE area lowered to version 3.0, CPDEPath::Create throws a PluginError whose message
// contains the failed version assertion. Versions are reset before the check so later tests run at
// the default version.
TEST(PdeWrappers, AHostTooOldForPageContentStopsWithTheAssertion)
{
    setAreaVersion(Area::PDE, makeVersion(3, 0));
    std::string message;
    try {
        CPDEPath path;
        path.Create();
    } catch (const PluginError& error) {
        message = error.what();
    }
    resetAreaVersions();
    EXPECT_NE(message.find("gPDFEditWriteVersion >=PDFEditWriteHFT_VERSION_4"), std::string::npos) << message;
}

// Each source page is converted into the sheet's document as a form stream with its resources; the
// /BBox width is 612, and the forms are placed at scale 0.3, 200 units apart.
TEST(PdeWrappers, PageContentConvertedToFormsSharesFontsOnTheSheet)
{
    // Three pages of one source, each converted into the sheet's document
    // and placed as a form; their one font comes over once.
    PDDoc source = openDocumentFromMemory(testsupport::PdfBuilder().pages(3).bytes(), "source.pdf");
    PDDoc sheetDoc = openDocumentFromMemory(testsupport::PdfBuilder().pages(1).bytes(), "sheet.pdf");
    const CosDoc target = cosDocOf(sheetDoc);
    PDEFilterArray flate{{atomFromString("FlateDecode")}};
    {
        CPDEContent sheet(sheetDoc, 0);
        for (long page = 0; page < 3; ++page) {
            CPDEContent content(source, page);
            host::CosObj contents, resources;
            content.ConvertToCosObj(target, &flate, *content.GetAttrs(), &contents, &resources, 18);
            EXPECT_EQ(cosType(cosDictGet(contents, "BBox")), CosType::Array);
            EXPECT_EQ(cosIntegerValue(cosArrayGet(cosDictGet(contents, "BBox"), 2)), 612);
            ASFixedMatrix place = matrix(0.3, 0, 0, 0.3, 200.0 * page, 0);
            CPDEForm form(contents, resources, &place);
            sheet.AddElem(form, -1);
        }
        ASSERT_EQ(sheet.SetPDEContent(), 1);
    }
    const std::string bytes = saveDocumentToMemory(sheetDoc);
    closeDocument(sheetDoc);
    closeDocument(source);
    PDDoc check = openDocumentFromMemory(bytes, "check.pdf");
    int fonts = 0, forms = 0;
    // Scans object numbers 1 to 399, counting dictionaries with /BaseFont as fonts and streams
    // with a /BBox as forms.
    for (int number = 1; number < 400; ++number) {
        const CosObj object = cosObjectByNumber(cosDocOf(check), number);
        if (cosType(object) == CosType::Dictionary && cosDictKnown(object, "BaseFont"))
            ++fonts;
        if (cosType(object) == CosType::Stream && !cosDictGet(object, "BBox").isNull())
            ++forms;
    }
    closeDocument(check);
    EXPECT_EQ(forms, 3);
    EXPECT_EQ(fonts, 2); // the sheet's own and the one the three pages share
    // The saved bytes are written to a file so the text extractor can find the label of each of
    // the three placed pages.
    testsupport::ScratchFolder folder;
    testsupport::writeBytes(folder.file("sheet.pdf"), bytes);
    const std::string text = testsupport::pdfText(folder.file("sheet.pdf"));
    for (const char* label : {"Page1", "Page2", "Page3"})
        EXPECT_NE(text.find(label), std::string::npos) << text;
}
