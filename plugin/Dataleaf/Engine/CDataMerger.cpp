#include "CDataMerger.h"

#include <new>
#include <stdexcept>
#include <QDir>
#include <QFileInfo>

#include "CDPProSettings.h"
#include "CFieldDoubleList.h"
#include "CFieldsArray.h"
#include "CMergeDoc.h"
#include "FieldScripts.h"
#include "FieldValues.h"
#include "Services/OutputNames.h"
#include "UFieldUtils.h"
#include "host/text_drawing.h"
#include "host/core.h"
#include "host/forms.h"

namespace {

constexpr const char* kProgressText = "Merging data, please wait...";
constexpr int kRecordsPerTempForm = 200;
// Records whose shortened names a finished run tells one by one.
constexpr size_t kNamedShortenings = 10;
// Values that do not fit their fields a finished run tells one by one.
constexpr size_t kNamedFits = 20;

// A flattened value that no installed font can draw.
struct MissingCharacterStop : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class StTempForm {
public:
    explicit StTempForm(host::PDDoc& doc) : mDoc(doc) {}
    ~StTempForm()
    {
        try {
            if (!mDoc.isNull() && host::isDocumentOpen(mDoc))
                host::closeDocument(mDoc);
        } catch (...) {
        }
        mDoc = host::PDDoc();
    }

private:
    host::PDDoc& mDoc;
};

} // namespace

CDataMerger::CDataMerger(const CDPProSettings& settings, const CFieldsArray& fields, const CFieldDoubleList& records,
                         run::Job& job)
    : mSettings(settings), mFields(fields), mRecords(records), mJob(job)
{
}

bool CDataMerger::CreateRuns(const host::PDDoc& templ, std::string& error)
{
    mRecordRuns.clear();
    mPages.clear();
    const int records = mRecords.GetNumRows() - 1;
    if (records < 1) {
        error = "The data source holds no records.";
        return false;
    }
    if (!ParseRangeText(mSettings.GetPrintAllRecords() ? "1-" : mSettings.GetRecordRange(), records, mRecordRuns,
                        error)) {
        error = kRecordRangeSetting + error;
        return false;
    }
    std::vector<CRange> pageRuns;
    const int pages = host::pageCount(templ);
    if (!ParseRangeText(mSettings.GetPrintAllPages() ? "1-" : mSettings.GetPageRange(), pages, pageRuns, error)) {
        error = kPageRangeSetting + error;
        return false;
    }
    PageParity parity = PageParity::All;
    if (!mSettings.GetPrintAllPages())
        parity = mSettings.GetPrintEvenOdd() == 1 ? PageParity::Odd : PageParity::Even;
    mPages = PagesOfRuns(pageRuns, parity);
    if (mPages.empty()) {
        error = kPageRangeSetting + "The page range " + mSettings.GetPageRange() + " must be well defined.";
        return false;
    }
    const QFileInfo folder(QString::fromStdString(mSettings.GetOutputFolder()));
    if (!folder.isDir()) {
        error = "The output folder " + mSettings.GetOutputFolder() + " does not exist.";
        return false;
    }
    return true;
}

host::PDDoc CDataMerger::CreateTempForm(const host::PDDoc& templ)
{
    host::PDDoc form = host::createDocument();
    mTempForm = form;
    host::insertPageList(form, host::AfterLastPage, templ, mPages, 0);
    // On the copy, so that the user's form is left as it is.
    FieldScripts::PrepareActionDicts(form);
    QStringList names;
    mFields.GetAsQStringList(&names);
    FieldScripts::ReplaceAlertsWithLogError(form, names, kKeepStandardScriptCalls);
    return form;
}

bool CDataMerger::CheckFieldsFilled(MergeResult& result) const
{
    const QStringList columns = mRecords.columnNames();
    for (int i = 0; i < mFields.GetCount(); ++i) {
        const tagFormField* record = mFields.FetchItemAt(i);
        // What FillInFields passes by: fields not on the chosen pages, that
        // hold others, or that are read-only.
        const host::PDField field = host::fieldByName(mTempForm, record->name);
        if (field.isNull() || !host::fieldIsTerminal(field) || UFieldUtils::IsFieldReadOnly(field))
            continue;
        const bool paired = record->column >= 0 && record->column < columns.size();
        (paired ? result.fieldsFilled : result.fieldsNotFilled).push_back(record->name);
    }
    if (!result.fieldsFilled.empty())
        return true;
    if (result.fieldsNotFilled.empty()) {
        result.message = "The chosen pages of the form hold no field that can be filled (read-only fields never "
                         "are), so every document would be the form as it is; no document was written.";
        return false;
    }
    std::vector<std::string> names;
    for (const QString& column : columns)
        names.push_back(column.toStdString());
    result.message = "No column of the data is paired with a field of the form, so every document would be blank. "
                     "The data's columns: " +
                     outputname::QuotedList(names) +
                     ". The form's fields: " + outputname::QuotedList(result.fieldsNotFilled) +
                     ". Name the columns as the fields are named (letter case and blanks around a name do not "
                     "matter), or pair them in Map Fields; no document was written.";
    return false;
}

std::string CDataMerger::FillInFields(const host::PDDoc& templ, int row)
{
    const HighlightOptions highlight = HighlightOptions::From(mSettings);
    for (int i = 0; i < mFields.GetCount(); ++i) {
        const tagFormField* record = mFields.FetchItemAt(i);
        const host::PDField field = host::fieldByName(mTempForm, record->name);
        if (field.isNull() || !host::fieldIsTerminal(field) || UFieldUtils::IsFieldReadOnly(field))
            continue;
        const QString* value = mRecords.value(row, record->column);
        if (!value)
            continue;
        const std::string given = value->toStdString();
        const FieldValueMatch match = MatchFieldValue(field, given);
        if (!match.value)
            throw host::PluginError(1, "Record " + std::to_string(row) + " (line " +
                                           std::to_string(mRecords.lineOf(row)) +
                                           "): " + DescribeRefusedValue(record->name, given, match) + ".");
        const std::string& text = *match.value;
        auto place = [&] {
            return "Record " + std::to_string(row) + " (line " + std::to_string(mRecords.lineOf(row)) + "), field " +
                   run::MissingCharacters::Quoted(record->name);
        };
        // Unflattened, the field keeps the character and its appearance
        // shows the missing-glyph box: the run names it. Flattened, only
        // the appearance would be left: the run stops at the record rather
        // than lose it (a merge writes every record it was given or none).
        if (const std::u32string missing = host::charactersWithoutFont(text); !missing.empty()) {
            if (mSettings.GetFlattenPages())
                throw MissingCharacterStop(place() + ": no installed font has " + host::describeCharacters(missing) +
                                           "; a flattened document would lose it, so the merge stopped at this "
                                           "record and wrote no document.");
            mMissing.Note(place(), missing);
        }
        if (highlight.on && !highlight.blankFields)
            UFieldUtils::HighlightField(highlight, templ, mTempForm, record->name, field, text);
        const host::FieldValueFit fit = host::setFieldValueText(field, text);
        if (!fit.whole || fit.longerThanMaxLength())
            NoteFit(place(), fit);
    }
    // The name comes from the record itself, whether a field shows it or not.
    const QString* name = mRecords.value(row, mSettings.GetFormFieldNameIndex());
    return name ? name->toStdString() : std::string();
}

namespace {

// Ends the job's stage however the merge ends.
struct StageEnd {
    run::Job& job;
    ~StageEnd() { job.End(); }
};

} // namespace

void CDataMerger::Merge(const host::PDDoc& templ, CMergeDoc& output, MergeResult& result)
{
    const bool separate = mSettings.GetCreateSeparateFiles();
    const int total = ChosenRecordCount();
    // One document of all records is written record by record, as the
    // separate documents are, and is never whole in memory. Unflattened,
    // every record's copy of the fields gets names of its own ("Name_1",
    // "Name_2", ...), so that each keeps its values in the one form.
    if (!separate)
        output.StreamRecords();
    const int copies = separate || mSettings.GetFlattenPages() ? 1 : total + 1;
    output.PreMerge(copies);
    mJob.Begin(total, kProgressText);
    const StageEnd stageEnd{mJob};
    mRecordsDone = 0;
    for (size_t r = 0; r < mRecordRuns.size(); ++r) {
        const CRange& run = mRecordRuns[r];
        for (int row = run.start; row <= run.end; ++row) {
            if (mJob.CancelRequested()) {
                result.outcome = MergeResult::Cancelled;
                return;
            }
            const std::string value = FillInFields(templ, row);
            output.FinishRecord();
            mJob.Reach(++mRecordsDone);
            // A stop that came while the record was filled comes before its
            // file is placed: the run is cancelled.
            if (separate && mJob.CancelRequested()) {
                result.outcome = MergeResult::Cancelled;
                return;
            }
            if (separate) {
                std::string name = mSettings.GetFilenameSettings() ? value : "_" + std::to_string(row);
                if (name.empty())
                    name = "unknown_value_" + std::to_string(row);
                Save(output, CleanOutputName(name), row, result);
            } else {
                output.WriteRecord();
            }
            const bool last = r + 1 == mRecordRuns.size() && row == run.end;
            if (last)
                continue;
            // Filling a form again and again leaves the appearances it drew
            // behind in it: a fresh copy now and then keeps memory flat.
            if (mRecordsDone % kRecordsPerTempForm == 0) {
                host::closeDocument(mTempForm);
                output.SetTempForm(CreateTempForm(templ));
            }
            output.PreMerge(copies);
        }
    }
    if (!separate) {
        // The last moment a stop takes the document back: once it is in
        // place, the run is done.
        if (mJob.CancelRequested()) {
            result.outcome = MergeResult::Cancelled;
            return;
        }
        Save(output, std::string(), 0, result);
    }
    result.records = mRecordsDone;
}

int CDataMerger::ChosenRecordCount() const
{
    int total = 0;
    for (const CRange& run : mRecordRuns)
        total += run.GetRange();
    return total;
}

std::string OutOfMemoryMessage(const std::string& when)
{
    return host::outOfMemoryMessage("the mail merge", when, "no document was written",
                                    "Close other programs, or merge fewer records at a time (a record range).");
}

void CDataMerger::NoteOutOfMemory(MergeResult& result) const
{
    const int total = ChosenRecordCount();
    result.outcome = MergeResult::Failed;
    result.runFailed = true;
    result.message = OutOfMemoryMessage("after " + std::to_string(mRecordsDone) + " of " + std::to_string(total) +
                                        (total == 1 ? " record" : " records"));
}

void CDataMerger::NoteFit(const std::string& place, const host::FieldValueFit& fit)
{
    if (mFitNotes.size() >= kNamedFits) {
        ++mUnnamedFits;
        return;
    }
    const std::string shown = fit.whole ? "it is shown whole" : "only part of it is shown";
    if (fit.longerThanMaxLength())
        mFitNotes.push_back(place + ": the value has " + std::to_string(fit.characters) + " characters, more than the " +
                            std::to_string(fit.maxLength) + " the field takes; " + shown + ".");
    else
        mFitNotes.push_back(place + ": the value does not fit the field; " + shown + ".");
}

void CDataMerger::Save(CMergeDoc& output, const std::string& name, int row, MergeResult& result)
{
    const std::string record =
        row > 0 ? "Record " + std::to_string(row) + " (line " + std::to_string(mRecords.lineOf(row)) + ")" : "";
    std::string path;
    try {
        path = output.PostMerge(name);
    } catch (const host::PluginError& error) {
        if (record.empty())
            throw;
        throw host::PluginError(error.code(), record + ": " + error.what());
    }
    if (!output.LastNameShortened())
        return;
    const std::string file = path.substr(path.rfind('/') + 1);
    if (result.notes.size() < kNamedShortenings)
        result.notes.push_back((record.empty() ? std::string("The document's name") : record + " gives a name that") +
                               " is longer than a file name may be; the document was saved as \"" + file +
                               "\".");
    else
        ++mUnnamedShortenings;
}

MergeResult CDataMerger::MergeData(const host::PDDoc& templ)
{
    MergeResult result;
    if (!CreateRuns(templ, result.message)) {
        result.outcome = MergeResult::Failed;
        return result;
    }
    StTempForm closeTempForm(mTempForm);
    std::unique_ptr<CMergeDoc> output;
    mMissing.Clear();
    mFitNotes.clear();
    mUnnamedFits = 0;
    bool outOfMemory = false;
    try {
        CreateTempForm(templ);
        if (!CheckFieldsFilled(result)) {
            result.outcome = MergeResult::Failed;
            return result;
        }
        output = std::make_unique<CMergeDoc>(mSettings, templ, mTempForm);
        Merge(templ, *output, result);
        if (mUnnamedShortenings > 0)
            result.notes.push_back("The names of " + std::to_string(mUnnamedShortenings) +
                                   " further records were shortened the same way.");
        result.notes.insert(result.notes.end(), mFitNotes.begin(), mFitNotes.end());
        if (mUnnamedFits > 0)
            result.notes.push_back(std::to_string(mUnnamedFits) + " further values do not fit their fields either.");
        result.formErrors = FieldScripts::GetFormErrors(mTempForm, std::string());
    } catch (const MissingCharacterStop& stop) {
        result.outcome = MergeResult::Failed;
        result.message = stop.what();
        result.missingCharacters = {result.message};
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    } catch (const host::HostError& error) {
        outOfMemory = error.code() == host::errors::OutOfMemory;
        if (!outOfMemory) {
            result.outcome = MergeResult::Failed;
            result.message = error.what();
        }
    } catch (const host::PluginError& error) {
        // A save the system took no more of (a full disk) fails the run; its
        // settings were not refused.
        result.outcome = MergeResult::Failed;
        result.message = error.what();
        result.runFailed = error.code() == kSaveFailedOnTheSystem;
    } catch (const std::exception& error) {
        result.outcome = MergeResult::Failed;
        result.message = host::exceptionMessage(error);
    }
    if (outOfMemory) {
        // What the run holds is let go before the failure is told, and
        // before its files are removed: that takes memory too.
        if (!mTempForm.isNull() && host::isDocumentOpen(mTempForm))
            host::closeDocument(mTempForm);
        mTempForm = host::PDDoc();
        if (output) {
            output->RemoveSavedFiles();
            output.reset();
        }
        NoteOutOfMemory(result);
    }
    if (result.outcome == MergeResult::Done)
        result.missingCharacters = mMissing.Take();
    if (result.outcome != MergeResult::Done) {
        if (output)
            output->RemoveSavedFiles();
        return result;
    }
    result.files = output->SavedFiles();
    return result;
}
