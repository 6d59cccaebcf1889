// The contents builder of a job's text source ("kBuildTextSource").
#pragma once

#include <memory>

#include "TOC/Engine/CTocBuilder.h"
#include "TOC/Engine/TocJob.h"
#include "host/cabinet.h"

// The builder for the cabinet's text source, its options read from the
// cabinet; null for a source outside 0 to 7.
std::unique_ptr<CTocBuilder> MakeTocBuilder(const host::ASCab* cabinet, TocJob& job = TocJob::Host());
