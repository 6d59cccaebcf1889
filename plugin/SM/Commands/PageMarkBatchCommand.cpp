#include "SM/Commands/PageMarkBatchCommand.h"

#include <memory>
#include <string>
#include <vector>

#include "Libraries/Corvale/Acrobat/BatchCommandHandler.h"
#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "SM/Engine/PageMarks/PageMarkDocument.h"
#include "SM/Engine/PageMarks/PageMarkTextFile.h"
#include "host/batch.h"
#include "host/files.h"

namespace {

using namespace pagemarkcommand;

// What one run asks for, checked against the document.
struct Request {
    bool remove = false;
    std::vector<pagemark::Record> marks; // the file's, then the given ones
    std::string exportFile;

    bool changesDocument() const { return remove || !marks.empty(); }
};

// The reason the run cannot go on, for the batch runner to print.
class Refusal {
public:
    explicit Refusal(std::string why) : mWhy(std::move(why)) {}
    const std::string& why() const { return mWhy; }

private:
    std::string mWhy;
};

void ReadImportFile(const std::string& path, int pageCount, Request& request)
{
    std::string text;
    try {
        text = host::readWholeFile(host::ASPathName(path));
    } catch (const host::HostError& error) {
        throw Refusal(path + ": " + error.what());
    }
    std::vector<pagemark::ImportLine> lines;
    int badLine = 0;
    std::string reason;
    if (!pagemark::ParseText(text, pageCount, lines, badLine, reason))
        throw Refusal(path + ", line " + std::to_string(badLine) + ": " + reason);
    for (pagemark::ImportLine& line : lines)
        request.marks.push_back(std::move(line.record));
}

void ReadGivenMarks(const host::ASCab& given, int pageCount, Request& request)
{
    int number = 0;
    for (const std::string& key : given.keys()) {
        ++number;
        const host::ASCab* entry = given.getCabinet(key);
        if (!entry)
            throw Refusal("mark " + std::to_string(number) + " is not a cabinet");
        pagemark::Record mark;
        mark.page = entry->getInteger(kPage, 0);
        for (int i = 0; i < pagemark::kValueCount; ++i)
            mark.values[i] = entry->getString(kValueKeys[i], "");
        std::string reason;
        if (!pagemark::CheckImportedRecord(mark, pageCount, reason))
            throw Refusal("mark " + std::to_string(number) + ": " + reason);
        request.marks.push_back(std::move(mark));
    }
}

Request ReadRequest(const host::ASCab& params, const host::PDDoc& doc)
{
    Request request;
    const int pageCount = host::pageCount(doc);
    request.remove = params.getBoolean(kRemoveMarks, false);
    if (const char* path = params.getString(kImportFile, nullptr); path && *path)
        ReadImportFile(path, pageCount, request);
    if (const host::ASCab* given = params.getCabinet(kMarks))
        ReadGivenMarks(*given, pageCount, request);
    request.exportFile = params.getString(kExportFile, "");
    if (request.changesDocument() && !pagemark::MayChangeMarks(doc))
        throw Refusal(pagemark::kNoPermissionMessage);
    return request;
}

void Carry(const Request& request, const host::PDDoc& doc)
{
    if (request.remove)
        pagemark::RemoveAllMarks(doc);
    for (const pagemark::Record& mark : request.marks)
        if (!pagemark::WriteMark(doc, mark))
            throw Refusal("page " + std::to_string(mark.page) + " could not be marked");
    if (request.exportFile.empty())
        return;
    if (!pagemark::HasAnyMark(doc))
        throw Refusal("There are no Page Marks in this Document!");
    std::string text;
    for (const pagemark::Record& mark : pagemark::CollectMarks(doc))
        text += pagemark::FormatRecord(mark);
    host::writeFileAtomically(host::ASPathName(request.exportFile), text);
}

// The command has no dialog, no properties, and is not listed among the
// host's batch commands: orvindale-batch makes it by name.
class PageMarkCommand : public batchcommand::Handler {
public:
    std::vector<std::string> Names() const override { return {kName}; }
    bool Listed(std::string_view) const override { return false; }
    host::AVCommandStatus Work(host::AVCommand command) override;
};

PageMarkCommand& Handler()
{
    static PageMarkCommand handler;
    return handler;
}

host::AVCommandStatus PageMarkCommand::Work(host::AVCommand command)
{
    try {
        const host::PDDoc doc = host::commandPDDoc(command);
        const host::ASCab* params = host::commandGetCab(command, host::CommandParamsCab, false);
        if (doc.isNull())
            return host::CommandInError;
        host::ASCab none;
        Carry(ReadRequest(params ? *params : none, doc), doc);
        return host::CommandDone;
    } catch (const Refusal& refusal) {
        batchcommand::ReportError(command, refusal.why());
    } catch (const host::HostError& error) {
        batchcommand::ReportError(command, error.what());
    }
    return host::CommandInError;
}

} // namespace

void PIInitializePageMarksCommandHandler()
{
    ORV_REQUIRE_HOST(host::Area::Batch, 6, 0, "gAcroViewVersion >=0x00060000");
    batchcommand::Register(Handler());
}

host::BatchSequence pagemarkcommand::Sequence(const BatchFunctionTable::PageMarkRequest& request)
{
    auto params = std::make_unique<host::ASCab>();
    if (request.remove)
        params->putBoolean(kRemoveMarks, true);
    if (!request.importFile.empty())
        params->putString(kImportFile, request.importFile);
    if (!request.marks.empty()) {
        auto marks = std::make_unique<host::ASCab>();
        for (const BatchFunctionTable::PageMarkRequest::Mark& mark : request.marks) {
            auto entry = std::make_unique<host::ASCab>();
            entry->putInteger(kPage, mark.page);
            entry->putString(kValueKeys[0], mark.fileName);
            for (size_t i = 0; i < mark.info.size(); ++i)
                entry->putString(kValueKeys[i + 1], mark.info[i]);
            marks->putCabinet(marks->nextNumberKey(), std::move(entry));
        }
        params->putCabinet(kMarks, std::move(marks));
    }
    if (!request.exportFile.empty())
        params->putString(kExportFile, request.exportFile);
    host::BatchSequence sequence;
    sequence.steps.push_back({kName, std::move(params)});
    return sequence;
}
