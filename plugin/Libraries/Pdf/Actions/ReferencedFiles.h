// The files that actions name: where they are, whether they are there, and
// the PDF document a go-to-file or thread action names, opened for one
// judgement.
#pragma once

#include <string>

#include "Libraries/Pdf/Actions/ActionResolver.h"

namespace actionresolver {

// The document's folder; empty when it has none.
std::string DocumentFolder(const host::PDDoc& doc);
// The file a file specification names, found as `paths` says; empty when
// there is none.
std::string ReferencedPath(const host::PDFileSpec& spec, const host::PDDoc& doc, ActionPolicy::Paths paths);
// A regular file (and readable, when asked) at `path`.
bool FileIsThere(const std::string& path, bool mustBeReadable);

// The PDF document an action's /F names, open for the length of one
// judgement or of the KeptDocuments scope that keeps it. When it cannot be
// used, the fault (and the file, as written) is recorded in the verdict.
class ReferencedDocument {
public:
    ReferencedDocument(const host::PDAction& action, const host::PDDoc& doc, const ActionPolicy& policy,
                       ActionVerdict& verdict);
    ~ReferencedDocument();
    ReferencedDocument(const ReferencedDocument&) = delete;
    ReferencedDocument& operator=(const ReferencedDocument&) = delete;

    // There and opened, or locked when the policy lets locked files count.
    bool opened() const { return mOpened; }
    // Opened, but it asks for a password: it cannot be looked into.
    bool locked() const { return mOpened && mDoc.isNull(); }
    const host::PDDoc& doc() const { return mDoc; }

private:
    host::PDDoc mDoc;
    bool mOpened = false;
};

} // namespace actionresolver
