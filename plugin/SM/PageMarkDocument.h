// Reading and writing the page marks of a whole document: what the
// export, the import, the viewer, the removal and the batch command share.
#pragma once

#include <functional>
#include <vector>

#include "SM/PageMarkFormat.h"
#include "host/cos.h"
#include "host/pd.h"

namespace pagemark {

// Any annotation of the page-mark subtype, whatever else it holds.
bool IsPageMark(const host::CosObj& annot);
// The values of a mark; false when its file name is not a string (the mark
// is not complete). Other values that are missing or not strings read as
// empty; bytes that are not UTF-8 become replacement characters.
bool ReadValues(const host::CosObj& annot, Values& values);

// Whether some page carries an annotation of the page-mark subtype.
bool HasAnyMark(const host::PDDoc& doc);
// The complete marks, pages ascending and, within a page, in the page's
// annotation order.
std::vector<Record> CollectMarks(const host::PDDoc& doc);

// The page of the record loses its marks and gets the record's mark.
// False when the mark could not be written.
bool WriteMark(const host::PDDoc& doc, const Record& record);

// Takes the marks off every page, first to last. `beforePage` (0-based
// page) may stop the walk by answering false; the answer tells whether
// every page was done.
bool RemoveAllMarks(const host::PDDoc& doc, const std::function<bool(int page)>& beforePage = {});

// The document allows adding and changing annotations (permission bit
// 0x20, or owner access 0x8000).
bool MayChangeMarks(const host::PDDoc& doc);
// The same, telling the user in the host's note when it does not.
bool PassesMarkPermissionTest(const host::PDDoc& doc);

} // namespace pagemark
