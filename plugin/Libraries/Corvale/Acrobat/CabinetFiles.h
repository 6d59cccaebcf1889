// Cabinets kept in files the caller names, and whole PDF documents stored
// inside a cabinet. Named settings cabinets are in SettingsCabinets.h.
//
// Loading merges: entries of the caller's cabinet that the file lacks stay.
// A failed load leaves the cabinet as it was. A save writes a new file and
// renames it into place, so a failed save leaves the old file whole; it
// answers false and the caller tells the user.
#pragma once

#include "Platform/TFileSpecifier.h"
#include "host/cabinet.h"
#include "host/pd.h"

// Answers whether the file was written; a null cabinet writes nothing.
bool SaveAsCabToFile(host::ASCabinet cab, TFileSpecifier& file);
// Answers whether a cabinet was read and merged in; a missing or malformed
// file changes nothing.
bool LoadAsCabFromFile(host::ASCabinet cab, TFileSpecifier& file);

// Stores every byte of the document's full save under `key` and their count
// under key + "FileSize", replacing both. False for a null document or any
// failure (the cabinet is then unchanged).
bool ASCabPutPDF(host::ASCabinet cab, const char* key, host::PDDoc doc);
// Writes the stored bytes to a new temporary file, named in `file`, and
// opens it. The caller closes the document, then deletes the file with
// DeleteTempFile. A null document when the cabinet holds none under `key`
// or what it holds cannot be opened; raises the host error that said why
// when the temporary file could not be made or written. No file is left
// behind on either failure.
host::PDDoc ASCabGetPDF(host::ASCabinet cab, const char* key, TFileSpecifier& file);
