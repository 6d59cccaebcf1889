// The page-mark operations: writing and removing the marks of one page,
// and the commands of the split-and-merge menu that mark the current page,
// remove every mark, export and import marks, and list them for editing.
#pragma once

#include "host/annotations.h"
#include "host/cos.h"
#include "host/pd.h"

class USMPageMarkUtils {
public:
    // Replaces the page's marks by one new mark, last in the page's
    // annotation list, with the five values (UTF-8, never null; a value
    // longer than the split can hold is cut). False when the file name is
    // empty (the old marks are gone all the same) or a host error stopped
    // the writing; `newAnnot` (may be null) receives the new mark.
    static bool MarkThisPageWithThisName(const host::PDPage& page, const host::CosDoc& cosDoc, const char* fileName,
                                         const char* title, const char* subject, const char* author,
                                         const char* keywords, host::PDAnnot* newAnnot);
    // Removes every page mark of the page, keeping the other annotations in
    // their order. Host errors reach the caller.
    static void RemoveNameMarksFromThisPage(const host::PDPage& page);

    // "Add/Edit Page Mark" on the page the front document shows.
    static void MarkCurrentPageWithName();
    // "Remove Page Marks": every mark of the front document, once confirmed.
    static void RemoveMarks();
    // "Export Page Mark" and "Import Page Marks" through a page-mark text
    // file the user chooses.
    static void ExportPageMarks();
    static void ImportPageMarks();
    // "View Page Marks": lists the front document's marks for editing and
    // writes them back on OK. False when the writing stopped early.
    static bool ViewPageMarks();
};
