// Temporary files: named, created at once, and removed again by the caller.
#pragma once

#include <QString>

#include "Platform/TFileSpecifier.h"

namespace UOrvindaleUtils {
// A new, empty temporary file of the shape <temp>/<prefix>NNNNNN.tmp, in
// the folder host::temporaryFolder chooses (TMPDIR, or /tmp when TMPDIR
// names no folder that can take files), created at once, readable by its
// owner only, with unpredictable digits. The caller removes it after use.
// Raises a host error saying why when no file can be created.
QString GetTempFilePath(const QString& prefix);
} // namespace UOrvindaleUtils

// Fills spec with a new temporary file <temp>/pdfNNNNNN.tmp, created empty
// for its owner only. The caller deletes it with DeleteTempFile.
void GetTempName(TFileSpecifier& spec);
// Deletes the file when it exists.
void DeleteTempFile(TFileSpecifier& spec);
