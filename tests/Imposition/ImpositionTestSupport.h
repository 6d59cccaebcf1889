// Running an imposition over a real PDF in tests: a settings cabinet, a job
// that records what the run asked and said, and the output saved to a file.
#pragma once

#include <string>
#include <vector>

#include "Libraries/Corvale/Run/Job.h"
#include "Libraries/Corvale/Run/RunResult.h"
#include "host/cabinet.h"

struct RecordingJob : run::Job {
    void Begin(long steps, const std::string&) override { duration = steps; }
    void Reach(long value) override { last = value; }
    void End() override { ended = true; }
    bool CancelRequested() override
    {
        cancelled = cancelled || ++polls == cancelAtPoll;
        return cancelled;
    }
    bool Ask(const std::string& question, bool) override
    {
        questions.push_back(question);
        return answer;
    }
    void Note(const std::string& message) override { notes.push_back(message); }

    bool answer = true;
    int cancelAtPoll = -1;
    int polls = 0;
    bool cancelled = false;
    long duration = 0;
    long last = 0;
    bool ended = false;
    std::vector<std::string> questions;
    std::vector<std::string> notes;
};

struct ImposedFile {
    run::Outcome result = run::Outcome::Failed;
    // What the run said (for a failure, why).
    std::string message;
    bool written = false;
};

// Imposes `source` through the imposition run with the settings of
// `cabinet` and, when the run made a document, saves it to `output`.
ImposedFile Impose(const std::string& source, const host::ASCab& cabinet, const std::string& output,
                   RecordingJob& job);

// Settings for a booklet of Letter pages on a sheet sized to its content.
void PutBookletSettings(host::ASCab& cabinet);

// The number of form XObjects stored in the file, as qpdf reads it.
int StoredForms(const std::string& path);

// The bytes of a file.
std::string FileBytes(const std::string& path);
