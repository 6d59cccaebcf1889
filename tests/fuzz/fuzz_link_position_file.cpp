// Feeds arbitrary bytes as a link position file (*.lpf) to the link import
// onto a three-page document; the first byte picks a page-for-page or a
// header and footer import. Refusing the file with a reason, or placing
// its links, is the expected answer; a crash, an escaping host error or a
// changed page count is a fault.
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzRequire.h"
#include "FuzzScratch.h"
#include "Vezavi/Engine/ExportImport/CExportImportLinks.h"
#include "host/fixed.h"
#include "host/pd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const FuzzScratch& scratch = FuzzScratch::Get();
    const std::string path = scratch.File("links.lpf");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));

    host::PDDoc target = host::createDocument();
    const host::ASFixedRect letter{0, host::fixedFromInt(792), host::fixedFromInt(612), 0};
    for (int i = 0; i < 3; ++i)
        host::createPage(target, host::BeforeFirstPage, letter);
    const bool headerFooter = (data[0] & 1) != 0;
    const bool placed = CExportImportLinks::importLinksInto(target, QString::fromStdString(path), headerFooter, nullptr);
    Require(placed || !CExportImportLinks::LastError().isEmpty());
    Require(host::pageCount(target) == 3);
    host::closeDocument(target);
    scratch.Clear();
    return 0;
}
