#include "host/library_versions.h"

#include <QtGlobal>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <qpdf/QPDF.hh>

#include "host/core.h"
#include "pagereader/page_reader.h"

namespace host {

namespace {

std::string FreeTypeVersion()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return "unknown";
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(library, &major, &minor, &patch);
    FT_Done_FreeType(library);
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

// Poppler is loaded with the page reader; without the reader there is no
// poppler in the process to report.
std::string PopplerVersion()
{
    try {
        return pagereader::reader().popplerVersion();
    } catch (const HostError&) {
        return "not available";
    }
}

} // namespace

std::vector<LibraryVersion> libraryVersions()
{
    return {
        {"qpdf", QPDF::QPDFVersion()},
        {"poppler", PopplerVersion()},
        {"Qt", qVersion()},
        {"FreeType", FreeTypeVersion()},
    };
}

} // namespace host
