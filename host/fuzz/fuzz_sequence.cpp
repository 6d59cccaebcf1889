// Feeds arbitrary text to the batch-sequence reader, over a folder holding
// one cabinet file ("p.cab"). The text may name only files of that folder
// (no '/'). A text is either refused with BadParameter naming what is wrong,
// or read into steps that each have a command name of one word and
// parameters; no other failure may escape.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/batch_sequence.h"
#include "host/cabinet.h"
#include "host/core.h"
#include "host/files.h"

namespace {

void require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz_sequence: %s\n", what);
    std::abort();
}

// A folder of its own for the whole run, holding the one cabinet file; it
// goes when the run ends.
const host::ASPathName& folder()
{
    static const host::ASPathName path = [] {
        char pattern[] = "/tmp/orvindale-fuzz-sequence-XXXXXX";
        const char* made = mkdtemp(pattern);
        require(made != nullptr, "a scratch folder");
        host::ASCab cabinet;
        cabinet.putInteger("PagesPerFile", 5);
        cabinet.putString("BaseFileName", "part");
        host::cabinetWriteFile(cabinet, host::ASPathName(std::string(made) + "/p.cab"));
        return host::ASPathName(std::string(made));
    }();
    static const bool removedAtExit = std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(folder().path(), error);
    }) == 0;
    (void)removedAtExit;
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (text.find('/') != std::string_view::npos)
        return 0;
    host::BatchSequence sequence;
    try {
        sequence = host::parseSequence(text, folder());
    } catch (const host::HostError& error) {
        require(error.code() == host::errors::BadParameter, "a refusal is BadParameter");
        require(std::string(error.what()).find("sequence") != std::string::npos, "a refusal says what is wrong");
        return 0;
    }
    require(!sequence.steps.empty(), "a sequence has a step");
    for (const host::SequenceStep& step : sequence.steps) {
        require(!step.command.empty(), "a step has a command");
        // One word: no blank (space or tab) and no line end inside.
        require(step.command.find_first_of(" \t\n") == std::string::npos, "a command name is one word");
        require(step.params != nullptr, "a step has parameters");
    }
    return 0;
}
