// A source whose list of layers lists an array again, the array itself
// (an /Order that holds itself twice) or its parent twice, 40 levels deep:
// the layers are kept walking each array once, so every road ends by
// itself at once (a walk of each listing took twice as long at each level,
// for good), and a stop signal ends a run over it cancelled, as any run.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "AppDataScope.h"
#include "BoundedRun.h"
#include "LayerRoads.h"
#include "LayeredPdf.h"
#include "PdfFixtures.h"
#include "SpawnedBatch.h"
#include "TestPaths.h"

namespace fs = std::filesystem;
using namespace layerroads;

namespace {

using Order = testsupport::LayeredPdf::Order;

struct OrderKind {
    const char* name;
    Order order;
};
const OrderKind kOrders[] = {{"an /Order that holds itself twice", Order::ListsItselfTwice},
                             {"40 levels, each listed twice by its parent", Order::SharedLevels}};

// Bounds only, so that a run that does not end fails the test instead of
// holding it for ever; a walk of each array once ends far within them.
testsupport::RunBounds Bounds()
{
    testsupport::RunBounds bounds;
    bounds.cpuSeconds = 90;
    bounds.wallSeconds = 300;
    return bounds;
}

std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

TEST(LayersOrderWalk, EveryRoadEndsByItselfAndKeepsTheLayersAsTheSourceShowsThem)
{
    const testsupport::AppDataScope appData;
    for (const OrderKind& kind : kOrders) {
        SCOPED_TRACE(kind.name);
        for (const Road& road : Roads()) {
            SCOPED_TRACE(road.name);
            testsupport::ScratchFolder folder;
            testsupport::LayeredPdf layered;
            layered.order = kind.order;
            PutInputs(folder, layered);
            const testsupport::BoundedRun run = testsupport::runBatchBounded(folder, Words(road.arguments), Bounds());
            ASSERT_FALSE(run.killed) << run.output;
            ASSERT_EQ(run.signal, 0) << run.output;
            ASSERT_EQ(run.status, 0) << run.output;
            const std::vector<std::string> outputs = OutputsOf(folder, road);
            ASSERT_FALSE(outputs.empty()) << run.output;
            for (const std::string& file : outputs) {
                SCOPED_TRACE(file);
                std::string report;
                EXPECT_TRUE(testsupport::qpdfCheck(file, &report)) << report;
                EXPECT_TRUE(AsInTheSource(testsupport::defaultViewOf(file))) << testsupport::layersOf(file);
                // Each array once: "Text" under "DRAFT", and no array again
                // under it.
                const std::string layers = testsupport::layersOf(file);
                EXPECT_NE(layers.find("/Order [ DRAFT [ Text ]"), std::string::npos) << layers;
                EXPECT_EQ(layers.find("[ Text ["), std::string::npos) << layers;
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

// Enough pages that each run is still at work, for a good while, once it
// has opened its input.
constexpr int kPages = 5000;
// A bound only (see Bounds).
constexpr int kEndSeconds = 240;

TEST(LayersOrderWalk, ARunStoppedBySigtermEndsCancelledWithNothingWritten)
{
    // The roads stopped, each with the input it reads.
    const std::pair<std::string, std::string> stopped[] = {
        {"list merge", "layered.pdf"}, {"split", "layered.pdf"}, {"imposition", "layered.pdf"},
        {"Bind's merge", "root/layered.pdf"}};
    for (const OrderKind& kind : kOrders) {
        SCOPED_TRACE(kind.name);
        for (const Road& road : Roads()) {
            const auto input = std::find_if(std::begin(stopped), std::end(stopped),
                                            [&](const auto& each) { return each.first == road.name; });
            if (input == std::end(stopped))
                continue;
            SCOPED_TRACE(road.name);
            const testsupport::AppDataScope appData;
            testsupport::ScratchFolder folder;
            testsupport::LayeredPdf layered;
            layered.order = kind.order;
            layered.pages = kPages;
            PutInputs(folder, layered);
            const std::vector<std::string> before = folder.entryNames();
            const testsupport::SignalledOnOpen end =
                testsupport::RunSignalledOnOpen(Words(road.arguments), folder.path(), folder.file("output.txt"),
                                                folder.file(input->second), SIGTERM, kEndSeconds);
            ASSERT_TRUE(end.opened) << end.output;
            ASSERT_FALSE(end.killed) << end.output;
            EXPECT_EQ(end.signal, 0) << end.output;
            EXPECT_EQ(end.status, 3) << end.output;
            EXPECT_NE(end.output.find(": cancelled\n"), std::string::npos) << end.output;
            std::vector<std::string> after = folder.entryNames();
            after.erase(std::remove(after.begin(), after.end(), "output.txt"), after.end());
            EXPECT_EQ(after, before);
            EXPECT_TRUE(fs::is_empty(folder.file("out"))) << "an output was written";
        }
    }
}

} // namespace
