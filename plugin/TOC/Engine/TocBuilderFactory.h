// The contents builder of a job's text source ("kBuildTextSource").
#pragma once

#include <memory>

#include "TOC/Engine/CTocBuilder.h"
#include "Libraries/Corvale/Run/Job.h"
#include "host/cabinet.h"

// The builder for the cabinet's text source, its options read from the
// cabinet; null for a source outside 0 to 7.
std::unique_ptr<CTocBuilder> MakeTocBuilder(const host::ASCab* cabinet, run::Job& job);
