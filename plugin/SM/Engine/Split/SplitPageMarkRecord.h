// One page mark as the split by page marks reads it: the page where an
// output begins, and the file name and document information of that
// output (UTF-8 text, each at most 1023 bytes).
#pragma once

#include <string>

struct markStructType {
    // 0-based page of the mark.
    int page = 0;
    std::string fileName;
    std::string title;
    std::string subject;
    std::string author;
    std::string keywords;
};
