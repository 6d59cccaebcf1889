// A run under way, for what a run reads once as it begins and keeps to its
// end: the user's preferences (Services/COrvindalePrefs.h) are read again
// at the first setting a run asks for, and answered as they stood then
// until the run ends, whatever another program writes into them meanwhile.
//
// Runs nest: the outermost span that lives is the run. A batch sequence
// holds one from its start to its end (BatchCommandHandler.cpp), so that
// its documents, however many runs of their own its commands start, are
// one run; a dialog's run outside any sequence holds its own.
#pragma once

namespace run {

class Span {
public:
    Span();
    ~Span();
    Span(const Span&) = delete;
    Span& operator=(const Span&) = delete;
};

// The number of the run under way (each new outermost span has a new one),
// 0 while none is.
unsigned long RunUnderWay();

} // namespace run
