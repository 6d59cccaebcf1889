// Where a report menu writes its CSV output: the user chooses the file.
#pragma once

#include <string>

// Asks for the file with the save dialog ("report.csv" at first, in
// `folder` when it is given and there, else in the home folder) and opens
// it as the CSV output (HLXLog.h); false when the user cancels or the file
// cannot be made.
bool HLXOpenLogFile(const std::string& folder = {});
