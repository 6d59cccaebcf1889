// Appending one content stream to a page so that nothing it does (a "cm", a
// colour, a font) leaks into what follows: every stream added stands inside
// its own q ... Q pair. The two 3-byte streams "q" and "Q" are made once per
// page and kept in the page dictionary under "saveStreams", so a page of n
// appended streams carries n + 1 groups and only two extra objects.
#pragma once

#include "host/cos.h"
#include "host/pd.h"

// Error codes raised (host::HostError) by the append.
inline constexpr int kPageContentNoDocument = 0x20030007;
inline constexpr int kPageContentNotIndirectStream = 0x20020017;
inline constexpr int kPageContentBadPageDict = 0x2001000e;
inline constexpr int kPageContentBadContents = 0x2001000f;
inline constexpr int kPageContentStoreFailed = 0x20010018;

// Appends `stream` (an indirect stream of the page's document) to the page's
// "Contents", wrapping what stood there before in q ... Q when it was not
// wrapped yet. Raises one of the codes above and changes nothing when the
// page or the stream does not fit.
void PDPageAppendContentStream(const host::PDPage& page, const host::CosObj& stream);
