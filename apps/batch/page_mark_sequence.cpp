#include "page_mark_sequence.h"

#include <memory>

namespace batchcli {
namespace {

// The parameter names of the plug-in's "QMPX_PageMarks" command.
constexpr const char* kCommand = "QMPX_PageMarks";
constexpr const char* kInfoKeys[] = {"Title", "Subject", "Author", "Keywords"};

} // namespace

host::BatchSequence pageMarkSequence(const PageMarkRequest& request)
{
    auto params = std::make_unique<host::ASCab>();
    if (request.remove)
        params->putBoolean("RemoveMarks", true);
    if (!request.importFile.empty())
        params->putString("ImportFile", request.importFile);
    if (!request.marks.empty()) {
        auto marks = std::make_unique<host::ASCab>();
        for (const PageMarkRequest::Mark& mark : request.marks) {
            auto entry = std::make_unique<host::ASCab>();
            entry->putInteger("Page", mark.page);
            entry->putString("FileName", mark.fileName);
            for (size_t i = 0; i < mark.info.size(); ++i)
                entry->putString(kInfoKeys[i], mark.info[i]);
            marks->putCabinet(marks->nextNumberKey(), std::move(entry));
        }
        params->putCabinet("Marks", std::move(marks));
    }
    if (!request.exportFile.empty())
        params->putString("ExportFile", request.exportFile);
    host::BatchSequence sequence;
    sequence.steps.push_back({kCommand, std::move(params)});
    return sequence;
}

} // namespace batchcli
