/*
 * Runs one form data merge from a settings cabinet. The settings are checked before the data file
 * is read and again after it, with the real record and page counts. The data is read keeping only
 * the chosen records, the form's fields are paired with the data's columns, and a copy of the
 * settings that carries the naming column's name goes to CDataMerger. Each stage first records in
 * ranOutWhen what it is doing, so RunDataMerge can turn an out-of-memory failure before the merge
 * into a failed result with its own words. DescribeMergeResult turns a finished result into the
 * text shown to the user.
 */
#include "DataMergeRun.h"

#include <QFileInfo>
#include <algorithm>
#include <QStringList>
#include <new>

#include "CDPProSettings.h"
#include "CDataMerger.h"
#include "CFieldsArray.h"
#include "DataRecords.h"
#include "DataleafParams.h"
#include "RangeTexts.h"
#include "host/cabinet.h"
#include "host/core.h"
#include "host/layers.h"
#include "Services/MissingCharactersLog.h"
#include "Services/OutputNames.h"

using namespace dataleaf;

namespace {

// The mail merge's lines in the application log.
constexpr const char* kLogCategory = "MailMerge";

// Record numbers are read with at most nine digits.
constexpr int kAnyRecordCount = 999999999;

std::string Text(const host::ASCab& settings, const char* key)
{
    // An absent key reads as empty text, so the checks below treat an absent value and an empty
    // one alike.
    const char* value = settings.getString(key);
    return value ? value : "";
}

// The record runs a record range names, whatever the data holds.
bool ChosenRecords(const host::ASCab& settings, std::vector<CRange>& runs, std::string& error)
{
    // With the range off this succeeds with no runs, which RunStages takes as every record.
    if (!settings.getBoolean(kPrintRangeRadio, false))
        return true;
    // The record count is not known before reading, so the range is held only to the nine-digit
    // limit here; CheckAfterReading parses it again against the real count.
    if (ParseRangeText(Text(settings, kPrintRangeText), kAnyRecordCount, runs, error))
        return true;
    // The parser's words are prefixed with the setting they concern.
    error = kRecordRangeSetting + error;
    return false;
}

// The checks in the order the dialog has always made them: the record range
// first (it cannot be well defined without data), then the data source.
std::string CheckBeforeReading(const host::ASCab& settings, std::vector<CRange>& chosen)
{
    std::string error;
    if (!ChosenRecords(settings, chosen, error))
        return error;
    if (Text(settings, kSourcePath).empty()) {
        // With the record range on, a missing source is reported through the range setting
        // instead.
        if (settings.getBoolean(kPrintRangeRadio, false))
            return kRecordRangeSetting + "The page range " + Text(settings, kPrintRangeText) + " must be well defined.";
        return "A filename and path has not been provided for the input data source. Tolvek PDF Orvindale requires a "
               "data source to be added before the mail merge process can begin. Please update the Data Source "
               "Options section and try again.";
    }
    return {};
}

std::string NamingColumnOutside(int naming, const QStringList& columns)
{
    std::vector<std::string> named;
    // Each column is listed as its index from 0, a space and its quoted name, in the data's order.
    for (qsizetype c = 0; c < columns.size(); ++c)
        named.push_back(std::to_string(c) + " " + outputname::Quoted(columns[c].toStdString()));
    // Exactly one column reads "column"; any other count reads "columns".
    return "The files are to be named by column " + std::to_string(naming) + " of the data (" + kFormFieldCombo +
           ", counted from 0), but the data has " + std::to_string(columns.size()) +
           (columns.size() == 1 ? " column: " : " columns: ") + outputname::Listed(named) +
           ". Choose one of them; no document was written.";
}

std::string EndOfDataNote(int endLine, int linesAfter)
{
    return "Reading the data stopped at line " + std::to_string(endLine) +
           ", which is empty: an empty line ends the data. The " +
           (linesAfter == 1 ? std::string("line") : std::to_string(linesAfter) + " lines") +
           " after it " + (linesAfter == 1 ? "was" : "were") + " not merged.";
}

std::string CheckAfterReading(const host::ASCab& settings, int records, int pages)
{
    std::vector<CRange> runs;
    std::string error;
    // The record range is parsed again, now against the number of records the file holds.
    if (settings.getBoolean(kPrintRangeRadio, false) &&
        !ParseRangeText(Text(settings, kPrintRangeText), records, runs, error))
        return kRecordRangeSetting + error;
    // An absent naming choice reads as the custom name, which then needs text.
    if (settings.getInteger(kFilenameCombo, kCustomName) == kCustomName && Text(settings, kCustomFilename).empty())
        return "The Custom Filename option is selected in the PDF Output section but no Custom Filename has been "
               "provided. Please add a Custom Filename and try again.";
    if (Text(settings, kOutputPath).empty())
        return "An output folder must be provided in the PDF Output section for the output documents from the mail "
               "merge process. Please add an output folder and try again.";
    // The page range is held against the form's page count, after the output checks.
    if (settings.getBoolean(kPageRangeRadio, false) &&
        !ParseRangeText(Text(settings, kPageRangeText), pages, runs, error))
        return kPageRangeSetting + error;
    return {};
}

// The run's stages; `ranOutWhen` says where it is, for the words of memory
// that runs out there, until the merge itself (which says that on its own)
// has begun.
MergeResult RunStages(const host::ASCab& settings, const host::PDDoc& form, run::Job& job, std::string& ranOutWhen)
{
    MergeResult result;
    result.outcome = MergeResult::Failed;
    // This is set before each stage, so a bad_alloc thrown inside names the stage it came from.
    ranOutWhen = "before it read the data file";
    // Only the records the range chooses are held; all are counted.
    std::vector<CRange> chosen;
    result.message = CheckBeforeReading(settings, chosen);
    if (!result.message.empty())
        return result;
    // No runs means every record is held.
    const bool all = chosen.empty();
    ranOutWhen = "while it read the data file " + outputname::Quoted(Text(settings, kSourcePath));
    DataRecordsRead read = ReadDataRecords(
        QString::fromUtf8(Text(settings, kSourcePath)), settings.getInteger(kDelimiter, kComma),
        settings.getInteger(kQualifier, kNoQualifier), [&](int record) {
            // Runs are inclusive: with runs 2-4 and 9-9, records 3 and 9 are held and 5 is not.
            // Every record is still counted.
            return all || std::any_of(chosen.begin(), chosen.end(),
                                      [&](const CRange& run) { return record >= run.start && record <= run.end; });
        });
    ranOutWhen = "while it paired the form's fields with the data's columns";
    // A read error is answered as the message, and the rows read before it go with the table.
    if (!read.error.isEmpty()) {
        result.message = read.error.toStdString();
        return result;
    }
    // The table's row count includes the column-name row, so one is taken off: a header and 40
    // records give 40.
    result.message = CheckAfterReading(settings, read.table->GetNumRows() - 1, host::pageCount(form));
    if (!result.message.empty())
        return result;
    const QStringList columns = read.table->columnNames();

    CFieldsArray fields(form);
    fields.FillArray();
    // Field i takes the column stored in "key<i>" (-1 for none) and the date flag in "dateKey<i>".
    // This goes no further than both the stored count and the form's field count allow.
    const int stored = settings.getInteger(kNofFormFields, 0);
    for (int i = 0; i < stored && i < fields.GetCount(); ++i) {
        tagFormField* field = fields.FetchItemAt(i);
        field->column = settings.getInteger(FieldColumnKey(i).c_str(), -1);
        field->isDate = settings.getBoolean(FieldDateKey(i).c_str(), false);
    }
    // Automatic mapping runs after the stored pairs are applied, and it is on when the key is
    // absent.
    if (SettingsKeys().Boolean(settings, kAutoMap))
        AutoMapFields(fields, columns);

    // The merged file named by a column takes the column's name as the data
    // gives it.
    host::ASCab used;
    // The caller's cabinet stays unchanged; the merge reads only this copy.
    used.copyFrom(settings);
    const int naming = settings.getInteger(kFormFieldCombo, 0);
    // The naming index must lie in [0, column count); outside that range the naming-column name is
    // stored empty.
    const bool namingInData = naming >= 0 && naming < columns.size();
    used.putString(kFormFieldName, namingInData ? columns[naming].toStdString() : "");
    const CDPProSettings view(used);
    // Every file would be named "unknown_value_N".
    if (view.GetCreateSeparateFiles() && view.GetFilenameSettings() && !namingInData) {
        result.message = NamingColumnOutside(naming, columns);
        return result;
    }
    CDataMerger merger(view, fields, *read.table, job);
    // This is cleared before the merge so that a bad_alloc from the merge is rethrown by
    // RunDataMerge rather than reworded.
    ranOutWhen.clear();
    MergeResult merged = merger.MergeData(form);
    // Missing characters are logged on every outcome of the merge, not only on success.
    UOrvindaleUtils::LogMissingCharacters(kLogCategory, merged.missingCharacters);
    // The end-of-data note goes first and the layers note last, and both are added only to a
    // finished merge.
    if (merged.outcome == MergeResult::Done && read.linesAfterEnd > 0)
        merged.notes.insert(merged.notes.begin(), EndOfDataNote(read.endLine, read.linesAfterEnd));
    if (merged.outcome == MergeResult::Done)
        if (const std::string note = host::layersNotKeptNote(form); !note.empty())
            merged.notes.push_back(note);
    return merged;
}

} // namespace

MergeResult RunDataMerge(const host::ASCab& settings, const host::PDDoc& form, run::Job& job)
{
    std::string ranOutWhen;
    try {
        return RunStages(settings, form, job, ranOutWhen);
    } catch (const std::bad_alloc&) {
        // Once the merge has begun, documents may stand: it says on its own
        // how far it came, and what escapes it is said as any run-out is.
        if (ranOutWhen.empty())
            throw;
        // What the stage held is let go by now: the words can be made.
        MergeResult result;
        result.outcome = MergeResult::Failed;
        // Unlike the settings failures in RunStages, which leave runFailed unset, this marks the
        // run itself as failed.
        result.runFailed = true;
        result.message = OutOfMemoryMessage(ranOutWhen);
        return result;
    }
}

std::string DescribeMergeResult(const MergeResult& result)
{
    // The singular is used only for exactly one record.
    const std::string records = std::to_string(result.records) + (result.records == 1 ? " record" : " records");
    std::string said;
    if (result.files.empty()) {
        said = "The mail merge wrote no document.";
    } else if (result.files.size() == 1) {
        said = "The mail merge wrote 1 document of " + records + ": " + result.files.front();
    } else {
        // The folder is taken from the first file's absolute path only.
        const std::string folder =
            QFileInfo(QString::fromStdString(result.files.front())).absolutePath().toStdString();
        said = "The mail merge wrote " + std::to_string(result.files.size()) + " documents, one for each of " +
               records + ", into " + folder + ".";
    }
    if (!result.files.empty()) {
        // The fillable count adds filled and unfilled fields together: 5 filled and 2 unpaired
        // give "Each record filled 5 of the form's 7 fields; ...".
        const size_t fillable = result.fieldsFilled.size() + result.fieldsNotFilled.size();
        if (result.fieldsNotFilled.empty())
            said += "\nEach record filled the form's " + std::to_string(fillable) +
                    (fillable == 1 ? " field." : " fields.");
        else
            said += "\nEach record filled " + std::to_string(result.fieldsFilled.size()) + " of the form's " +
                    std::to_string(fillable) + " fields; no column is paired with " +
                    outputname::QuotedList(result.fieldsNotFilled) + ".";
    }
    // The notes come first, then the missing-character lines, each on a line of its own.
    for (const std::string& note : result.notes)
        said += "\n" + note;
    for (const std::string& missing : result.missingCharacters)
        said += "\n" + missing;
    return said;
}
