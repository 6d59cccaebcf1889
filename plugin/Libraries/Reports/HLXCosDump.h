// Any Cos object written into a PDF report as indented text, one entry per
// line, with guards against structures that lead back into the page tree
// or loop through article threads: a depth limit, a time limit, page,
// page-tree, font and bead dictionaries named but not opened, and /Parent
// never followed.
#pragma once

#include "Libraries/Reports/HLXAcroReport.h"
#include "host/cos.h"

// Starts a fresh time budget (10 s) and allows each warning once; false
// when the dump was cut short.
bool ReportThisCosObj(const host::CosObj& obj, HLXReportStruct* report, bool bold, long depth, bool inlineFlag);
// Dictionaries that are not listed: /Type /Page, /Pages or /Font, and
// article beads (an /N and a /V key; the report notes it).
bool DictShouldNotBeEnumerated(const host::CosObj& obj, HLXReportStruct* report);

inline constexpr long kCosDumpDepthLimit = 8;
inline constexpr int kCosDumpEntryLimit = 100;
