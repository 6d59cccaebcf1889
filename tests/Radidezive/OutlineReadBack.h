// A saved outline read back with qpdf alone: titles, open state, /Count and
// the page each bookmark lands on, plus a compact shape for comparisons.
#pragma once

#include <string>
#include <vector>

#include <qpdf/QPDF.hh>

#include "host/pd.h"

namespace outlinetest {

struct Item {
    std::string title;
    bool hasCount = false;
    int count = 0;
    // 0-based page the bookmark's destination lands on; -1 for none.
    int page = -1;
    std::vector<Item> kids;
};

std::vector<Item> ReadOutline(QPDF& pdf);
std::vector<Item> ReadOutline(const std::string& path);
// Titles nested as "A(B,C) D": siblings separated by a space.
std::string Shape(const std::vector<Item>& items);
// How many bookmarks `items` hold, at every level.
int CountItems(const std::vector<Item>& items);
// Each bookmark's depth (0 for the top level), in outline order.
std::vector<int> Depths(const std::vector<Item>& items);
// The titles of `items` in order, without their kids.
std::vector<std::string> TopTitles(const std::vector<Item>& items);
// Empty when every /Count agrees with the open state and the items below
// (positive for an open item, negative for a closed one, absent or 0 for a
// leaf); otherwise the first title whose count is wrong.
std::string WrongCount(QPDF& pdf);
// Saves `doc` to `path` (a copy) and answers qpdf --check's verdict.
bool SaveAndCheck(const host::PDDoc& doc, const std::string& path, std::string* report = nullptr);

} // namespace outlinetest
