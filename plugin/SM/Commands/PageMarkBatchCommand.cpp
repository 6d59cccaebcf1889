/*
 * Runs the page-mark batch command and builds its batch sequences. Work reads the command's
 * parameter cabinet and hands it to Carry. Carry turns the "Marks" cabinet into records through
 * GivenMarks, runs one import covering removal, the file import and the given marks, and then runs
 * an export if an export file is named. GivenMarks and Carry report failures by throwing Refusal,
 * which Work catches and reports through batchcommand::ReportError, as it does host errors.
 * Sequence goes the other way: it writes a request into a parameter cabinet with the same keys
 * that Carry reads.
 */
#include "SM/Commands/PageMarkBatchCommand.h"

#include <memory>
#include <string>
#include <vector>

#include "Libraries/Corvale/Acrobat/BatchCommandHandler.h"
#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "Libraries/Corvale/Run/Job.h"
#include "SM/Engine/PageMarks/PageMarkRun.h"
#include "host/batch.h"

namespace {

using namespace pagemarkcommand;

// The reason the run cannot go on, for the batch runner to print.
class Refusal {
public:
    explicit Refusal(std::string why) : mWhy(std::move(why)) {}
    const std::string& why() const { return mWhy; }

private:
    std::string mWhy;
};

// The marks given as parameters, in key order; page and values are checked
// by the import.
std::vector<pagemark::Record> GivenMarks(const host::ASCab& given)
{
    std::vector<pagemark::Record> marks;
    // Counts from 1 so that a refusal names the mark by its place in key order: a non-cabinet
    // under the third key gives "mark 3 is not a cabinet".
    int number = 0;
    for (const std::string& key : given.keys()) {
        ++number;
        const host::ASCab* entry = given.getCabinet(key);
        if (!entry)
            throw Refusal("mark " + std::to_string(number) + " is not a cabinet");
        pagemark::Record mark;
        // A missing page becomes 0 and a missing value becomes an empty string; the import decides
        // whether they are refused.
        mark.page = entry->getInteger(kPage, 0);
        for (int i = 0; i < pagemark::kValueCount; ++i)
            mark.values[i] = entry->getString(kValueKeys[i], "");
        marks.push_back(std::move(mark));
    }
    return marks;
}

// Removes, imports and marks (one import run), then exports.
void Carry(const host::ASCab& params, const host::PDDoc& doc)
{
    pagemark::ImportOptions import;
    import.document = doc;
    import.removeFirst = params.getBoolean(kRemoveMarks, false);
    if (const char* path = params.getString(kImportFile, nullptr))
        import.file = path;
    if (const host::ASCab* given = params.getCabinet(kMarks))
        import.marks = GivenMarks(*given);
    run::Job job;
    // The import runs only if something asks for it; with no removal, file or marks the document
    // is not touched and the same job goes on to the export.
    if (import.removeFirst || !import.file.empty() || !import.marks.empty()) {
        const pagemark::ImportResult imported = pagemark::RunImport(import, job);
        if (!imported.result.Done())
            throw Refusal(imported.result.Message());
    }
    // The export comes after the import, so the exported file holds the marks this run just wrote.
    const std::string exportFile = params.getString(kExportFile, "");
    if (exportFile.empty())
        return;
    const run::Result exported = pagemark::RunExport({doc, exportFile}, job);
    if (!exported.Done())
        throw Refusal(exported.Message());
}

// The command has no dialog and is not listed among the host's batch
// commands: orvindale-batch makes it by name. Its one property is the keys
// it reads.
class PageMarkCommand : public batchcommand::Handler {
public:
    std::vector<std::string> Names() const override { return {kName}; }
    bool Listed(std::string_view) const override { return false; }
    bool Props(host::AVCommand, batchcommand::Properties& properties) override
    {
        // Each key is put with an empty or false value, so the host learns which keys the command
        // reads without getting any real parameters.
        properties.readKeys = [](host::ASCab& keys) {
            keys.putBoolean(kRemoveMarks, false);
            keys.putString(kImportFile, "");
            keys.putCabinet(kMarks, std::make_unique<host::ASCab>());
            keys.putString(kExportFile, "");
        };
        return true;
    }
    host::AVCommandStatus Work(host::AVCommand command) override;
};

// A function-local static, so Register always receives the same handler object for the plug-in's
// lifetime.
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
        // A command with no parameter cabinet is read as an empty one, so Carry does nothing and
        // the command reports done.
        host::ASCab none;
        Carry(params ? *params : none, doc);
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
    // Only what the request asks for is put; a missing key is read with its default in Carry, so
    // an empty request gives a command that changes nothing.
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
            // The file name takes the first value key and info[i] takes kValueKeys[i + 1], so
            // info[0] lands under "Title" and info[3] under "Keywords".
            for (size_t i = 0; i < mark.info.size(); ++i)
                entry->putString(kValueKeys[i + 1], mark.info[i]);
            // Numbered keys are added in the request's order, which is the order GivenMarks reads
            // them back.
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
