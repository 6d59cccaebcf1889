// Runners side by side, as users start them with xargs -P: several
// orvindale-batch processes at once over many small files, all writing into
// one output folder, one settings file and one shared log. Every output must
// be right, every report must get a name of its own, the settings file must
// be whole, and the log must hold each result line once and untorn.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "PdfFixtures.h"
#include "TestPaths.h"

using testsupport::runCommand;
using testsupport::shellQuoted;
namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 60;
constexpr int kRunners = 6;
const char* const kSettingsFile = "data/Tolvek/PDF Orvindale/Settings/OrvindaleSettings.osetf";

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    if (fs::exists(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class BatchSideBySide : public ::testing::Test {
protected:
    // `files` small documents in `folder`: file i has i % 3 + 1 pages, a
    // bookmark to each page and a link on its first page to its last.
    std::vector<std::string> MakeInputs(const std::string& folder)
    {
        fs::create_directories(scratch.file(folder));
        std::vector<std::string> names;
        for (int i = 0; i < kFiles; ++i) {
            const int pages = i % 3 + 1;
            testsupport::PdfBuilder builder;
            for (int page = 0; page < pages; ++page)
                builder.page().text("file " + std::to_string(i) + " page " + std::to_string(page + 1)).bookmark(
                    "Page " + std::to_string(page + 1), page);
            builder.linkToDest(0, pages - 1);
            char name[32];
            std::snprintf(name, sizeof name, "f%04d.pdf", i);
            builder.write(scratch.file(folder + "/" + name));
            names.push_back(folder + "/" + name);
        }
        return names;
    }

    // Runs the runner once per input, kRunners at a time, all sharing one
    // data folder, one temporary folder and one log file; answers xargs'
    // exit status.
    int RunSideBySide(const std::vector<std::string>& inputs, const std::string& arguments,
                      const std::string& dataFolder = "data")
    {
        std::ofstream list(scratch.file("inputs"));
        for (const std::string& input : inputs)
            list << input << '\n';
        list.close();
        fs::create_directories(scratch.file("tmp"));
        std::string output;
        return runCommand("cd " + shellQuoted(scratch.path().string()) + " && XDG_DATA_HOME=\"$PWD/" + dataFolder +
                              "\" TMPDIR=\"$PWD/tmp\" timeout 300 xargs -P " + std::to_string(kRunners) +
                              " -n 1 " + testsupport::binDir() + "/orvindale-batch --plugin-dir " +
                              shellQuoted(testsupport::pluginDir()) + " " + arguments + " < inputs > log 2>&1",
                          output);
    }

    // Every line of the log is "INPUT: done", once for each input.
    void ExpectOneDoneLineEach(const std::vector<std::string>& inputs)
    {
        std::map<std::string, int> seen;
        for (const std::string& line : Lines(Read(scratch.file("log")))) {
            const size_t cut = line.rfind(": done");
            if (cut == std::string::npos || cut + 6 != line.size()) {
                ADD_FAILURE() << "unexpected or torn log line: " << line;
                continue;
            }
            ++seen[line.substr(0, cut)];
        }
        for (const std::string& input : inputs)
            EXPECT_EQ(seen[input], 1) << input;
        EXPECT_EQ(seen.size(), inputs.size());
    }

    testsupport::ScratchFolder scratch;
};

TEST_F(BatchSideBySide, RunnersIntoOneFolderWriteEveryOutputAndKeepLogAndSettingsWhole)
{
    const std::vector<std::string> inputs = MakeInputs("in");
    // The settings file as one runner alone leaves it in a fresh data folder.
    std::string output;
    ASSERT_EQ(runCommand("cd " + shellQuoted(scratch.path().string()) + " && XDG_DATA_HOME=\"$PWD/alone\" " +
                             testsupport::binDir() + "/orvindale-batch --plugin-dir " +
                             shellQuoted(testsupport::pluginDir()) + " --list-commands",
                         output),
              0)
        << output;
    const std::string aloneSettings = Read(scratch.file("alone/Tolvek/PDF Orvindale/Settings/OrvindaleSettings.osetf"));
    ASSERT_FALSE(aloneSettings.empty());

    // No settings file yet: every runner writes it at once.
    ASSERT_EQ(RunSideBySide(inputs, "--command DeleteBookmarkCmd --output-dir out"), 0) << Read(scratch.file("log"));
    ExpectOneDoneLineEach(inputs);

    std::vector<std::string> expected;
    for (const std::string& input : inputs)
        expected.push_back(fs::path(input).filename().string());
    ASSERT_EQ(Names(scratch.file("out")), expected) << "missing, extra or temporary files in the output folder";
    for (int i = 0; i < kFiles; ++i) {
        ASSERT_EQ(runCommand("qpdf --json --json-key=pages --json-key=outlines " +
                                 shellQuoted(scratch.file("out/" + expected[i])),
                             output),
                  0)
            << output;
        const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(output)).object();
        EXPECT_EQ(json["pages"].toArray().size(), i % 3 + 1) << expected[i];
        EXPECT_TRUE(json["outlines"].toArray().isEmpty()) << expected[i];
    }

    EXPECT_EQ(Read(scratch.file(kSettingsFile)), aloneSettings);
    EXPECT_EQ(Names(fs::path(scratch.file(kSettingsFile)).parent_path()),
              std::vector<std::string>{"OrvindaleSettings.osetf"});
    EXPECT_EQ(Names(scratch.file("tmp")), std::vector<std::string>{}) << "temporary files left behind";
}

// The README's split, started many times at once on a data folder that does
// not exist yet: each runner makes the settings folder, reads the Split
// dialog's remembered values and the settings file while others write them,
// and writes them back itself. Every run must start and split its file.
TEST_F(BatchSideBySide, SplitsStartingTogetherOnOneFreshDataFolderEachSplitTheirFile)
{
    const std::vector<std::string> inputs = MakeInputs("in");
    ASSERT_EQ(RunSideBySide(inputs, "--exec Tolvek::SMSplitMenuItemIName --set PagesPerFile:int=1", "fresh"), 0)
        << Read(scratch.file("log"));
    // Each run also tells where its files went; its result line is whole.
    std::map<std::string, int> done;
    for (const std::string& line : Lines(Read(scratch.file("log")))) {
        EXPECT_EQ(line.find("orvindale-batch:"), std::string::npos) << line;
        EXPECT_EQ(line.find(": failed"), std::string::npos) << line;
        if (line.size() > 6 && line.compare(line.size() - 6, 6, ": done") == 0)
            ++done[line.substr(0, line.size() - 6)];
    }
    for (const std::string& input : inputs)
        EXPECT_EQ(done[input], 1) << input;

    std::vector<std::string> expected;
    for (int i = 0; i < kFiles; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "f%04d.pdf", i);
        expected.push_back(name);
        for (int page = 1; page <= i % 3 + 1; ++page) {
            std::snprintf(name, sizeof name, "f%04d_%d.pdf", i, page);
            expected.push_back(name);
        }
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(scratch.file("in")), expected) << "missing, extra or temporary files beside the inputs";
    EXPECT_EQ(Names(scratch.file("tmp")), std::vector<std::string>{}) << "temporary files left behind";
    for (const std::string& name : Names(fs::path(scratch.file("fresh/Tolvek/PDF Orvindale/Settings"))))
        EXPECT_EQ(name.find(".osetf."), std::string::npos) << "a settings file left half-written: " << name;
}

TEST_F(BatchSideBySide, ReportsOfRunsSideBySideEachGetANameOfTheirOwn)
{
    const std::vector<std::string> inputs = MakeInputs("in");
    ASSERT_EQ(RunSideBySide(inputs, "--command ReportAllLinksCmd --set Lnk:GetUseCsvOutput:bool=true"), 0)
        << Read(scratch.file("log"));
    ExpectOneDoneLineEach(inputs);

    // The reports go beside the inputs as "report.csv", "report 2.csv" ...;
    // each names the one input it reports on, and nothing half-written stays.
    std::set<std::string> reported;
    int reports = 0;
    for (const std::string& name : Names(scratch.file("in"))) {
        if (name.rfind("f", 0) == 0 && fs::path(name).extension() == ".pdf")
            continue;
        ASSERT_EQ(name.rfind("report", 0), 0u) << "unexpected file " << name;
        ASSERT_EQ(fs::path(name).extension(), ".csv") << name;
        ++reports;
        std::set<std::string> named;
        for (const std::string& line : Lines(Read(scratch.file("in/" + name)))) {
            const size_t pdf = line.find(".pdf");
            const size_t start = line.rfind("/f", pdf);
            if (pdf != std::string::npos && start != std::string::npos && line.find("page ") != std::string::npos)
                named.insert(line.substr(start + 1, pdf + 4 - start - 1));
        }
        ASSERT_EQ(named.size(), 1u) << name;
        EXPECT_TRUE(reported.insert(*named.begin()).second) << *named.begin() << " reported twice";
    }
    EXPECT_EQ(reports, kFiles);
    EXPECT_EQ(reported.size(), inputs.size());
}

} // namespace
