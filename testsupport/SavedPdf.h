// A host document written to a file and read back with qpdf's own parser:
// an independent view of what the host layer and the plug-in wrote.
#pragma once

#include <memory>
#include <string>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include "host/pd.h"

namespace testsupport {

class SavedPdf {
public:
    // Writes a full copy of `doc` to `path` (the document stays bound to
    // where it was) and parses that file.
    SavedPdf(const host::PDDoc& doc, const std::string& path);

    QPDF& qpdf() { return *m_qpdf; }
    const std::string& path() const { return m_path; }
    QPDFObjectHandle catalog() { return m_qpdf->getRoot(); }
    QPDFObjectHandle page(int index);
    // The annotation at `index` of the page's /Annots.
    QPDFObjectHandle annot(int page, int index);
    // The object in PDF syntax with every reference followed: dictionaries
    // as "<< /Key value ... >>" in key order, arrays as "[a b]", a page as
    // "page N" (0-based), numbers as qpdf writes them.
    std::string describe(QPDFObjectHandle object);

private:
    std::string m_path;
    std::unique_ptr<QPDF> m_qpdf;
};

} // namespace testsupport
