// Shared by the split tests: a numbered source document in a scratch folder
// and a split run on it with given parameters.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "SM/Engine/Split/CSplitEngine.h"
#include "TestPaths.h"
#include "host/cabinet.h"
#include "host/pd.h"

namespace splittest {

class SplitFixture {
public:
    // Writes `pages` pages labelled Page1, Page2, ... as source.pdf and
    // opens it; the outputs go into the folder "out".
    explicit SplitFixture(int pages = 10);
    ~SplitFixture();

    // Parameters of a split by page groups into "out" with base "report",
    // numbered from 1, not linearised.
    std::unique_ptr<host::ASCab> Params(int pagesPerFile = 3) const;
    // Runs the engine of the cabinet's method; answers its outcome.
    CSplitEngine::Outcome Run(const host::ASCab& params, bool* splitResult = nullptr);

    std::string Out(const std::string& name) const { return folder.file("out/" + name); }
    // The files of "out", sorted by name.
    std::vector<std::string> Outputs() const;
    // The page labels of an output, as pdftotext reads them.
    std::string Text(const std::string& name) const;

    testsupport::ScratchFolder folder;
    host::PDDoc source;
};

// The labels "Page<a> Page<a+1> ... " of a list of 1-based pages.
std::string Labels(const std::vector<int>& pages);

} // namespace splittest
