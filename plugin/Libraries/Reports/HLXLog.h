// The CSV output of the link reports: one process-wide text file, written
// byte for byte. It is written under a temporary name in the chosen folder
// and put in place when closed, so an abandoned report leaves no half file
// behind, and an existing file is replaced only when the user chose it. A
// write that fails (a full disk) is remembered, and the file is then not
// put in place.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

inline constexpr const char* kCsvInitialName = "report.csv";
// How far the numbered names " 2", " 3" ... go before a report gives up; a
// folder that many runs report into holds thousands.
inline constexpr int kMostNumberedNames = 100000;
// The n-th free name tried for an output: "report.csv", "report 2.csv",
// "report 3.csv" ...
std::filesystem::path Numbered(const std::filesystem::path& path, int n);
inline constexpr const char* kCsvFirstLine = "Report created by Tolvek PDF Orvindale\r\n";

// Opens the output for `path` without asking (the report menus ask the
// user first); false, with `problem` saying
// why (when given), when the output may not or cannot be made there. The
// file follows the output rule of host/files.h: with `mayReplace` off an
// existing file is kept and the output goes to the first free name made by
// adding " 2", " 3" ... before the extension; with it on (the user chose
// the file in a save dialog) the file is replaced.
bool HLXOpenLogFileAt(const std::string& path, bool mayReplace, std::string* problem = nullptr);
// Closes and puts the file in place; answers where it went. Empty when
// nothing was open or the file could not be written whole or put in place
// (a full disk, a folder that turned read-only): then nothing is left
// behind and `problem` (when given) says why.
std::string HLXCloseLogFile(std::string* problem = nullptr);
// Drops what was written: nothing appears at the chosen name.
void HLXAbandonLogFile();
void HLXLogStr(std::string_view text);
void HLXLogString(std::string_view text);
void HLXLogBuffer(const void* data, long length);
bool SafeToWriteToLog();

// One CSV field, its control characters written out first as the result
// lines write them (host::quoteControls: a line break becomes \n), so that
// every row of a report is one line; then as it is when it holds no comma
// or double quote, otherwise between double quotes with each double quote
// doubled.
std::string CsvField(std::string_view text);
