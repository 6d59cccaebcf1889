// What the contents benchmarks share: one measured build of the contents
// into a file, in the child process a benchmark runs of itself.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "Libraries/Corvale/Run/Job.h"
#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "TOC/Engine/CPDFToc.h"
#include "TOC/Engine/CTocBuilder.h"
#include "TOC/Engine/TocBuilderFactory.h"
#include "TOC/Engine/UTocUtils.h"
#include "host/cabinet.h"
#include "host/pd.h"

namespace bench {

// Builds the contents `cabinet` describes into the file `in` and saves the
// result as `out`; prints the build's seconds (the build and the writing
// alone) and its entries, the line `readRunFigures` reads. A failing build
// ends the process (2: the tree, 3: the pages).
inline int buildContentsMeasured(host::ASCab& cabinet, const std::string& in, const std::string& out)
{
    static run::Job quiet; // progress and cancel nobody shows
    const host::PDDoc doc = host::openDocument(host::ASPathName(in));
    int entries = 0;
    const double seconds = bestTime(1, [&] {
        std::unique_ptr<CTocBuilder> builder = MakeTocBuilder(&cabinet, quiet);
        builder->SetDocument(doc);
        if (!builder->BuildTree())
            std::exit(2);
        QStandardItem* root = builder->Model()->invisibleRootItem();
        entries = countDescendants(root);
        CPDFDoc wrapper(doc);
        CPDFToc writer(&cabinet, root, quiet);
        writer.SetPDFDoc(&wrapper);
        if (!writer.WriteContentsPages())
            std::exit(3);
        UTocUtils::ReleasePayloads(root);
    });
    host::saveDocument(doc, host::ASPathName(out), host::saveflags::Full, host::SaveMode::WriteCopy);
    host::closeDocument(doc);
    std::printf("%.3f %d\n", seconds, entries);
    return 0;
}

} // namespace bench
