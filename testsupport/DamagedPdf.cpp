#include "DamagedPdf.h"

#include <fstream>

namespace testsupport {

void writeUnrepairablePdf(const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    out << "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >>\n% nothing else survives\n";
}

} // namespace testsupport
