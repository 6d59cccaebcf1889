// The annotation handler that draws page marks in page views: a white box
// with a black frame and the mark's five values as five lines of text.
#pragma once

#include "host/cos.h"
#include "host/view_types.h"

// Registers the handler; start-up calls it once.
void InitForPageMarkers();
// Takes it away again; unload calls it once.
void UnregisterPageMarksAnnotHandler();

// The five text lines inside a mark's device rectangle: inset by 5 on
// every side, each line a fifth of the inset height, in the order file
// name, Title, Subject, Author, Keywords. A value that is not a string
// leaves its line empty.
void DrawMarkAnnot(host::AVPageView* view, const host::AVDevRect& rect, const host::CosObj& fileName,
                   const host::CosObj& title, const host::CosObj& subject, const host::CosObj& author,
                   const host::CosObj& keywords);
