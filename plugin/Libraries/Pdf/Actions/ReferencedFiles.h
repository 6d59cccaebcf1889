// The files that actions name: where they are, whether they are there, and
// what the PDF document a go-to-file or thread action names holds.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Libraries/Pdf/Actions/ActionResolver.h"
#include "Libraries/Pdf/Actions/ActionThreads.h"

namespace actionresolver {

// The document's folder; empty when it has none.
std::string DocumentFolder(const host::PDDoc& doc);
// The file a file specification names, found as `paths` says; empty when
// there is none.
std::string ReferencedPath(const host::PDFileSpec& spec, const host::PDDoc& doc, ActionPolicy::Paths paths);
// A regular file (and readable, when asked) at `path`.
bool FileIsThere(const std::string& path, bool mustBeReadable);

// The PDF document an action's /F names: what the checks can ask of it,
// read from the file when it is first named and kept by the KeptDocuments
// scope, if one lives, for every later action that names it (the file is
// closed as soon as it has been read). When it cannot be used, the fault
// (and the file, as written) is recorded in the verdict.
class ReferencedDocument {
public:
    // What was read from the file.
    struct Record;

    ReferencedDocument(const host::PDAction& action, const host::PDDoc& doc, const ActionPolicy& policy,
                       ActionVerdict& verdict);
    ~ReferencedDocument();
    ReferencedDocument(const ReferencedDocument&) = delete;
    ReferencedDocument& operator=(const ReferencedDocument&) = delete;

    // There and opened, or locked when the policy lets locked files count.
    bool opened() const { return mOpened; }
    // Opened, but it asks for a password: it cannot be looked into.
    bool locked() const;
    // These three are asked only of a document opened and not locked; each
    // throws when the file's pages, names or threads could not be read.
    int pageCount() const;
    // A named destination of that name leads somewhere in the file.
    bool hasNamedDestination(const std::string& name) const;
    const std::vector<ThreadFacts>& threads() const;

private:
    std::shared_ptr<const Record> mRecord;
    bool mOpened = false;
};

} // namespace actionresolver
