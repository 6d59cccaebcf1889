// What orvindale-batch shows on the terminal besides its result lines:
// alerts with their scripted answers and a progress line. (Ctrl+C and the
// other stop signals: host/stop_signals.h.)
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "host/view_alerts.h"

namespace batchcli {

// "alert: TITLE: MESSAGE [BUTTON | BUTTON] -> ANSWER"; a message of several
// lines continues on lines indented by two spaces (carriage returns are
// dropped); other control characters are written out (host::quoteControls,
// which also writes them out where a message lists names).
std::string describeAlert(const host::AlertRequest& request, int answer);

// Answers alerts from `answers` in order (then with the first button) and
// prints each on stderr.
void answerAlertsOnStderr(const std::vector<int>& answers);

// A progress line on stderr for operations that run for a while, when
// stderr is a terminal.
void showProgressOnTerminal();

// Prints `line` and a line break on `stream` in one write, after whatever
// the stream holds: runs side by side that print into one file or pipe
// never tear each other's lines.
void printLine(std::FILE* stream, const std::string& line);

// Writes the whole of `text` to `descriptor`, going on after an
// interruption; allocates nothing.
void writeWhole(int descriptor, std::string_view text) noexcept;

} // namespace batchcli
