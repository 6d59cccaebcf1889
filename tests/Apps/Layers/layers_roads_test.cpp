// Every document made from a layered document's pages keeps its layers,
// each shown or hidden as in the source, whichever use case makes it: the
// split (the general way and the one written straight), the list and the
// control-file merges, the mail merge four ways, the imposition and Bind's
// merge, all run as a user runs them, through orvindale-batch. A source
// whose list of layers is damaged has its pages' layers copied as one group
// shown always, and the run says so. Documents changed in place keep their
// layers as they were.
#include <gtest/gtest.h>

#include <QFile>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../../Stamper/StampFixture.h"
#include "AppDataScope.h"
#include "LayerRoads.h"
#include "LayeredPdf.h"
#include "PdfFixtures.h"
#include "TestPaths.h"

namespace fs = std::filesystem;
using namespace layerroads;

namespace {

// Also when the source's lists hold entries that are no group (a null where
// a deleted group was referred to, a number): they are passed over.
TEST(LayersKept, EveryRoadKeepsTheHiddenLayerHiddenAndTheShownOneShown)
{
    const testsupport::AppDataScope appData;
    for (const bool stray : {false, true}) {
        SCOPED_TRACE(stray ? "entries that are no group" : "groups only");
        for (const Road& road : Roads()) {
            SCOPED_TRACE(road.name);
            testsupport::ScratchFolder folder;
            testsupport::LayeredPdf layered;
            layered.strayEntries = stray;
            PutInputs(folder, layered);
            std::string output;
            ASSERT_EQ(testsupport::runBatch(folder, road.arguments, output), 0) << output;
            const std::vector<std::string> outputs = OutputsOf(folder, road);
            ASSERT_FALSE(outputs.empty()) << output;
            for (const std::string& file : outputs) {
                SCOPED_TRACE(file);
                EXPECT_TRUE(AsInTheSource(testsupport::defaultViewOf(file))) << testsupport::layersOf(file);
                const std::vector<testsupport::PageColours> pages = testsupport::pageColours(file);
                ASSERT_FALSE(pages.empty());
                for (size_t page = 0; page < pages.size(); ++page) {
                    EXPECT_EQ(pages[page].red, 0) << "page " << page + 1;
                    EXPECT_GT(pages[page].blue, 0) << "page " << page + 1;
                }
            }
        }
    }
}

// A list without the default view every list must have is damaged too.
// Its pages come with every group and membership dictionary they use as
// one group, listed and shown, so that every mark shows as the note says
// in every viewer: also the orange and green squares, which show only while
// the shown group "Text" is hidden.
TEST(LayersKept, EveryRoadSaysADamagedListWasNotKeptAndShowsEveryLayerOfItsPages)
{
    const testsupport::AppDataScope appData;
    using Damage = testsupport::LayeredPdf::Damage;
    for (const auto& [damage, road] : DamagedRoads()) {
        SCOPED_TRACE(road.name);
        SCOPED_TRACE(damage == Damage::NoDefaultView ? "no default view" : "not a dictionary");
        testsupport::LayeredPdf damaged;
        damaged.damage = damage;
        testsupport::ScratchFolder folder;
        PutInputs(folder, damaged);
        std::string output;
        ASSERT_EQ(testsupport::runBatch(folder, road.arguments, output), 0) << output;
        EXPECT_NE(output.find(".pdf could not be kept: its list of layers is damaged, so every layer of its pages "
                              "shows."),
                  std::string::npos)
            << output;
        const std::vector<std::string> outputs = OutputsOf(folder, road);
        ASSERT_FALSE(outputs.empty()) << output;
        for (const std::string& file : outputs) {
            SCOPED_TRACE(file);
            EXPECT_EQ(testsupport::unlistedGroupsOf(file), "") << testsupport::layersOf(file);
            EXPECT_EQ(testsupport::groupsPagesReferTo(file), "Always shown");
            for (const auto renderer : {testsupport::Renderer::Poppler, testsupport::Renderer::MuPdf}) {
                SCOPED_TRACE(renderer == testsupport::Renderer::Poppler ? "poppler" : "mupdf");
                const std::vector<testsupport::PageColours> pages = testsupport::pageColours(file, renderer);
                ASSERT_FALSE(pages.empty());
                for (const testsupport::PageColours& page : pages) {
                    EXPECT_GT(page.red, 0);
                    EXPECT_GT(page.blue, 0);
                    EXPECT_GT(page.orange, 0);
                    EXPECT_GT(page.green, 0);
                }
            }
        }
    }
}

// A source whose list is damaged merged beside a sound one (the list, the
// control file, Bind): no page of the merged file refers to a group its
// list does not name, so poppler shows what mutool shows: every mark of
// the damaged source's pages, as the run says, and the sound one's hidden
// layer hidden, with what shows only while its shown layer is hidden.
TEST(LayersKept, AMergeOfADamagedListBesideASoundOneShowsEachAsTheRunSays)
{
    const testsupport::AppDataScope appData;
    using Damage = testsupport::LayeredPdf::Damage;
    for (const Damage damage : {Damage::NotADictionary, Damage::NoDefaultView}) {
        SCOPED_TRACE(damage == Damage::NoDefaultView ? "no default view" : "not a dictionary");
        testsupport::ScratchFolder folder;
        testsupport::LayeredPdf sound;
        sound.pages = 2;
        testsupport::LayeredPdf damaged = sound;
        damaged.damage = damage;
        damaged.nameSuffix = " (damaged)";
        fs::create_directory(folder.file("root"));
        damaged.write(folder.file("damaged.pdf"));
        damaged.write(folder.file("root/a-damaged.pdf"));
        sound.write(folder.file("sound.pdf"));
        sound.write(folder.file("root/b-sound.pdf"));
        testsupport::PdfBuilder().pages(1).write(folder.file("front.pdf"));
        std::ofstream(folder.file("control.txt")) << "-f " << folder.file("controlled.pdf") << "\n"
                                                  << folder.file("sound.pdf") << "\n"
                                                  << folder.file("damaged.pdf") << "\n";
        const struct {
            const char* name;
            std::string arguments;
            const char* output;
            // Whose each page is: the damaged source's (D) or the sound one's.
            std::string pages;
        } merges[] = {
            {"list", "--merge merged.pdf damaged.pdf sound.pdf", "merged.pdf", "DDSS"},
            {"control file", "--merge-control control.txt", "controlled.pdf", "SSDD"},
            {"Bind",
             "--exec Tolvek::BMBookmarkFolderMenuItemIName --set mAddTree:bool=false --set mRootFolder:string=root "
             "--set mSavePath:string=bound front.pdf",
             "bound.pdf", "DDSS"},
        };
        for (const auto& merge : merges) {
            SCOPED_TRACE(merge.name);
            std::string output;
            ASSERT_EQ(testsupport::runBatch(folder, merge.arguments, output), 0) << output;
            EXPECT_NE(output.find("damaged.pdf could not be kept: its list of layers is damaged, so every layer of "
                                  "its pages shows."),
                      std::string::npos)
                << output;
            const std::string file = folder.file(merge.output);
            EXPECT_EQ(testsupport::unlistedGroupsOf(file), "") << testsupport::layersOf(file);
            const std::vector<testsupport::PageColours> pages = testsupport::pageColours(file);
            ASSERT_EQ(pages.size(), merge.pages.size());
            EXPECT_EQ(testsupport::coloursShown(pages),
                      testsupport::coloursShown(testsupport::pageColours(file, testsupport::Renderer::MuPdf)));
            for (size_t page = 0; page < pages.size(); ++page) {
                EXPECT_EQ(pages[page].red > 0, merge.pages[page] == 'D') << "page " << page + 1;
                EXPECT_GT(pages[page].blue, 0) << "page " << page + 1;
            }
            for (const auto renderer : {testsupport::Renderer::Poppler, testsupport::Renderer::MuPdf}) {
                SCOPED_TRACE(renderer == testsupport::Renderer::Poppler ? "poppler" : "mupdf");
                const std::vector<std::string> marks =
                    testsupport::coloursAt(file, testsupport::layeredMarks(), renderer);
                ASSERT_EQ(marks.size(), merge.pages.size());
                for (size_t page = 0; page < marks.size(); ++page) {
                    SCOPED_TRACE(page + 1);
                    if (merge.pages[page] == 'D')
                        EXPECT_EQ(marks[page], "blue orange green");
                    else if (renderer == testsupport::Renderer::Poppler)
                        EXPECT_EQ(marks[page], "blue white white");
                    else // mupdf reads no visibility expression: it shows what one marks.
                        EXPECT_EQ(marks[page], "blue orange white");
                }
            }
        }
    }
}

// Pages of a source that hides "DRAFT" and of one that shows it, merged,
// keep their views: the general way (the sources hold a field), the way
// written straight (they hold none), and a control file.
TEST(LayersKept, AMergeOfASourceThatHidesALayerAndOneThatShowsItKeepsEachPagesView)
{
    const testsupport::AppDataScope appData;
    for (const bool fields : {true, false}) {
        SCOPED_TRACE(fields ? "with fields" : "without");
        testsupport::ScratchFolder folder;
        testsupport::LayeredPdf hiding;
        hiding.pages = 2;
        hiding.nameField = fields;
        testsupport::LayeredPdf showing = hiding;
        showing.draftShown = true;
        hiding.write(folder.file("hides.pdf"));
        showing.write(folder.file("shows.pdf"));
        std::ofstream(folder.file("control.txt")) << "-f " << folder.file("controlled.pdf") << "\n"
                                                  << folder.file("shows.pdf") << "\n"
                                                  << folder.file("hides.pdf") << "\n";
        std::string output;
        ASSERT_EQ(testsupport::runBatch(folder, "--merge merged.pdf hides.pdf shows.pdf", output), 0) << output;
        ASSERT_EQ(testsupport::runBatch(folder, "--merge-control control.txt", output), 0) << output;
        const struct {
            const char* file;
            std::string view;
            std::vector<bool> red;
        } merged[] = {{"merged.pdf", "Text+ DRAFT- Text+ DRAFT+", {false, false, true, true}},
                      {"controlled.pdf", "Text+ DRAFT+ Text+ DRAFT-", {true, true, false, false}}};
        for (const auto& each : merged) {
            SCOPED_TRACE(each.file);
            EXPECT_EQ(testsupport::defaultViewOf(folder.file(each.file)), each.view);
            const std::vector<testsupport::PageColours> pages = testsupport::pageColours(folder.file(each.file));
            ASSERT_EQ(pages.size(), 4u);
            for (size_t page = 0; page < pages.size(); ++page) {
                EXPECT_EQ(pages[page].red > 0, each.red[page]) << "page " << page + 1;
                EXPECT_GT(pages[page].blue, 0) << "page " << page + 1;
            }
        }
    }
}

// A stamp and a contents page written into a layered document: its list
// of layers is as it was, and the hidden layer stays hidden.
TEST(LayersKept, AStampAndAContentsPageLeaveTheDocumentsLayersAsTheyWere)
{
    const testsupport::AppDataScope appData;
    testsupport::ScratchFolder folder;
    testsupport::LayeredPdf layered;
    layered.full = true;
    layered.nameField = false;
    layered.write(folder.file("layered.pdf"));
    const std::string before = testsupport::layersOf(folder.file("layered.pdf"));
    ASSERT_NE(before, "");
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    stamps.push_back(stamptest::TextStamp("STAMPED"));
    std::string error;
    ASSERT_TRUE(ProfileFile::Save(*stamptest::Profile(std::move(stamps)), QString::fromStdString(folder.file("text.nxp")),
                                  error))
        << error;
    const struct {
        const char* name;
        std::string arguments;
        std::string output;
    } runs[] = {
        {"stamp", "--command StamperCmd --params text.nxp --save-as stamped.pdf layered.pdf", "stamped.pdf"},
        {"contents page",
         "--command TocCmd --set kBuildTextSource:int=1 --set mtype0:int=0 --set misFontSize0:bool=true "
         "--set mfontSize0:double=1179648 --set mfontSizeTol0:double=3276800 --output-dir out layered.pdf",
         "out/layered.pdf"},
    };
    fs::create_directory(folder.file("out"));
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        std::string output;
        ASSERT_EQ(testsupport::runBatch(folder, run.arguments, output), 0) << output;
        const std::string file = folder.file(run.output);
        EXPECT_GT(testsupport::pdfInfoPages(file), 0) << output;
        EXPECT_EQ(testsupport::layersOf(file), before);
        for (const testsupport::PageColours& page : testsupport::pageColours(file))
            EXPECT_EQ(page.red, 0);
    }
    EXPECT_EQ(testsupport::pdfInfoPages(folder.file("out/layered.pdf")), 4) << "a contents page before the three";
}

} // namespace
