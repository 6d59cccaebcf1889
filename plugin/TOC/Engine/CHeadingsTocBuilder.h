// Contents from the headings detected in each file: one entry per heading,
// nested by its level (skipped levels filled with empty entries that have
// no link), linked to the heading's page and place.
#pragma once

#include "TOC/Engine/CHeadingsBuilder.h"
#include "TOC/Engine/CTocBuilder.h"

class CHeadingsTocBuilder : public CHeadingsBuilder, public CTocBuilder {
public:
    explicit CHeadingsTocBuilder(const host::ASCab* cabinet, run::Job& job);

    long GetFileDuration(CPDFDoc* doc) override;
    bool BuildTreeFromFile() override;
    bool ProcessOneHeading(HeadingLine&& heading) override;
    bool ProcessRepeatedHeadings(const HeadingLine& heading) override;
    void PageRead() override;

private:
    // Places an entry for a heading of level `k` as the rules of nesting
    // say; answers its item.
    QStandardItem* Place(int& k, const CString& text);

    CString mFilePath;
    QStandardItem* mCurrentItem;
};
