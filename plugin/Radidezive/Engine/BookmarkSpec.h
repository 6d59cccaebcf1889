// The grammar shared by the sort specification and the defined-levels list
// of collapse and expand: items separated by commas, each a level item (L1,
// l2, or a negative number) or a node item (a 1-based position among the
// children of the bookmark the previous item picked).
#pragma once

#include <string>
#include <vector>

#include "host/outlines.h"

// The value of one item: minus the level of a level item, the position of a
// node item, 0 for an invalid or empty item (also one longer than 49
// characters).
int RecognizeNode(const char* item);
// The items of a stored list: a comma is appended and every piece in front
// of a comma is one item, so a list ending in a comma ends with an empty
// item.
std::vector<std::string> SpecItems(const std::string& text);
// The child a node item picks: the `position`th (1-based) child of
// `parent`, null when there are fewer children.
host::PDBookmark NodeChild(const host::PDBookmark& parent, int position);
