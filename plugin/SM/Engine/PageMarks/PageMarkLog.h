// The application-log lines of the page-mark commands and dialogs.
#pragma once

#include <QString>

namespace pagemark::log {

constexpr const char* kMarkDialog = "CAPageMark";
constexpr const char* kViewer = "CAViewMarks";
constexpr const char* kImport = "CAImportMark";
constexpr const char* kExport = "CAExportMark";
constexpr const char* kRemove = "CARemoveMark";

constexpr const char* kStarted = "Started";
constexpr const char* kAccepted = "Finished with Accept";
constexpr const char* kRejected = "Finished with Reject";
constexpr const char* kSucceeded = "Operation succesful";
constexpr const char* kFailed = "Operation unsuccesful";

// One activity line under the category, through the application log.
void Write(const char* category, const char* text);

} // namespace pagemark::log
