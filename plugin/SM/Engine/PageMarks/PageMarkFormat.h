// What a page mark is: an annotation of the plug-in's own subtype that says
// a split output begins at its page, and carries that output's file name
// and document information as five string entries.
#pragma once

#include <array>
#include <string>

namespace pagemark {

constexpr const char* kSubtype = "QMPX:ASM";

// The values of a mark, in the order they are written, listed, exported
// and drawn.
enum Value : int { FileName = 0, Title = 1, Subject = 2, Author = 3, Keywords = 4 };
constexpr int kValueCount = 5;
constexpr std::array<const char*, kValueCount> kKeys = {"QMPX_FName", "QMPX_FTitle", "QMPX_FSubj", "QMPX_FAuth",
                                                        "QMPX_FKeywd"};

// The box of a new mark hangs from the top-left corner of the page's crop
// box, in points.
constexpr int kWidth = 288;
constexpr int kHeight = 110;

// The split keeps each value with its terminating zero in 1024 bytes, so a
// longer value is cut, between whole characters (KeptValue), when a mark is
// written and when the split reads it.
constexpr size_t kValueLimit = 1023;

// UTF-8 text, in the order of Value.
using Values = std::array<std::string, kValueCount>;

// One mark of a document: its page (1-based) and its values.
struct Record {
    int page = 0;
    Values values;
    bool operator==(const Record&) const = default;
};

// The note shown when a document does not allow changing annotations.
constexpr const char* kNoPermissionMessage =
    "Document security is set so that you do not have permission for 'Adding or Changing Notes or Form Fields', "
    "which means you cannot mark pages.";

} // namespace pagemark
