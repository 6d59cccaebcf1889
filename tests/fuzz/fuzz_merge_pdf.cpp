// Feeds arbitrary bytes as a PDF file to the list merge, twice over with
// the page choice the first byte picks, and saves the result. Refusing the
// file or failing with a message is the expected answer to bad input; a
// crash or a host error escaping the merge is a fault.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "SM/Engine/Merge/CListMerge.h"
#include "SM/Engine/Merge/CMergeFile.h"
#include "SM/Engine/Merge/MergeDocuments.h"
#include "SM/Engine/Merge/MergeHostJob.h"
#include "host/pd.h"

namespace {

class NoProgress : public MergeHostJob {
public:
    void Begin(long, const std::string& = {}) override {}
    void Reach(long) override {}
    void End() override {}
    bool CancelRequested() override { return false; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    FuzzScratch& scratch = FuzzScratch::Get();
    const std::string input = scratch.File("in.pdf");
    std::ofstream(input, std::ios::binary).write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));
    const char* pages[] = {"", "2-1", "1,1", "last", "odd"};
    std::vector<std::unique_ptr<CMergeFile>> entries;
    std::vector<CMergeFile*> list;
    for (int i = 0; i < 2; ++i) {
        auto entry = std::make_unique<CMergeFile>();
        if (!entry->Initialize(host::ASPathName(input))) {
            scratch.Clear();
            return 0;
        }
        if (i == 1 && data[0] % 5 != 0) {
            entry->SetMergeMode(CMergeFile::kPageText);
            entry->SetPages(pages[data[0] % 5]);
        }
        list.push_back(entry.get());
        entries.push_back(std::move(entry));
    }
    NoProgress progress;
    ListMergeOutcome outcome = CListMerge::Merge(list, progress);
    if (!outcome.document.isNull()) {
        try {
            host::saveDocument(outcome.document, host::ASPathName(scratch.File("out.pdf")),
                               host::saveflags::Full | ((data[0] & 8) ? host::saveflags::Linearized : 0));
        } catch (const host::HostError&) {
        }
        MergeDocuments::CloseQuietly(outcome.document);
    }
    entries.clear();
    scratch.Clear();
    return 0;
}
