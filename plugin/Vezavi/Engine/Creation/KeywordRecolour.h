// Gives a keyword's characters on a page a colour of their own: the text
// elements with runs at the link's rectangles are searched for the
// keyword's words, the runs are cut so that the matched characters stand
// in runs of their own, and those runs take the colour. Nothing else on the
// page changes. Text inside form objects is left alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/fixed.h"
#include "host/pd.h"

// `colour` is packed 0x00BBGGRR. Answers the number of characters
// recoloured.
int RecolourKeyword(const host::PDDoc& doc, long page, const std::vector<host::ASFixedRect>& rects,
                    const std::string& keyword, int32_t colour);
