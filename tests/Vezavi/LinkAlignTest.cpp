// Aligning the selected links along an edge or a centre line as seen on
// screen, on pages shown upright or turned.
#include "LinkFixture.h"
#include "Vezavi/Ui/Tool/CLinkAlignDlg.h"
#include "Vezavi/Engine/Shared/CLinkStuff.h"

#include <QImage>
#include <QPushButton>
#include <vector>

using namespace linktest;

namespace {

class LinkAlign : public LinkFixture {
protected:
    // Returns page 0's link rectangles after aligning them. Only the first selected links join the
    // selection; the default of 99 takes in every link these tests make.
    std::vector<Box> Align(const std::vector<Box>& boxes, long mode, int rotation = 0, size_t selected = 99)
    {
        host::AVDoc* doc = openWithLinks(boxes, 3, rotation);
        CAnnotSelection* selection = UAnnotToolUtils::StartNewSelection(doc, 0);
        const auto annots = annotsOn(doc, 0);
        for (size_t i = 0; i < annots.size() && i < selected; ++i)
            selection->AddAnnot(new CPDFAnnot(annots[i]), 1);
        // AlignSelectedAnnots is given only the mode and no document, so the selection started
        // above for this document is what it must move.
        CLinkStuff::AlignSelectedAnnots(mode);
        std::vector<Box> result;
        for (const host::PDAnnot& annot : annotsOn(doc, 0))
            result.push_back(Points(host::annotRect(annot)));
        // Closing the document here means each call starts from the original boxes, so cases run
        // in a loop never see an earlier case's moves.
        host::closeDoc(doc);
        return result;
    }
};

// The 0.01 tolerance lets thirds such as 186.6667 match. A size mismatch returns from this helper
// only, and the test goes on.
void ExpectBoxes(const std::vector<Box>& actual, const std::vector<Box>& expected, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].left, expected[i].left, 0.01) << what << " link " << i;
        EXPECT_NEAR(actual[i].bottom, expected[i].bottom, 0.01) << what << " link " << i;
        EXPECT_NEAR(actual[i].right, expected[i].right, 0.01) << what << " link " << i;
        EXPECT_NEAR(actual[i].top, expected[i].top, 0.01) << what << " link " << i;
    }
}

} // namespace

TEST(LinkAlignRotation, ScreenDirectionsBecomePageDirections)
{
    // Rows are the turns 0, 90, 180 and 270 degrees, and columns are modes 0 to 5. Row 0 leaves
    // every mode alone; at 90 degrees, for example, mode 0 becomes 4 and mode 4 becomes 1.
    const long expected[4][6] = {{0, 1, 2, 3, 4, 5}, {4, 3, 5, 0, 1, 2}, {1, 0, 2, 4, 3, 5}, {3, 4, 5, 1, 0, 2}};
    for (int turn = 0; turn < 4; ++turn)
        for (long mode = 0; mode < 6; ++mode)
            EXPECT_EQ(CLinkStuff::ChangeAlignTypeToMatchPageRotation(mode, static_cast<short>(turn * 90)),
                      expected[turn][mode])
                << turn * 90 << " degrees, mode " << mode;
    // A turn that is not a multiple of 90, or a mode outside 0 to 5, comes back unchanged.
    EXPECT_EQ(CLinkStuff::ChangeAlignTypeToMatchPageRotation(3, 45), 3);
    EXPECT_EQ(CLinkStuff::ChangeAlignTypeToMatchPageRotation(7, 90), 7);
}

TEST_F(LinkAlign, ThreeLinksLineUpOnEachEdgeAndCentreKeepingTheirSize)
{
    // Widths 100, 60, 40; heights 20, 40, 30; horizontal centres 150, 220,
    // 340; vertical centres 710, 620, 515.
    const std::vector<Box> links = {{100, 700, 200, 720}, {190, 600, 250, 640}, {320, 500, 360, 530}};
    // Edges move to the outermost edge: left 100, right 360, top 720, bottom 500. Centres move to
    // the mean: horizontal (150+220+340)/3 = 236.6667, so the 100-wide link spans 186.6667 to
    // 286.6667; vertical (710+620+515)/3 = 615, so the 20-high link spans 605 to 625.
    struct Case {
        long mode;
        const char* what;
        std::vector<Box> expected;
    } cases[] = {
        {CLinkStuff::kAlignLeft, "left", {{100, 700, 200, 720}, {100, 600, 160, 640}, {100, 500, 140, 530}}},
        {CLinkStuff::kAlignRight, "right", {{260, 700, 360, 720}, {300, 600, 360, 640}, {320, 500, 360, 530}}},
        {CLinkStuff::kAlignTop, "top", {{100, 700, 200, 720}, {190, 680, 250, 720}, {320, 690, 360, 720}}},
        {CLinkStuff::kAlignBottom, "bottom", {{100, 500, 200, 520}, {190, 500, 250, 540}, {320, 500, 360, 530}}},
        {CLinkStuff::kAlignCenterHorizontal,
         "centre",
         {{186.6667, 700, 286.6667, 720}, {206.6667, 600, 266.6667, 640}, {216.6667, 500, 256.6667, 530}}},
        {CLinkStuff::kAlignCenterVertical,
         "middle",
         {{100, 605, 200, 625}, {190, 595, 250, 635}, {320, 600, 360, 630}}},
    };
    for (const Case& c : cases)
        ExpectBoxes(Align(links, c.mode), c.expected, c.what);
}

TEST_F(LinkAlign, OnATurnedPageTheButtonsActAsSeen)
{
    // At 270 degrees the horizontal centres 150 and 180 meet at their mean 165. That puts the
    // 100-wide link at 115 to 215 and the 60-wide link at 135 to 195.
    const std::vector<Box> links = {{100, 600, 200, 630}, {150, 500, 210, 520}};
    // Turned 90 degrees: "left" on screen is the lowest bottom edge.
    ExpectBoxes(Align(links, CLinkStuff::kAlignLeft, 90), {{100, 500, 200, 530}, {150, 500, 210, 520}}, "90 left");
    // Turned 180 degrees: "top" on screen is the lowest bottom edge too.
    ExpectBoxes(Align(links, CLinkStuff::kAlignTop, 180), {{100, 500, 200, 530}, {150, 500, 210, 520}}, "180 top");
    // Turned 270 degrees: centre vertical aligns the horizontal centres.
    ExpectBoxes(Align(links, CLinkStuff::kAlignCenterVertical, 270),
                {{115, 600, 215, 630}, {135, 500, 195, 520}}, "270 middle");
}

TEST_F(LinkAlign, OneSelectedLinkStaysWhereItIs)
{
    const std::vector<Box> links = {{100, 600, 200, 630}, {150, 500, 210, 520}};
    // With selected at 1 only the first link is in the selection, and aligning a single link
    // leaves both boxes as they were.
    ExpectBoxes(Align(links, CLinkStuff::kAlignLeft, 0, 1), links, "one link");
}

TEST_F(LinkAlign, ThePaletteButtonsAlignTheFrontDocumentsSelection)
{
    host::AVDoc* doc = openWithLinks({{100, 600, 200, 630}, {150, 500, 210, 520}});
    CAnnotSelection* selection = UAnnotToolUtils::StartNewSelection(doc, 0);
    for (const host::PDAnnot& annot : annotsOn(doc, 0))
        selection->AddAnnot(new CPDFAnnot(annot), 1);
    // The palette is never given a document; its buttons act on the selection started above. After
    // "right" the first link's right edge reaches 210, the larger right edge, and after "bottom"
    // its bottom reaches 500.
    auto* palette = new CLinkAlignDlg;
    EXPECT_EQ(palette->windowTitle(), "Align Palette");
    palette->findChild<QPushButton*>("pushButton_3")->click(); // right
    EXPECT_NEAR(Points(host::annotRect(annotsOn(doc, 0)[0])).right, 210, 0.01);
    palette->findChild<QPushButton*>("pushButton_6")->click(); // bottom
    EXPECT_NEAR(Points(host::annotRect(annotsOn(doc, 0)[0])).bottom, 500, 0.01);
    palette->reject();
    delete palette;
}

// Each button shows a picture of what it does, and the six pictures differ.
TEST(LinkAlignPalette, EveryButtonShowsItsOwnPicture)
{
    // Each of the six named buttons must exist and render a 44 by 44 icon. Each icon is compared
    // with every icon already collected.
    CLinkAlignDlg palette;
    EXPECT_FALSE(palette.windowIcon().isNull());
    std::vector<QImage> pictures;
    for (const char* name : {"pushButton", "pushButton_2", "pushButton_3", "pushButton_4", "pushButton_5", "pushButton_6"}) {
        auto* button = palette.findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        const QImage picture = button->icon().pixmap(QSize(44, 44)).toImage();
        ASSERT_FALSE(picture.isNull()) << name << " shows no picture";
        for (const QImage& other : pictures)
            EXPECT_NE(picture, other) << name << " shows the picture of another button";
        pictures.push_back(picture);
    }
}
