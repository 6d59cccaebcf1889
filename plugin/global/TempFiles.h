// Temporary PDF files: named, created, and removed again.
#pragma once

#include "MAC/TFileSpecifier.h"

// Fills spec with a new temporary file <temp>/pdfNNNNNN.tmp, created empty
// for its owner only. The caller deletes it with DeleteTempFile.
void GetTempName(TFileSpecifier& spec);
// Deletes the file when it exists.
void DeleteTempFile(TFileSpecifier& spec);
