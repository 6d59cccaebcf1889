// Writing and removing the marks of one page.
#include "SM/Engine/PageMarks/USMPageMarkUtils.h"

#include "SM/Engine/PageMarks/PageMarkDocument.h"

// Forwards every argument unchanged to pagemark::MarkPage, so the result and newAnnot are exactly
// what that function gives.
bool USMPageMarkUtils::MarkThisPageWithThisName(const host::PDPage& page, const host::CosDoc& cosDoc,
                                                const char* fileName, const char* title, const char* subject,
                                                const char* author, const char* keywords, host::PDAnnot* newAnnot)
{
    return pagemark::MarkPage(page, cosDoc, fileName, title, subject, author, keywords, newAnnot);
}

// Forwards to pagemark::RemovePageMarks and lets its host errors reach the caller.
void USMPageMarkUtils::RemoveNameMarksFromThisPage(const host::PDPage& page) { pagemark::RemovePageMarks(page); }
