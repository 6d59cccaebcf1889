// The batch command through which orvindale-batch prepares a document for
// the split by page marks without a screen: it removes marks, imports a
// page-mark text file, marks pages and exports the marks, in that order,
// as its parameters ask. It has no dialog.
//
// Parameters:
//   "RemoveMarks"  boolean  every page loses its marks first
//   "ImportFile"   string   a page-mark text file to import
//   "Marks"        cabinet  marks to write, in key order: cabinets holding
//                           "Page" (integer, 1-based) and the strings
//                           "FileName", "Title", "Subject", "Author",
//                           "Keywords"
//   "ExportFile"   string   where to write the document's marks at the end
// Everything is checked before the document is changed: a mark for a page
// the document lacks, or without a usable file name, fails the command
// and changes nothing.
#pragma once

#include "Exports/BatchFunctionTable.h"

namespace pagemarkcommand {

constexpr const char* kName = "QMPX_PageMarks";
constexpr const char* kRemoveMarks = "RemoveMarks";
constexpr const char* kImportFile = "ImportFile";
constexpr const char* kMarks = "Marks";
constexpr const char* kExportFile = "ExportFile";
constexpr const char* kPage = "Page";
// The keys of a mark's values, in the order of pagemark::Value.
constexpr const char* kValueKeys[] = {"FileName", "Title", "Subject", "Author", "Keywords"};

// The one-step sequence of this command that does what `request` asks.
host::BatchSequence Sequence(const BatchFunctionTable::PageMarkRequest& request);

} // namespace pagemarkcommand

void PIInitializePageMarksCommandHandler();
