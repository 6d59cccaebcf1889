// Feeds arbitrary control files to the merge: the line count first, then the
// run itself over a folder holding one small input ("a.pdf"). The file may
// name only files of that folder (no '/' or '\'), so that what it writes
// stays there. What the run reads may not outgrow what the count promised,
// and every output the run reports has a path and, when written, a file.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzRequire.h"
#include "PdfFixtures.h"
#include "SM/Engine/Merge/CControlFileMerge.h"
#include "SM/Engine/Merge/MergeHostJob.h"
#include "host/view_alerts.h"

namespace fs = std::filesystem;

namespace {

class QuietProgress : public MergeHostJob {
public:
    void Begin(long maximum, const std::string& = {}) override { mMaximum = static_cast<int>(maximum); }
    void Reach(long value) override { Require(value >= 0 && value <= mMaximum); }
    void End() override {}
    bool CancelRequested() override { return false; }

private:
    int mMaximum = 0;
};

// A folder of its own for the whole run, holding the one input; it goes
// when the run ends.
const fs::path& Folder()
{
    static const fs::path folder = [] {
        char pattern[] = "/tmp/orvindale-fuzz-control-XXXXXX";
        const char* made = mkdtemp(pattern);
        Require(made != nullptr);
        testsupport::PdfBuilder().pages(3).write((fs::path(made) / "a.pdf").string());
        return fs::path(made);
    }();
    static const bool removedAtExit = std::atexit([] {
        std::error_code error;
        fs::remove_all(Folder(), error);
    }) == 0;
    (void)removedAtExit;
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (text.find_first_of("/\\") != std::string::npos)
        return 0;
    const fs::path control = Folder() / "control.txt";
    std::ofstream(control, std::ios::binary | std::ios::trunc) << text;

    const ControlFileCounts counts = CControlFileMerge::CountLines(control.string());
    // A file that is no text (a NUL byte, UTF-16 that is not) is refused
    // whole: no line of it counts.
    if (!CControlFileMerge::Refusal(control.string()).empty())
        Require(counts.inputs == 0 && counts.outputs == 0);
    else
        Require(counts.inputs >= 0 && counts.outputs >= 1);

    QuietProgress progress;
    const ControlFileOutcome outcome = CControlFileMerge::Merge(control.string(), counts.inputs, progress);
    Require(outcome.ran == (counts.inputs > 0));
    Require(outcome.inputLinesRead <= counts.inputs);
    // One result per output line, and one more for pages without a target.
    Require(static_cast<int>(outcome.outputs.size()) <= counts.outputs + 1);
    for (const host::FileResult& result : outcome.outputs) {
        Require(!result.file.empty());
        Require(result.savedTo.empty() || fs::exists(result.savedTo));
        Require(result.outcome == host::FileOutcome::Done || !result.reason.empty());
    }
    Require(CControlFileMerge::DescribeOutputs(outcome.outputs).size() == outcome.outputs.size());

    // What the run wrote goes, so that the next input starts from the same folder.
    for (const auto& entry : fs::directory_iterator(Folder()))
        if (entry.path().filename() != "a.pdf")
            fs::remove_all(entry.path());
    host::clearRecordedAlerts();
    return 0;
}
