// The job of a merge: where it reports how far it got, learns that the
// user wants it to stop, and tells the user what went wrong with an input
// or an output: a progress dialog beside the merge dialog, or the host's
// progress monitor when it runs without one. The merge engines say nothing
// to the user but through it.
#pragma once

#include <string>

#include "host/pd.h"

class MergeProgress {
public:
    virtual ~MergeProgress() = default;
    // The range is 0 to `maximum`.
    virtual void SetMaximum(int maximum) = 0;
    virtual void SetValue(int value) = 0;
    // Lets pending events through, so that the progress stays drawn and a
    // Cancel press arrives, and answers whether the user asked to stop.
    virtual bool CancelRequested() = 0;

    // A note for the user; by default the host's note alert with one OK
    // button.
    virtual void Tell(const std::string& message);
    // The merge made nothing; by default the host's general alert "There
    // was an error in merging the files." with `details` (when given) after
    // a blank line.
    virtual void TellFailed(const std::string& details);

    // Tell() of a format holding one %s with the path put in; answers the
    // message told.
    std::string TellAboutFile(const char* format, const std::string& path);
    // Opens an input of the merge: a missing file, a file this host cannot
    // convert into PDF and one that cannot be opened are each told in a
    // note naming the file, and answer the null document; `said` (when
    // given) receives the message.
    virtual host::PDDoc OpenInputOrTell(const std::string& path, std::string* said = nullptr);
};
