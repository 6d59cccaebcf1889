// Contents of several files with one entry per file: its name, path, title,
// subject, author or a custom text with dynamic tokens, linked to the
// file's first page.
#pragma once

#include "TOC/Engine/CTocBuilder.h"

class CMetadataTocBuilder : public CTocBuilder {
public:
    enum EMetadataType : int {
        kFileName = 0,
        kFilePath = 1,
        kTitle = 2,
        kSubject = 3,
        kKeywords = 4,
        kAuthor = 5,
        kCustom = 6,
    };

    CMetadataTocBuilder(const host::ASCab* cabinet, EMetadataType type, run::Job& job);

    long GetFileDuration(CPDFDoc*) override { return 1; }
    bool BuildTreeFromFile() override;

    EMetadataType mMetadataType;
};
