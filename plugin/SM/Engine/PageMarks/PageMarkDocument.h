// Reading and writing page marks, of one page and of a whole document: what
// the marking, the export, the import, the viewer, the removal, the split
// and the batch command share.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "SM/Engine/PageMarks/PageMarkFormat.h"
#include "host/annotations.h"
#include "host/cos.h"
#include "host/pd.h"

namespace pagemark {

// Any annotation of the page-mark subtype, whatever else it holds.
bool IsPageMark(const host::CosObj& annot);
// The values of a mark; false when its file name is not a string (the mark
// is not complete). Other values that are missing or not strings read as
// empty; bytes that are not UTF-8 become replacement characters.
bool ReadValues(const host::CosObj& annot, Values& values);

// The value as a mark keeps it: at most kValueLimit bytes, cut between
// whole characters (a conjunct, a letter with its vowel signs and marks
// stay whole or go together).
std::string KeptValue(std::string_view value);

// Replaces the page's marks by one new mark, last in the page's annotation
// list, with the five values (UTF-8, never null; a value longer than the
// split can hold is cut: KeptValue). False when the file name is empty (the old marks
// are gone all the same) or a host error stopped the writing; `newAnnot`
// (may be null) receives the new mark.
bool MarkPage(const host::PDPage& page, const host::CosDoc& cosDoc, const char* fileName, const char* title,
              const char* subject, const char* author, const char* keywords, host::PDAnnot* newAnnot);
// Removes every page mark of the page, keeping the other annotations in
// their order. Host errors reach the caller.
void RemovePageMarks(const host::PDPage& page);

// Whether some page carries an annotation of the page-mark subtype.
bool HasAnyMark(const host::PDDoc& doc);
// The complete marks, pages ascending and, within a page, in the page's
// annotation order.
std::vector<Record> CollectMarks(const host::PDDoc& doc);

// The page of the record loses its marks and gets the record's mark.
// False when the mark could not be written.
bool WriteMark(const host::PDDoc& doc, const Record& record);

// Takes the marks off every page, first to last. `beforePage` (0-based
// page) may stop the walk by answering false; the answer tells whether
// every page was done.
bool RemoveAllMarks(const host::PDDoc& doc, const std::function<bool(int page)>& beforePage = {});

// The document allows adding and changing annotations (permission bit
// 0x20, or owner access 0x8000).
bool MayChangeMarks(const host::PDDoc& doc);

} // namespace pagemark
