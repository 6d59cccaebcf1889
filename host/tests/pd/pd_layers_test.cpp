// The layers (optional content) documents made from other documents' pages
// keep: by page insertion, in page files written straight from the
// sources, and in pages made into forms of another document. Read back with
// qpdf and rendered with pdftoppm.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LayeredPdf.h"
#include "PdfFixtures.h"
#include "TestPaths.h"
#include "host/layers.h"
#include "host/page_files.h"
#include "host/pde.h"

using namespace host;

namespace {

// One way of making a new file of pages of several documents, each with
// the pages listed.
struct Way {
    const char* name;
    std::function<void(const std::vector<std::pair<PDDoc, std::vector<int>>>& sources, const std::string& path)> make;
};

void save(const PDDoc& doc, const std::string& path)
{
    saveDocument(doc, ASPathName(path), saveflags::Full);
    closeDocument(doc);
}

const Way Insertion{"page insertion", [](const auto& sources, const std::string& path) {
                        PDDoc target = createDocument();
                        for (const auto& [source, pages] : sources)
                            insertPageList(target, AfterLastPage, source, pages, 0);
                        save(target, path);
                    }};
const Way PageByPage{"page insertion, a page a call", [](const auto& sources, const std::string& path) {
                         PDDoc target = createDocument();
                         for (const auto& [source, pages] : sources)
                             for (int page : pages)
                                 insertPages(target, AfterLastPage, source, page, 1, insertflags::All);
                         save(target, path);
                     }};
const Way PageFile{"page file", [](const auto& sources, const std::string& path) {
                       PageFileWriter writer{ASPathName(path)};
                       PageFileWriter::SourceOptions options;
                       options.formFields = true;
                       for (const auto& [source, pages] : sources)
                           ASSERT_EQ(writer.addPages(source, pages, options), PageFileResult::Written);
                       ASSERT_EQ(writer.finish(), PageFileResult::Written);
                   }};
const Way SharedPageFile{"page file sharing parts", [](const auto& sources, const std::string& path) {
                             PageFileWriter writer{ASPathName(path)};
                             PageFileWriter::SourceOptions options;
                             options.formFields = true;
                             options.shareParts = true;
                             for (const auto& [source, pages] : sources)
                                 ASSERT_EQ(writer.addPages(source, pages, options), PageFileResult::Written);
                             ASSERT_EQ(writer.finish(), PageFileResult::Written);
                         }};
// Each page drawn whole on a page of its own, as imposition places pages.
const Way Forms{"pages made into forms", [](const auto& sources, const std::string& path) {
                    PDDoc target = createDocument();
                    for (const auto& [source, pages] : sources) {
                        for (int index : pages) {
                            PDPage page = acquirePage(source, index);
                            const CosObj form = pdePageToFormXObject(page, cosDocOf(target));
                            PDPage sheet = createPage(target, AfterLastPage, pageBox(page, PageBox::Media));
                            PDEContent content = pdePageAcquireContent(sheet);
                            PDEForm element = pdeFormCreateFromCosObj(form, ASFixedMatrix{});
                            pdeContentAddElem(content, -1, element);
                            pdeRelease(element);
                            pdePageSetContent(sheet, content);
                            pdePageReleaseContent(sheet, content);
                            releasePage(sheet);
                            releasePage(page);
                        }
                    }
                    save(target, path);
                }};

class PdLayers : public ::testing::Test {
protected:
    PDDoc open(const testsupport::LayeredPdf& fixture, const std::string& name)
    {
        fixture.write(folder.file(name));
        return openDocument(ASPathName(folder.file(name)));
    }
    testsupport::ScratchFolder folder;
};

// Every part of the source's list that the pages kept use comes along, and
// nothing of the group no page uses: the groups, each with its state (the
// base state written out), the order with its label, the radio-button set,
// the locked groups, the usage and intent, and the alternative view.
TEST_F(PdLayers, EveryWayKeepsTheGroupsThePagesUseWithTheSourcesViews)
{
    testsupport::LayeredPdf fixture;
    fixture.full = true;
    fixture.pages = 2;
    const std::string all =
        "<< /Configs [ << /BaseState /Unchanged /Name (Print) /OFF [ Text ] /ON [ DRAFT Note Stamp Extra ] >> ] "
        "/D << /AS [ << /Category [ /Print ] /Event /Print /OCGs [ DRAFT ] >> ] /Intent /View /Locked [ DRAFT ] "
        "/Name (Layers) /OFF [ DRAFT Stamp Extra ] /ON [ Text Note ] /Order [ [ (Marks) Text DRAFT ] Note ] "
        "/RBGroups [ [ DRAFT ] ] >> /OCGs [ Text DRAFT Note Stamp Extra ] >>";
    // A page at a time, the second page first: the group of the first
    // page's annotation joins last.
    const std::string noteLast =
        "<< /Configs [ << /BaseState /Unchanged /Name (Print) /OFF [ Text ] /ON [ DRAFT Stamp Extra Note ] >> ] "
        "/D << /AS [ << /Category [ /Print ] /Event /Print /OCGs [ DRAFT ] >> ] /Intent /View /Locked [ DRAFT ] "
        "/Name (Layers) /OFF [ DRAFT Stamp Extra ] /ON [ Text Note ] /Order [ [ (Marks) Text DRAFT ] Note ] "
        "/RBGroups [ [ DRAFT ] ] >> /OCGs [ Text DRAFT Stamp Extra Note ] >>";
    // Pages made into forms leave their annotations behind, and the group
    // only an annotation uses with them.
    const std::string withoutAnnotations =
        "<< /Configs [ << /BaseState /Unchanged /Name (Print) /OFF [ Text ] /ON [ DRAFT Stamp Extra ] >> ] "
        "/D << /AS [ << /Category [ /Print ] /Event /Print /OCGs [ DRAFT ] >> ] /Intent /View /Locked [ DRAFT ] "
        "/Name (Layers) /OFF [ DRAFT Stamp Extra ] /ON [ Text ] /Order [ [ (Marks) Text DRAFT ] ] "
        "/RBGroups [ [ DRAFT ] ] >> /OCGs [ Text DRAFT Stamp Extra ] >>";
    const std::vector<std::pair<const Way*, std::string>> cases{
        {&Insertion, all},      {&PageByPage, noteLast},         {&PageFile, all},
        {&SharedPageFile, all}, {&Forms, withoutAnnotations}};
    PDDoc source = open(fixture, "layered.pdf");
    for (const auto& [way, expected] : cases) {
        SCOPED_TRACE(way->name);
        const std::string out = folder.file(std::string(way->name) + ".pdf");
        way->make({{source, {1, 0}}}, out);
        std::string report;
        EXPECT_TRUE(testsupport::qpdfCheck(out, &report)) << report;
        EXPECT_EQ(testsupport::layersOf(out), expected);
        // As in the source: the blue band and the green stamp's form shown
        // only where their groups are, the red block hidden.
        const std::vector<testsupport::PageColours> colours = testsupport::pageColours(out);
        ASSERT_EQ(colours.size(), 2u);
        for (const auto& page : colours) {
            EXPECT_GT(page.blue, 0);
            EXPECT_EQ(page.red, 0);
            EXPECT_EQ(page.green, 0);
        }
    }
    closeDocument(source);
}

// Pages of a source that hides "DRAFT" and of one that shows it keep their
// views side by side: each source's groups are groups of their own.
TEST_F(PdLayers, PagesOfSourcesThatHideAndShowALayerKeepTheirViews)
{
    testsupport::LayeredPdf hiding;
    hiding.pages = 2;
    testsupport::LayeredPdf showing = hiding;
    showing.draftShown = true;
    PDDoc hides = open(hiding, "hides.pdf");
    PDDoc shows = open(showing, "shows.pdf");
    for (const Way* way : {&Insertion, &PageByPage, &PageFile, &Forms}) {
        SCOPED_TRACE(way->name);
        const std::string out = folder.file(std::string(way->name) + ".pdf");
        way->make({{hides, {0, 1}}, {shows, {1, 0}}}, out);
        EXPECT_EQ(testsupport::defaultViewOf(out), "Text+ DRAFT- Text+ DRAFT+");
        const std::vector<testsupport::PageColours> colours = testsupport::pageColours(out);
        ASSERT_EQ(colours.size(), 4u);
        const bool red[] = {false, false, true, true};
        for (size_t page = 0; page < 4; ++page) {
            SCOPED_TRACE(page);
            EXPECT_GT(colours[page].blue, 0);
            EXPECT_EQ(colours[page].red > 0, red[page]);
        }
    }
    closeDocument(hides);
    closeDocument(shows);
}

// Each page's blue band and the orange and green squares of a LayeredPdf,
// as each renderer draws them.
std::vector<std::string> marksDrawn(const std::string& file, testsupport::Renderer renderer)
{
    return testsupport::coloursAt(file, testsupport::layeredMarks(), renderer);
}

const testsupport::Renderer Renderers[] = {testsupport::Renderer::Poppler, testsupport::Renderer::MuPdf};

// A source whose list of layers is damaged (also one without the default
// view every list must have) is said to be so; its pages are
// copied with every group and membership dictionary they use as one group,
// listed and shown, so that every mark shows as the note says and as
// viewers show the source: also what shows only while a group is hidden
// (the orange and the green squares), the annotation's and the form
// XObject's groups, and the membership dictionary of the full document.
TEST_F(PdLayers, ADamagedListIsSaidAndThePagesShowEveryMarkInEveryViewer)
{
    using Damage = testsupport::LayeredPdf::Damage;
    for (const Damage damage : {Damage::NotADictionary, Damage::GroupsNotAnArray, Damage::NoDefaultView,
                                Damage::DefaultViewNotADictionary}) {
        for (const bool full : {false, true}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(damage)) + (full ? " full" : " simple"));
            testsupport::LayeredPdf fixture;
            fixture.damage = damage;
            fixture.full = full;
            PDDoc source = open(fixture, "damaged.pdf");
            EXPECT_TRUE(layersDamaged(source));
            EXPECT_EQ(layersNotKeptNote(source),
                      "The layers of damaged.pdf could not be kept: its list of layers is damaged, so every layer of "
                      "its pages shows.");
            for (const Way* way : {&Insertion, &PageByPage, &PageFile, &SharedPageFile, &Forms}) {
                SCOPED_TRACE(way->name);
                const std::string out = folder.file(std::string(way->name) + std::to_string(static_cast<int>(damage))
                                                    + (full ? "f" : "s") + ".pdf");
                way->make({{source, {0, 1, 2}}}, out);
                std::string report;
                EXPECT_TRUE(testsupport::qpdfCheck(out, &report)) << report;
                EXPECT_EQ(testsupport::layersOf(out),
                          "<< /D << /Locked [ Always shown ] /ON [ Always shown ] >> /OCGs [ Always shown ] >>");
                EXPECT_EQ(testsupport::groupsPagesReferTo(out), "Always shown");
                for (const auto renderer : Renderers) {
                    SCOPED_TRACE(renderer == testsupport::Renderer::Poppler ? "poppler" : "mupdf");
                    EXPECT_EQ(marksDrawn(out, renderer), std::vector<std::string>(3, "blue orange green"));
                    for (const auto& page : testsupport::pageColours(out, renderer))
                        EXPECT_GT(page.red, 0);
                    // The form XObject's green stamp.
                    if (full)
                        EXPECT_EQ(testsupport::coloursAt(out, {{480, 745}}, renderer),
                                  std::vector<std::string>(3, "green"));
                }
            }
            closeDocument(source);
        }
    }
    PDDoc sound = open(testsupport::LayeredPdf{}, "sound.pdf");
    EXPECT_FALSE(layersDamaged(sound));
    EXPECT_EQ(layersNotKeptNote(sound), "");
    closeDocument(sound);
}

// Pages of a source whose list is damaged beside pages of a sound one,
// either first: every group a page of the new file refers to is listed;
// every viewer shows every mark of the damaged source's pages and hides
// what the sound one hides: its hidden layer, and what shows only while a
// shown group is hidden. (The page file that shares parts is the mail
// merge's, over one form.)
TEST_F(PdLayers, PagesOfADamagedListBesideASoundOneReferToListedGroupsOnly)
{
    using Damage = testsupport::LayeredPdf::Damage;
    testsupport::LayeredPdf sound;
    sound.pages = 2;
    PDDoc sounds = open(sound, "sound.pdf");
    for (const auto& [damage, damagedFirst] : {std::pair{Damage::NotADictionary, true}, {Damage::NotADictionary, false},
                                               {Damage::NoDefaultView, true}, {Damage::NoDefaultView, false}}) {
        SCOPED_TRACE(damagedFirst ? "damaged first" : "sound first");
        SCOPED_TRACE(damage == Damage::NoDefaultView ? "no default view" : "not a dictionary");
        testsupport::LayeredPdf damaged = sound;
        damaged.damage = damage;
        damaged.nameSuffix = " (damaged)";
        PDDoc damages = open(damaged, damage == Damage::NoDefaultView ? "no-default.pdf" : "damaged.pdf");
        for (const Way* way : {&Insertion, &PageByPage, &PageFile, &SharedPageFile, &Forms}) {
            SCOPED_TRACE(way->name);
            const std::string out = folder.file(std::string(way->name) + (damagedFirst ? "-d" : "-s")
                                                + std::to_string(static_cast<int>(damage)) + ".pdf");
            if (damagedFirst)
                way->make({{damages, {0, 1}}, {sounds, {0, 1}}}, out);
            else
                way->make({{sounds, {0, 1}}, {damages, {0, 1}}}, out);
            std::string report;
            EXPECT_TRUE(testsupport::qpdfCheck(out, &report)) << report;
            EXPECT_EQ(testsupport::unlistedGroupsOf(out), "");
            EXPECT_EQ(testsupport::groupsPagesReferTo(out), "Always shown DRAFT Text");
            const std::string view = testsupport::defaultViewOf(out);
            EXPECT_EQ(view, damagedFirst ? "Always shown+ Text+ DRAFT-" : "Text+ DRAFT- Always shown+");
            const std::vector<testsupport::PageColours> colours = testsupport::pageColours(out);
            ASSERT_EQ(colours.size(), 4u);
            EXPECT_EQ(testsupport::coloursShown(colours),
                      testsupport::coloursShown(testsupport::pageColours(out, testsupport::Renderer::MuPdf)));
            for (size_t page = 0; page < 4; ++page) {
                SCOPED_TRACE(page);
                EXPECT_GT(colours[page].blue, 0);
                EXPECT_EQ(colours[page].red > 0, (page < 2) == damagedFirst);
            }
            for (const auto renderer : Renderers) {
                SCOPED_TRACE(renderer == testsupport::Renderer::Poppler ? "poppler" : "mupdf");
                const std::vector<std::string> marks = marksDrawn(out, renderer);
                ASSERT_EQ(marks.size(), 4u);
                for (size_t page = 0; page < 4; ++page) {
                    SCOPED_TRACE(page);
                    if ((page < 2) == damagedFirst)
                        EXPECT_EQ(marks[page], "blue orange green");
                    else if (renderer == testsupport::Renderer::Poppler)
                        EXPECT_EQ(marks[page], "blue white white");
                    else // mupdf reads no visibility expression: it shows what one marks.
                        EXPECT_EQ(marks[page], "blue orange white");
                }
            }
        }
        closeDocument(damages);
    }
    closeDocument(sounds);
}

// Entries of the lists that are no group (a null where a deleted group was
// referred to, a number) are passed over as viewers pass over them: the
// list is sound, and the hidden layer stays hidden.
TEST_F(PdLayers, AnEntryThatIsNoGroupIsPassedOver)
{
    testsupport::LayeredPdf fixture;
    fixture.strayEntries = true;
    PDDoc source = open(fixture, "stray.pdf");
    EXPECT_FALSE(layersDamaged(source));
    EXPECT_EQ(layersNotKeptNote(source), "");
    for (const Way* way : {&Insertion, &PageFile, &Forms}) {
        SCOPED_TRACE(way->name);
        const std::string out = folder.file(std::string(way->name) + ".pdf");
        way->make({{source, {0, 1, 2}}}, out);
        std::string report;
        EXPECT_TRUE(testsupport::qpdfCheck(out, &report)) << report;
        EXPECT_EQ(testsupport::layersOf(out),
                  "<< /D << /Name (Default) /OFF [ DRAFT ] /ON [ Text ] /Order [ Text DRAFT ] >> /OCGs [ Text DRAFT ] "
                  ">>");
        const std::vector<testsupport::PageColours> colours = testsupport::pageColours(out);
        ASSERT_EQ(colours.size(), 3u);
        for (const auto& page : colours) {
            EXPECT_EQ(page.red, 0);
            EXPECT_GT(page.blue, 0);
        }
    }
    closeDocument(source);
}

// Pages inserted into a document with layers of its own: pages without
// layers leave its list as it is; layered pages join it, the document's own
// groups showing as they did.
TEST_F(PdLayers, ADocumentsOwnLayersStayAsTheyWere)
{
    testsupport::LayeredPdf own;
    own.full = true;
    own.nameField = false;
    own.write(folder.file("own.pdf"));
    const std::string before = testsupport::layersOf(folder.file("own.pdf"));
    testsupport::PdfBuilder().pages(2).write(folder.file("plain.pdf"));
    testsupport::LayeredPdf showing;
    showing.draftShown = true;
    showing.nameField = false;
    showing.write(folder.file("shows.pdf"));

    PDDoc target = openDocument(ASPathName(folder.file("own.pdf")));
    PDDoc plain = openDocument(ASPathName(folder.file("plain.pdf")));
    insertPages(target, AfterLastPage, plain, 0, AllPages, 0);
    saveDocument(target, ASPathName(folder.file("plus-plain.pdf")), saveflags::Full, SaveMode::WriteCopy);
    EXPECT_EQ(testsupport::layersOf(folder.file("plus-plain.pdf")), before);

    PDDoc shows = openDocument(ASPathName(folder.file("shows.pdf")));
    insertPages(target, AfterLastPage, shows, 0, 1, 0);
    save(target, folder.file("plus-layers.pdf"));
    EXPECT_EQ(testsupport::defaultViewOf(folder.file("plus-layers.pdf")),
              "Text+ DRAFT- Unused+ Note+ Stamp- Extra- Text+ DRAFT+");
    const std::vector<testsupport::PageColours> colours = testsupport::pageColours(folder.file("plus-layers.pdf"));
    ASSERT_EQ(colours.size(), 6u);
    for (size_t page = 0; page < 6; ++page)
        EXPECT_EQ(colours[page].red > 0, page == 5) << page;
    closeDocument(plain);
    closeDocument(shows);
}

} // namespace
