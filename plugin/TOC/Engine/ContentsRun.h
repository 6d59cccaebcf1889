// The contents run: the one way a table of contents is made, whoever asks
// for it (the "TocCmd" batch command, the build dialog, the preview). It
// makes the builder of the settings' text source, builds the tree, writes
// the contents pages and releases the tree's payloads, and answers one
// result whose message is the one failure text every caller shows.
//
// The preview runs it in three steps of the same function: the tree alone
// (`treeOnly`), the pages of the edited tree written into its own document
// (`tree` and `into`), and, when the user builds, the edited tree written
// into the destination (`tree`).
#pragma once

#include <QStandardItemModel>
#include <memory>

#include "Libraries/Corvale/Run/Job.h"
#include "Libraries/Corvale/Run/RunResult.h"
#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "host/cabinet.h"
#include "host/pd.h"

class CTocBuilder;

// A contents tree and the builder that made it; the payloads of its items
// are released with it.
class ContentsTree {
public:
    explicit ContentsTree(std::unique_ptr<CTocBuilder> builder);
    ~ContentsTree();
    ContentsTree(const ContentsTree&) = delete;
    ContentsTree& operator=(const ContentsTree&) = delete;

    QStandardItemModel* Model() const;
    QStandardItem* Root() const;

private:
    std::unique_ptr<CTocBuilder> mBuilder;
};

struct ContentsOptions {
    // The contents settings (the keys of TocKeys.h); read once by the
    // builder and once by the page writer.
    const host::ASCab* settings = nullptr;
    // The one document to build from and write into (the batch command's);
    // none: the files and the destination the settings name.
    host::PDDoc document;
    // Build the tree and hand it back (ContentsOutcome::tree) unwritten.
    bool treeOnly = false;
    // A tree built already (and edited) to write instead of building one.
    ContentsTree* tree = nullptr;
    // Write into this document (the preview's own) instead of the
    // destination; with "Autosize" the pages still take the destination's
    // size.
    CPDFDoc* into = nullptr;
};

struct ContentsOutcome {
    // Done, Failed or Cancelled; counts "entries" (the tree's entries) and
    // "pages" (the contents pages added); the new file saved, in outputs.
    // A run that is done names in its messages each entry drawn with a
    // character no installed font has.
    run::Result result;
    // The document the run chose and wrote into (the front document or the
    // new file), which the caller takes over; null when the run wrote into
    // a document it was given, or wrote nothing.
    std::unique_ptr<CPDFDoc> document;
    // With `treeOnly`: the tree built; null when the build failed.
    std::unique_ptr<ContentsTree> tree;
};

namespace toc {

// The message of a text source no builder serves.
inline constexpr const char* kNoBuilder = "The contents cannot be built from this text source.";

ContentsOutcome RunContents(const ContentsOptions& options, run::Job& job);

} // namespace toc
