/*
 * Builds a source PDF whose pages read Page1, Page2, and so on, in a scratch folder, and opens it
 * as the document the engine splits. Params then gives a cabinet aimed at the folder "out", and
 * Run picks the engine from the cabinet's method, initialises it and splits. Outputs and Text read
 * back what the run wrote into "out". The fixture owns the open source and closes it on
 * destruction if it is still open.
 */
#include "SplitTestSupport.h"

#include <algorithm>
#include <filesystem>

#include "PdfFixtures.h"
#include "SM/Engine/Split/CSplitEnginePageGroups.h"
#include "SM/Engine/Split/CSplitEnginePageRange.h"
#include "SM/Engine/Split/SplitParams.h"

namespace splittest {

SplitFixture::SplitFixture(int pages)
{
    testsupport::PdfBuilder().pages(pages).write(folder.file("source.pdf"));
    // "out" is created up front so that the default target folder exists.
    std::filesystem::create_directories(folder.file("out"));
    source = host::openDocument(host::ASPathName(folder.file("source.pdf")));
}

SplitFixture::~SplitFixture()
{
    // Tests may close or replace `source`, so it is closed only if still open.
    if (host::isDocumentOpen(source))
        host::closeDocument(source);
}

std::unique_ptr<host::ASCab> SplitFixture::Params(int pagesPerFile) const
{
    using namespace SplitParams;
    auto params = std::make_unique<host::ASCab>();
    // The new-command defaults come first; the lines after override the values the tests rely on.
    PutCreatedDefaults(*params);
    params->putInteger(kPagesPerFile, pagesPerFile);
    params->putBoolean(kUseFileNameAsBase, false);
    params->putString(kBaseFileName, "report");
    params->putString(kTargetFolderName, folder.file("out"));
    params->putInteger(kFirstFileNumber, 1);
    params->putBoolean(kFastWebView, false);
    return params;
}

CSplitEngine::Outcome SplitFixture::Run(const host::ASCab& params, bool* splitResult)
{
    std::unique_ptr<CSplitEngine> engine;
    // Only the page-range method gets its own engine; any other value runs page groups.
    if (SplitParams::GetInteger(params, SplitParams::kSplitOperation) == SplitParams::kMethodPageRange)
        engine = std::make_unique<CSplitEnginePageRange>();
    else
        engine = std::make_unique<CSplitEnginePageGroups>();
    engine->InitParams(params, source, nullptr);
    const bool result = engine->Split();
    if (splitResult)
        *splitResult = result;
    // The outcome comes from the engine; Split's bool is handed back separately through
    // splitResult.
    return engine->GetOutcome();
}

std::vector<std::string> SplitFixture::Outputs() const
{
    std::vector<std::string> names;
    // Lists the top level of "out" only, directories included, so files under "sub" are not
    // listed.
    for (const auto& entry : std::filesystem::directory_iterator(folder.file("out")))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string SplitFixture::Text(const std::string& name) const { return testsupport::pdfText(Out(name)); }

std::string Labels(const std::vector<int>& pages)
{
    std::string text;
    // Labels are joined by single spaces, with none before the first or after the last; an empty
    // list gives "".
    for (int page : pages)
        text += (text.empty() ? "" : " ") + std::string("Page") + std::to_string(page);
    return text;
}

} // namespace splittest
