// The texts of a page's words, in page order, for comparing in tests.
#pragma once

#include <string>
#include <vector>

#include "host/words.h"

inline std::vector<std::string> texts(const host::PageWords& words)
{
    std::vector<std::string> result;
    for (const host::Word& word : words)
        result.push_back(word.text());
    return result;
}
