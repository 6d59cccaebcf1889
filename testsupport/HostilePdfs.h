// Hostile documents for sweeps of the programs over what users may be sent:
// damaged files, and valid ones built to make a reader walk for ever (form
// fields and page trees that name the same node many times or in a circle,
// forms drawing forms 40 deep), alongside the damaged and peer files the
// repository already holds.
#pragma once

#include <string>
#include <vector>

#include "TestPaths.h"

namespace testsupport {

// Writes the hostile documents into `folder`; answers their names.
std::vector<std::string> writeHostilePdfs(const ScratchFolder& folder);

// Writes to `path` two pages and an outline `levels` deep: level k (0 the
// top) holds "zk", closed, which holds level k + 1, then "ak" without
// children; an operation over the whole outline takes a good while.
void writeDeepOutlinePdf(const std::string& path, int levels);

// The PDF files the repository holds (samples, test data and the seed
// corpora of the document fuzz targets), copied into `folder` under names
// of their own; answers those names.
std::vector<std::string> copyRepositoryPdfs(const ScratchFolder& folder);

} // namespace testsupport
