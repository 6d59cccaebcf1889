// The save and restore of the graphics state put around the content of
// every page of a document before stamps go on it, so that each stamp
// starts from the default state. They go on a page at a time, asking before
// each page whether to stop, and a run that stops takes them back whole.
// Nothing is recorded for undo.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "Libraries/Pdf/Pdf/CPDFElement.h"
#include "host/cos.h"

class CPDFDoc;

class ContentBrackets {
public:
    explicit ContentBrackets(CPDFDoc& doc);

    // Brackets every page, first to last, asking `stop` before each; answers
    // false once it answers true, the pages bracketed so far staying so
    // until TakeBack. Goes on past a page that fails.
    bool PutOn(const std::function<bool()>& stop = {});
    // Gives every page bracketed its content back as it was, last first.
    void TakeBack();

private:
    CPDFDoc& mDoc;
    CPDFElement mElement;
    // Each page bracketed, with its Contents as they were.
    std::vector<std::pair<int32_t, host::CosObj>> mPages;
};
