// What a page draws and the resources it names, read straight from its
// dictionary, for tests of the writers that add to pages.
#pragma once

#include <string>
#include <vector>

#include "host/cos.h"
#include "host/fixed.h"

namespace testsupport {

// A rectangle given as PDF writes it: left, bottom, right, top.
host::ASFixedRect fixedRect(double left, double bottom, double right, double top);

// The decoded data of every content stream of the page, in drawing order.
std::vector<std::string> contentTexts(const host::CosObj& pageDict);

// The page's content texts followed by "Category/Name" for every resource
// its resource dictionary names: what an undo must bring back.
std::vector<std::string> contentsAndResourceNames(const host::CosObj& pageDict);

} // namespace testsupport
