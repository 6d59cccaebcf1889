// One text block written into a page by the plug-in's text writer, as a
// stamp writes it: for the tests and benchmarks that link the plug-in's
// foundation (the rest of testsupport needs the host layer only).
#pragma once

#include <string>

#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "Libraries/Pdf/Pdf/CPDFMatrix.h"
#include "Libraries/Pdf/Pdf/CPDFText.h"
#include "host/pd.h"

namespace testsupport {

// Writes `text` in 10-point Helvetica at the foot of the first page of
// `doc`; false where the font could not be set or the text not written.
inline bool WriteTextBlock(const host::PDDoc& doc, const std::string& text, bool wordWrap)
{
    CPDFDoc wrapper;
    wrapper.SetPDDoc(doc, false);
    CPDFMatrix matrix;
    CPDFText writer;
    writer.SetPDFDoc(&wrapper);
    writer.SetPDFMatrix(&matrix);
    matrix.SetScale(10, 10);
    matrix.SetJustify(0, 1);
    matrix.SetPlace(36, 24);
    if (!writer.SetFontStandard("Helvetica", false))
        return false;
    writer.SetWordWrap(wordWrap);
    writer.SetText(text.c_str());
    return writer.Insert(0);
}

} // namespace testsupport
