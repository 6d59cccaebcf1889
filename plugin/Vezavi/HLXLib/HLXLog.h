// The CSV output of the link reports: one process-wide text file, written
// byte for byte. It is written under a temporary name in the chosen folder
// and put in place when closed, so an abandoned report leaves no half file
// behind, and an existing file is replaced only when the user chose it.
#pragma once

#include <string>
#include <string_view>

inline constexpr const char* kCsvInitialName = "report.csv";
// How far the numbered names " 2", " 3" ... go before a report gives up; a
// folder that many runs report into holds thousands.
inline constexpr int kMostNumberedNames = 100000;
inline constexpr const char* kCsvFirstLine = "Report created by Tolvek PDF Orvindale\r\n";

// Asks for the file with the save dialog ("report.csv" at first) and opens
// it; false when the user cancels or the file cannot be made.
bool HLXOpenLogFile();
// Opens the output for `path` without asking. With `mayReplace` off an
// existing file is kept and the output goes to the first free name made by
// adding " 2", " 3" ... before the extension.
bool HLXOpenLogFileAt(const std::string& path, bool mayReplace);
// Closes and puts the file in place; answers where it went (empty when
// nothing was open or it could not be put in place).
std::string HLXCloseLogFile();
// Drops what was written: nothing appears at the chosen name.
void HLXAbandonLogFile();
void HLXLogStr(std::string_view text);
void HLXLogString(std::string_view text);
void HLXLogBuffer(const void* data, long length);
bool SafeToWriteToLog();

// One CSV field: as it is when it holds no comma, double quote or line
// break; otherwise between double quotes with each double quote doubled.
std::string CsvField(std::string_view text);
