// The title of the window that shows an imposed document: the base title,
// or when a window has it already, the first free "<base> 1", "<base> 2" ...
// Titles compare exactly, letter case included.
#pragma once

#include <string>
#include <vector>

inline constexpr const char* kNewImpositionTitle = "New Imposition";

std::string FreeWindowTitle(const std::string& base, const std::vector<std::string>& taken);
