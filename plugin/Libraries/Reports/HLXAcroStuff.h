// Free functions over host Cos objects for the link reports and checks:
// type tests, a name comparison, rectangles as "Rect" arrays, a name entry
// from two texts, the copy of an object into another document, the date and
// time as text, the tick count and the check of a progress-monitor record.
// None keeps state.
#pragma once

#include <cstdint>

#include "host/cos.h"
#include "host/view_progress.h"

// ---- Tests ----

bool CosObjIsNull(const host::CosObj& obj);
// False also when the host fails.
bool CosObjIsThisType(const host::CosObj& obj, int32_t type);
// A dictionary whose Type is the name Page or Pages: pages and page-tree
// nodes alike.
bool CosObjIsPageDict(const host::CosObj& obj);
// A name whose text is exactly `text`.
bool CosNameEqualCharStr(const host::CosObj& obj, const char* text);
// A record with its six procedures set (begin, end, set and get duration,
// set and get the current value); the text procedure is not looked at.
bool HLXProgMonIsGood(const host::ASProgressMonitorRec* monitor);

// ---- Builders ----

// Stores a name object made of `name` under `key`; answers true.
bool AddKeyAndNameToCosDict(const char* key, const char* name, const host::CosObj& dict, bool indirect,
                            const host::CosDoc& doc);
// A new direct array [left bottom right top] of fixed-point numbers; the
// null object when the host fails.
host::CosObj MakeRectArray(const host::CosDoc& doc, const host::ASFixedRect* rect);
// Stores MakeRectArray, made in the dictionary's own document, as "Rect".
// False when dict is no dictionary or the host fails.
bool PutRectIntoDict(const host::ASFixedRect* rect, const host::CosObj& dict);

// ---- Copies into another document ----
// A copy never takes pages, page-tree nodes or streams along: references to
// them become null. An indirect dictionary reached twice is copied once, so
// a structure that leads back to itself is copied as a structure that does.

host::CosObj ReplicateCosNameIntoDoc(const host::CosObj& name, const host::CosDoc& doc);
// At most the first kReplicatedStringLimit bytes.
host::CosObj ReplicateCosStringIntoDoc(const host::CosObj& string, const host::CosDoc& doc);
constexpr int32_t kReplicatedStringLimit = 4000;
// An array of the same length whose entries first..last are copies and
// whose other entries are null; the null object when `array` is none.
host::CosObj ReplicateCosArrayIntoDoc(const host::CosDoc& doc, const host::CosObj& array, int32_t first, int32_t last);
// Scalars are made indirect when `indirect` is set; a dictionary is indirect
// exactly when its source is; entries of an array after index 9999 become
// null.
host::CosObj ReplicateCosObjIntoDoc(const host::CosDoc& doc, bool indirect, const host::CosObj& obj);
// Copies every entry of `source` into `target` (in target's document),
// dictionary values last. A host failure ends the copy, keeping what was
// copied.
void CopyDictContentsIntoDict(const host::CosObj& source, const host::CosObj& target);

// ---- Text and time ----

// The system's short date, one space, its time (with seconds when asked),
// as asked for. Each text is cut to 199 bytes, so `buffer` needs 400.
void HLXGetCurrentDateAsString(char* buffer, bool withDate, bool withTime, bool withSeconds);
// Sixtieths of a second since the system started.
uint32_t HLXTickCount();
