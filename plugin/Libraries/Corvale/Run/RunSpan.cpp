#include "Libraries/Corvale/Run/RunSpan.h"

namespace run {
namespace {

// Runs are started and ended on the thread of the window or the runner.
int sgDepth = 0;
unsigned long sgRuns = 0;
unsigned long sgUnderWay = 0;

} // namespace

Span::Span()
{
    if (sgDepth++ == 0)
        sgUnderWay = ++sgRuns;
}

Span::~Span()
{
    if (--sgDepth == 0)
        sgUnderWay = 0;
}

unsigned long RunUnderWay() { return sgUnderWay; }

} // namespace run
