// Where a report menu writes its CSV output: the user chooses the file.
#pragma once

#include <string>

// Asks for the file with the save dialog ("report.csv" at first, in
// `folder` when it is given and there, else in the home folder); empty
// when the user cancels. The dialog has asked before an existing file is
// chosen, so the report may replace it.
std::string ChooseCsvReport(const std::string& folder = {});
