// Documents for the bookmark tests: fixtures written with the builder and
// opened through the host, and the outline read back after a save.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <qpdf/QPDF.hh>

#include "OutlineReadBack.h"
#include "PdfFixtures.h"
#include "TestPaths.h"
#include "host/cabinet.h"
#include "host/pd.h"

class QDialog;

namespace bmktest {

// A document open through the host, closed again at the end of the test.
class OpenPdf {
public:
    OpenPdf(const testsupport::PdfBuilder& builder, const std::string& path);
    explicit OpenPdf(const std::string& path);
    ~OpenPdf();
    const host::PDDoc& doc() const { return mDoc; }
    // Saves a copy beside the source, checks it with qpdf (every /Count
    // too) and answers the shape of its outline; a failed check answers
    // "qpdf: ..." or "count: TITLE".
    std::string SavedShape();
    std::vector<outlinetest::Item> SavedOutline();
    // The file the last of them wrote.
    const std::string& LastSaved() const { return mLastSaved; }

private:
    std::string mPath;
    host::PDDoc mDoc;
    std::string mLastSaved;
};

// The outline used by the sort, collapse and find tests:
// "C(c2,c1) a(a2(y,x),a1) B(b1)", every bookmark on its own page.
testsupport::PdfBuilder SmallOutline();

struct Mark {
    std::string title;
    int depth;
    // The entries of the outline item in PDF syntax ("/A << ... >>"), with
    // "{page N}" standing for page N's object.
    std::string entries;
};

// Writes `pages` pages with an outline made of `marks` (depth 0 top level);
// `more` may change the document further before it is written.
void WriteOutline(const std::string& path, int pages, const std::vector<Mark>& marks,
                  const std::function<void(QPDF&)>& more = {});

// Answers the host's editor for an action as soon as it is the modal
// dialog (the bookmark dialogs under it are passed over): `fill`, then OK
// or Cancel.
void AnswerHostEditor(std::function<void(QDialog*)> fill, bool ok = true);

std::unique_ptr<host::ASCab> Cab();
void PutText(host::ASCab& cab, const char* key, const std::string& text);

} // namespace bmktest
