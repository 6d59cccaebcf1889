// Running an imposition over a real PDF in tests: a settings cabinet, a job
// that records what the run asked and said, and the output saved to a file.
#pragma once

#include <string>
#include <vector>

#include "Imposition/Engine/ImpositionJob.h"
#include "host/cabinet.h"

struct RecordingJob : ImpositionJob {
    void ProgressBegin(int duration) override { this->duration = duration; }
    void ProgressSet(int value) override { last = value; }
    void ProgressEnd() override { ended = true; }
    bool CheckForCancel() override { return ++polls == cancelAtPoll; }
    bool AskYesNo(const std::string& question) override
    {
        questions.push_back(question);
        return answer;
    }
    void ReportFailure(const std::string& message) override { failures.push_back(message); }

    bool answer = true;
    int cancelAtPoll = -1;
    int polls = 0;
    int duration = 0;
    int last = 0;
    bool ended = false;
    std::vector<std::string> questions;
    std::vector<std::string> failures;
};

struct ImposedFile {
    int result = 0;
    bool written = false;
};

// Imposes `source` with the settings of `cabinet` and, when the run made a
// document, saves it to `output`.
ImposedFile Impose(const std::string& source, const host::ASCab& cabinet, const std::string& output,
                   RecordingJob& job);

// Settings for a booklet of Letter pages on a sheet sized to its content.
void PutBookletSettings(host::ASCab& cabinet);

// The number of form XObjects stored in the file, as qpdf reads it.
int StoredForms(const std::string& path);

// The bytes of a file.
std::string FileBytes(const std::string& path);
