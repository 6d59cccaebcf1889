// One form data merge: the chosen pages of the form are copied into a
// temporary form, which is filled once per chosen record and handed to the
// output documents.
#pragma once

#include <string>
#include <vector>

#include "RangeTexts.h"
#include "Libraries/Corvale/Run/Job.h"
#include "Libraries/Corvale/Run/MissingCharacters.h"
#include "host/forms.h"
#include "host/pd.h"

// What a merge the system gave no more memory says: `when` it ran out
// ("after 30 of 100 records", "while it read the data file ...").
std::string OutOfMemoryMessage(const std::string& when);

class CDPProSettings;
class CFieldDoubleList;
class CFieldsArray;
class CMergeDoc;

struct MergeResult {
    enum Outcome { Done, Failed, Cancelled };
    Outcome outcome = Done;
    // Why the merge failed.
    std::string message;
    // It failed for what it met while it ran (memory ran out, a disk that
    // took no more), not for its settings or its data.
    bool runFailed = false;
    // The files written, in order; none unless the merge is done.
    std::vector<std::string> files;
    int records = 0;
    // What the form's scripts reported in their error note.
    std::string formErrors;
    // What the person should know of a run that is done: records whose
    // names had to be shortened, then values their fields do not show
    // whole or that are longer than the fields take, by record, line and
    // field.
    std::vector<std::string> notes;
    // The record's fields whose values hold characters no installed font
    // has, one message each (their appearances show the missing-glyph box);
    // or, for a flattened merge that stopped there, the one that stopped it.
    std::vector<std::string> missingCharacters;
    // The fields every record fills (a column is paired with them), and the
    // fields that could be filled but have no column, by full name.
    std::vector<std::string> fieldsFilled;
    std::vector<std::string> fieldsNotFilled;
};

class CDataMerger {
public:
    // None is owned; all must outlive the merger.
    CDataMerger(const CDPProSettings& settings, const CFieldsArray& fields, const CFieldDoubleList& records,
                run::Job& job);
    virtual ~CDataMerger() = default;

    // A merge that fails or is cancelled removes what it wrote.
    virtual MergeResult MergeData(const host::PDDoc& templ);

    // Whether the field names every copy of a merged document gets are kept
    // as the form's standard script calls expect (true) or switched to the
    // marked functions.
    static constexpr bool kKeepStandardScriptCalls = true;

private:
    // Checks the settings against the form and the data; false with the
    // message of what is wrong.
    bool CreateRuns(const host::PDDoc& templ, std::string& error);
    host::PDDoc CreateTempForm(const host::PDDoc& templ);
    // Which fields of the temporary form the records fill and which they
    // cannot; false with the message when they fill none.
    bool CheckFieldsFilled(MergeResult& result) const;
    // Fills the temporary form with the record; answers the record's name.
    std::string FillInFields(const host::PDDoc& templ, int row);
    void Merge(const host::PDDoc& templ, CMergeDoc& output, MergeResult& result);
    // The records the record range chooses.
    int ChosenRecordCount() const;
    // The failure of a run the system gave no more memory.
    void NoteOutOfMemory(MergeResult& result) const;
    // Notes a value its field does not show whole or that is longer than
    // the field takes.
    void NoteFit(const std::string& place, const host::FieldValueFit& fit);
    // Saves the output document under the record's name (row 0: the one
    // document of all records), noting a name that had to be shortened.
    void Save(CMergeDoc& output, const std::string& name, int row, MergeResult& result);

    const CDPProSettings& mSettings;
    const CFieldsArray& mFields;
    const CFieldDoubleList& mRecords;
    run::Job& mJob;
    host::PDDoc mTempForm;
    run::MissingCharacters mMissing;
    std::vector<CRange> mRecordRuns;
    std::vector<int> mPages;
    int mRecordsDone = 0;
    int mUnnamedShortenings = 0;
    std::vector<std::string> mFitNotes;
    int mUnnamedFits = 0;
};
