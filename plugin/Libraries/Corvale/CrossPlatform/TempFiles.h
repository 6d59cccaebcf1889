// Temporary files: named, created at once, and removed again by the caller.
#pragma once

#include <QString>
#include <cstddef>

#include "Platform/TFileSpecifier.h"

namespace UOrvindaleUtils {
// A new, empty temporary file of the shape <temp>/<prefix>NNNNNN.tmp, in
// the folder host::temporaryFolder chooses (TMPDIR, or /tmp when TMPDIR
// names no folder that can take files), created at once, readable by its
// owner only, with unpredictable digits. The caller removes it after use.
// Raises a host error saying why when no file can be created.
QString GetTempFilePath(const QString& prefix);
// Writes the bytes whole into the temporary file at `path` (made by
// GetTempFilePath). When they cannot be (a full disk) the file is removed
// and a host error says so, naming the temporary folder and why in the
// same words for every file.
void WriteTempFile(const QString& path, const void* bytes, size_t size);
} // namespace UOrvindaleUtils

// Fills spec with a new temporary file <temp>/pdfNNNNNN.tmp, created empty
// for its owner only. The caller deletes it with DeleteTempFile.
void GetTempName(TFileSpecifier& spec);
// Deletes the file when it exists.
void DeleteTempFile(TFileSpecifier& spec);
