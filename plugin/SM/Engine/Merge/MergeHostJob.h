// A merge's job on the host: the host's progress monitor and cancel
// (Ctrl+C of orvindale-batch), and the merge's own alerts: a note with one
// OK button, and a failure in the general alert with its one button "Ok".
#pragma once

#include "Libraries/Corvale/Run/HostJob.h"

class MergeHostJob : public run::HostJob {
public:
    void Note(const std::string& message) override;
    void Fail(const std::string& message) override;
};
