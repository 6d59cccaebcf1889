// The output documents of a merge: the filled form appended once per
// record, then finished (highlighting, read-only fields, flattening) and
// saved, one document per record or one for all.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FieldScripts.h"
#include "UFieldUtils.h"
#include "host/core.h"
#include "host/pd.h"

// The code of the error a save fails with when the system took no more (a
// full disk or quota, a limit on the size of files, a fault of the disk):
// the run failed, not its settings.
inline constexpr int16_t kSaveFailedOnTheSystem = 2;

class CDPProSettings;
namespace host {
class PageFileWriter;
}

class CMergeDoc {
public:
    CMergeDoc(const CDPProSettings& settings, host::PDDoc templ, host::PDDoc tempForm);
    // Closes an output document not saved and removes a streamed file not
    // ended (a failed or cancelled merge).
    ~CMergeDoc();
    CMergeDoc(const CMergeDoc&) = delete;
    CMergeDoc& operator=(const CMergeDoc&) = delete;

    // A new, empty output document; `copies` above 1 gives every record's
    // fields names of their own.
    void PreMerge(int copies);
    // Appends the temporary form as it is now.
    void FinishRecord();
    // A new temporary form to append from (the old one was closed).
    void SetTempForm(host::PDDoc tempForm) { mTempForm = std::move(tempForm); }
    // Finishes the output document, saves it and closes it; answers its
    // path. `name` is the record's cleaned name (one document per record)
    // or empty. A file that exists is never replaced: the name gets "_2",
    // "_3", ... instead. A name longer than the file system takes is cut,
    // by whole characters before the number and ".pdf". Raises PluginError
    // saying why, with long names cut, when the file cannot be written.
    std::string PostMerge(const std::string& name);
    // The last saved name had to be cut.
    bool LastNameShortened() const { return mShortened; }

    // One document of all records written as the records come, never whole
    // in memory: each record's document (a PreMerge for each) is finished
    // on its own and its pages go into the file (WriteRecord), with its
    // fields when they are not flattened (every record's own copies, made
    // so by PreMerge's copies), and PostMerge ends the file: the form that
    // names every record's fields is written then from their references.
    // A name taken meanwhile gives way to the next free one, as a save's.
    void StreamRecords();
    // Finishes the record's document, writes its pages into the one file
    // and closes it. Raises PluginError when the file cannot be written.
    void WriteRecord();

    // The files saved so far, in order.
    const std::vector<std::string>& SavedFiles() const { return mSaved; }
    // Removes every file saved so far.
    void RemoveSavedFiles();

private:
    void Highlight();
    // Highlighting, read-only fields, flattening and the scripts' functions.
    void Finish();
    // The path to try the `attempt`-th time (1, 2, ...): the name cut to what
    // the file system takes, with "_2", "_3", ... from the second on.
    std::string Candidate(const std::string& path, int attempt, bool& shortened) const;
    std::string PlaceStreamedFile();
    std::string OutputPath(const std::string& name) const;
    // The error a save that failed with the host's `error` raises.
    host::PluginError SaveFailure(const std::string& path, const std::string& error) const;

    const CDPProSettings& mSettings;
    HighlightOptions mHighlight;
    host::PDDoc mTemplate;
    host::PDDoc mTempForm;
    host::PDDoc mOutput;
    int mCopies = 1;
    FieldRenamer mRenamer;
    std::vector<std::string> mSaved;
    bool mShortened = false;
    bool mStreamed = false;
    // The file of a streamed merge, beside its place until it is complete.
    std::unique_ptr<host::PageFileWriter> mWriter;
    std::string mWriterPath;
    // The number of the name tried for it (1: the name itself, 2: "_2" ...).
    int mWriterAttempt = 0;
    bool mWriterShortened = false;
};
