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
#include "PseudoTerminal.h"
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
                // Each array once: "Text" under "DRAFT", in the default view
                // and the alternative one.
                EXPECT_NE(testsupport::layersOf(file).find("/Order [ DRAFT [ Text ] ]"), std::string::npos)
                    << testsupport::layersOf(file);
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

// Enough pages that each run is still at work, for a good while, when its
// progress shows.
constexpr int kPages = 1500;
// A bound only (see Bounds).
constexpr int kEndSeconds = 240;

TEST(LayersOrderWalk, ARunStoppedBySigtermEndsCancelledWithNothingWritten)
{
    const char* stopped[] = {"list merge", "split", "imposition", "Bind's merge"};
    for (const OrderKind& kind : kOrders) {
        SCOPED_TRACE(kind.name);
        for (const Road& road : Roads()) {
            if (std::find(std::begin(stopped), std::end(stopped), std::string(road.name)) == std::end(stopped))
                continue;
            SCOPED_TRACE(road.name);
            const testsupport::AppDataScope appData;
            testsupport::ScratchFolder folder;
            testsupport::LayeredPdf layered;
            layered.order = kind.order;
            layered.pages = kPages;
            PutInputs(folder, layered);
            const std::vector<std::string> before = folder.entryNames();
            testsupport::PseudoTerminal terminal;
            ASSERT_NE(terminal.side(), "") << "no pseudo-terminal";
            const std::string outputPath = folder.file("output.txt");
            const pid_t pid =
                testsupport::SpawnBatch(Words(road.arguments), folder.path(), outputPath, terminal.side());
            ASSERT_GT(pid, 0);
            const bool working = terminal.waitFor("progress: ");
            kill(pid, SIGTERM);
            const testsupport::SpawnedEnd end = testsupport::WaitForBatchWithin(pid, outputPath, kEndSeconds);
            ASSERT_TRUE(working) << end.output;
            EXPECT_FALSE(end.killed) << end.output;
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
