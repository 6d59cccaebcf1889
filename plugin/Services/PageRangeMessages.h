// The messages a page choice answers when it is not valid, shown to the user
// in an alert.
#pragma once

inline constexpr const char* kStartPageBelowOne = "The start page must be greater than or equal to one.";
inline constexpr const char* kEndPageBelowOne = "The end page must be greater than or equal to one.";
inline constexpr const char* kStartPageNotNumber = "The start page %s must be a number.";
inline constexpr const char* kEndPageNotNumber = "The end page %s must be a number.";
inline constexpr const char* kStartPageBeyondDocument = "The start page %d is greater than the number of pages in the document.";
inline constexpr const char* kEndPageBeyondDocument = "The end page %d is greater than the number of pages in the document.";
inline constexpr const char* kPageRangeNotWellDefined = "The page range %s must be well defined.";
