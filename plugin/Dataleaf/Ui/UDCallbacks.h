// The "Mail Merge" menu item and toolbar button.
#pragma once

namespace UDCallbacks {
// Opens the data-merge dialog on the front document, or says that the
// document has no form fields.
void DataleafExec(void* clientData);
// Enabled while there is a front document that may be changed.
bool DataleafEnabled(void* clientData);
} // namespace UDCallbacks
