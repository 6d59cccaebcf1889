// Page marks as the split meets them: annotations of subtype "QMPX:ASM"
// whose five string entries give the file name and document information
// of the output that begins at their page.
#pragma once

#include "SM/SplitPageMarkRecord.h"
#include "host/cos.h"
#include "host/pd.h"

namespace SplitPageMarks {

// Any annotation of the page-mark subtype.
bool IsPageMark(const host::CosObj& annot);
// The record of a mark on `page`: false when its "QMPX_FName" is not a
// string (such a mark starts no output). Values are read as UTF-8 (a
// UTF-16 text with its byte-order mark is decoded) and cut to 1023 bytes.
bool ReadMark(const host::CosObj& annot, int page, markStructType& record);
// The first mark of page `pageIndex` of `doc` that starts an output; false
// when the page has none. Host errors reach the caller.
bool FirstMarkOfPage(const host::PDDoc& doc, int pageIndex, markStructType& record);
// Takes every page mark off the page, from the last to the first; other
// annotations keep their order. Host errors reach the caller.
void RemoveMarksFromPage(const host::PDPage& page);

} // namespace SplitPageMarks
