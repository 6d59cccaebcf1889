/*
 * Chooses the contents builder class from the cabinet's text source and passes the cabinet and job
 * on, so each builder reads its own options from the same cabinet.
 */
#include "TOC/Engine/TocBuilderFactory.h"

#include "TOC/Engine/CBookmarksTocBuilder.h"
#include "TOC/Engine/CHeadingsTocBuilder.h"
#include "TOC/Engine/CMetadataTocBuilder.h"
#include "TOC/Engine/TocKeys.h"

std::unique_ptr<CTocBuilder> MakeTocBuilder(const host::ASCab* cabinet, run::Job& job)
{
    // With no cabinet, or no text-source key, the source of a default TocOptions is used.
    const int fallback = TocOptions().textSource;
    const int source = cabinet ? cabinet->getInteger(toc::kBuildTextSource, fallback) : fallback;
    switch (source) {
    case toc::kSourceBookmarks:
        return std::make_unique<CBookmarksTocBuilder>(cabinet, job);
    case toc::kSourceHeadings:
        return std::make_unique<CHeadingsTocBuilder>(cabinet, job);
    // The six metadata sources share one builder class, told apart by the field kind passed in.
    case toc::kSourceFilename:
        return std::make_unique<CMetadataTocBuilder>(cabinet, CMetadataTocBuilder::kFileName, job);
    case toc::kSourceFilepath:
        return std::make_unique<CMetadataTocBuilder>(cabinet, CMetadataTocBuilder::kFilePath, job);
    case toc::kSourceTitle:
        return std::make_unique<CMetadataTocBuilder>(cabinet, CMetadataTocBuilder::kTitle, job);
    case toc::kSourceSubject:
        return std::make_unique<CMetadataTocBuilder>(cabinet, CMetadataTocBuilder::kSubject, job);
    case toc::kSourceAuthor:
        return std::make_unique<CMetadataTocBuilder>(cabinet, CMetadataTocBuilder::kAuthor, job);
    case toc::kSourceCustom:
        return std::make_unique<CMetadataTocBuilder>(cabinet, CMetadataTocBuilder::kCustom, job);
    // An unknown source gives null, which the contents run reports as kNoBuilder.
    default:
        return nullptr;
    }
}
