// The page reader: the part of the host that reads what pages draw through
// poppler (page images, the glyphs the word finder turns into words, the
// fonts a document uses). It is a library of its own beside the host
// library, opened the first time one of these services is asked for, so a
// run that never draws a page nor reads its text maps none of poppler and
// the libraries under it.
//
// This table is all the host asks of it. Everything else stays in the host
// library, the one copy of the process-wide state (the snapshots of open
// documents, errors, atoms): the reader links the host and raises host
// errors itself.
#pragma once

#include <QByteArray>
#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "host/fonts.h"
#include "host/words.h"

namespace host {

class PopplerDocument; // a document the reader parsed, for words and fonts

namespace pagereader {

class PageImages; // a document the reader parsed, for drawing its pages

struct Table {
    // Raises PDDocPassword when the document needs a password, PDDocOpen
    // when the bytes are no readable PDF. The document holds the bytes.
    std::shared_ptr<PopplerDocument> (*openDocument)(std::shared_ptr<const std::string> bytes);
    int (*pageCount)(const PopplerDocument& document);
    // The words of one page in the documented order; raises PDPageRange for
    // a page outside the document, TextLayer for a page that asks for more
    // drawing than any page shows.
    PageWords (*pageWords)(const PopplerDocument& document, int pageIndex);
    // See host::documentFonts.
    std::vector<DocumentFont> (*documentFonts)(const PopplerDocument& document, int firstPage, int lastPage);

    // The same errors as openDocument. The caller keeps `bytes` alive for as
    // long as the images: they may share its data.
    std::shared_ptr<PageImages> (*openImages)(const QByteArray& bytes);
    int (*imagesPageCount)(const PageImages& images);
    // See PageRenderer::render.
    QImage (*renderPage)(const PageImages& images, int pageIndex, double zoom, int rotation);

    // Poppler's version, as it reports it at run time.
    std::string (*popplerVersion)();
};

// The file name of the library, looked for beside the host library.
inline constexpr const char* LibraryFileName = "libOrvindaleHostPageReader.so";
// The library's one exported function: answers its table when it was built
// with `version`, else nothing.
inline constexpr const char* EntryName = "orvindaleHostPageReader";
using Entry = const Table* (*)(const char* version);

// The table, the library opened on the first call. Raises General, naming
// the library and why, when it cannot be opened; every later call raises
// the same.
const Table& reader();

} // namespace pagereader
} // namespace host
