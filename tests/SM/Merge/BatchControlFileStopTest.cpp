// orvindale-batch --merge-control stopped by a signal while it works: the
// outputs written before the stop stay whole, the one being built (or
// written) is not left on disk in any part, and the run says which is which.
// Each stop comes as the run opens a chosen input, so that it lands in the
// same place of the run every time.
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "MergeTestSupport.h"
#include "SpawnedBatch.h"

namespace fs = std::filesystem;

namespace {

using mergetest::MergeTest;

// Long enough to merge and to write that a stop sent as it is opened comes
// while the run still works on it.
constexpr int kBigCopies = 17;
constexpr int kBigPages = 300 * kBigCopies;
constexpr int kSmallPages = 3;
constexpr int kWallSeconds = 600;

class BatchControlFileStopTest : public MergeTest {
protected:
    void SetUp() override
    {
        MergeTest::SetUp();
        fs::create_directory(file("out"));
        std::string command = "qpdf --empty --pages";
        for (int copy = 0; copy < kBigCopies; ++copy)
            command += " " + testsupport::shellQuoted(testsupport::sourceDir() + "/samples/numbered.pdf");
        command += " -- " + testsupport::shellQuoted(file("a-big.pdf"));
        std::string output;
        ASSERT_EQ(testsupport::runCommand(command, output), 0) << output;
        ASSERT_EQ(testsupport::pdfInfoPages(file("a-big.pdf")), kBigPages);
        // Copies, so that the opening of each is seen on its own.
        for (const char* name : {"b-big.pdf", "c-big.pdf"})
            fs::copy_file(file("a-big.pdf"), file(name));
        const struct {
            const char* labels;
            const char* name;
        } smallInputs[] = {{"A", "a-small.pdf"}, {"B", "b-small.pdf"}, {"C", "c-small.pdf"}};
        for (const auto& small : smallInputs)
            testsupport::PdfBuilder().labelPrefix(small.labels).pages(kSmallPages).write(file(small.name));
        std::ofstream(file("control.txt"), std::ios::binary) << "-f out/a.pdf\n"
                                                                "a-big.pdf\n"
                                                                "a-small.pdf\n"
                                                                "-f out/b.pdf\n"
                                                                "b-small.pdf\n"
                                                                "b-big.pdf\n"
                                                                "-f out/c.pdf\n"
                                                                "c-small.pdf\n"
                                                                "c-big.pdf\n";
    }

    std::vector<std::string> Outputs() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(file("out")))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // A written output: valid, with every page of its inputs, the small
    // input's where the control file puts them.
    void ExpectWhole(const std::string& name, bool smallFirst, const std::string& smallText) const
    {
        const std::string path = file("out/" + name);
        std::string report;
        EXPECT_TRUE(testsupport::qpdfCheck(path, &report)) << name << report;
        EXPECT_EQ(testsupport::pdfInfoPages(path), kBigPages + kSmallPages) << name;
        const int first = smallFirst ? 1 : kBigPages + 1;
        EXPECT_EQ(testsupport::pdfText(path, first, first + kSmallPages - 1), smallText) << name;
    }
};

TEST_F(BatchControlFileStopTest, AStopKeepsTheOutputsWrittenAndLeavesNoneHalfMade)
{
    const std::string written = "written";
    const std::string notWritten = "not written";
    const std::string afterA = "not made: the run stopped at out/a.pdf";
    const std::string afterB = "not made: the run stopped at out/b.pdf";
    const struct {
        const char* openedInput; // the stop comes as the run opens it
        int signal;
        // What became of out/a.pdf, out/b.pdf and out/c.pdf.
        std::vector<std::string> outputs;
    } cases[] = {
        // While the first output's first input is merged.
        {"a-big.pdf", SIGTERM, {notWritten, afterA, afterA}},
        // As its last input is merged, before or while it is written.
        {"a-small.pdf", SIGINT, {notWritten, afterA, afterA}},
        // While the second output is built: the first is in place.
        {"b-small.pdf", SIGTERM, {written, notWritten, afterB}},
        // While the last is built: both before it are in place.
        {"c-small.pdf", SIGTERM, {written, written, notWritten}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.openedInput);
        for (const std::string& name : Outputs())
            fs::remove(file("out/" + name));
        const testsupport::SignalledOnOpen stopped =
            testsupport::RunSignalledOnOpen({"--merge-control", "control.txt"}, folder.path(), file("output.txt"),
                                            file(c.openedInput), c.signal, kWallSeconds);
        ASSERT_TRUE(stopped.opened) << stopped.output;
        ASSERT_FALSE(stopped.killed) << stopped.output;
        EXPECT_EQ(stopped.signal, 0) << stopped.output;
        EXPECT_EQ(stopped.status, 3) << stopped.output;

        std::vector<std::string> onDisk;
        std::string alert = "alert: Orvindale: The merge was cancelled. What became of each file:";
        for (size_t index = 0; index < c.outputs.size(); ++index) {
            const std::string name = std::string(1, static_cast<char>('a' + index)) + ".pdf";
            const std::string how = c.outputs[index];
            alert += "\n  out/" + name + ": " + how;
            // The result line, and for an output not written a note that
            // says what became of it.
            const std::string said = how == written ? "out/" + name + ": done\n"
                                                    : "out/" + name + ": cancelled\norvindale-batch: out/" + name
                                                          + ": " + how + "\n";
            EXPECT_NE(stopped.output.find(said), std::string::npos) << said << "\n" << stopped.output;
            if (how == written)
                onDisk.push_back(name);
        }
        EXPECT_NE(stopped.output.find(alert + " ["), std::string::npos) << alert << "\n" << stopped.output;
        // Nothing else is in the folder: no output cut short, no temporary.
        EXPECT_EQ(Outputs(), onDisk) << stopped.output;
        if (c.outputs[0] == written)
            ExpectWhole("a.pdf", false, "A1 A2 A3");
        if (c.outputs[1] == written)
            ExpectWhole("b.pdf", true, "B1 B2 B3");
    }

    // What a stop left out is made by running the file again.
    for (const std::string& name : Outputs())
        fs::remove(file("out/" + name));
    std::string output;
    ASSERT_EQ(testsupport::runCommand("cd " + testsupport::shellQuoted(folder.path())
                                          + " && " + testsupport::shellQuoted(testsupport::binDir() + "/orvindale-batch")
                                          + " --merge-control control.txt",
                                      output),
              0)
        << output;
    EXPECT_EQ(Outputs(), (std::vector<std::string>{"a.pdf", "b.pdf", "c.pdf"})) << output;
    ExpectWhole("c.pdf", true, "C1 C2 C3");
}

} // namespace
