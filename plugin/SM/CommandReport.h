// Telling the host why a batch command of the split-and-merge module
// failed: the batch runner prints it for the file.
#pragma once

#include <string>

#include "host/batch.h"

void ReportCommandError(host::AVCommand command, const std::string& message);
