// Carrying the links of a document to another: export writes the links of a
// page range, or of a header band and a footer band of one page, into a
// link position file (*.lpf, docs/link-position-file.md); import places them
// on the pages of a document, page for page or, for a band file, the same
// links on every page of a range.
#pragma once

#include <QString>

#include "host/cabinet.h"
#include "host/pd.h"

class CExportImportLinks {
public:
    // The version this program writes and reads.
    static constexpr int32_t kFileVersion = 1;

    // Writes the file from the front document. Without `headerFooter` the
    // links of the pages of `range` (every page when null); with it, the
    // band links of the page shown. Borders are whole points, -1 unused.
    static bool exportLinks(const QString& path, bool headerFooter, long headerBorder, long footerBorder,
                            host::ASCabinet range);
    // Places the links of the file on the front document, on the pages of
    // `range` (in order when null).
    static bool importLinks(const QString& path, bool headerFooter, host::ASCabinet range);

    // The same on a given document; `currentPage` is the page a band export
    // takes its links from.
    static bool exportLinksOf(const host::PDDoc& doc, int currentPage, const QString& path, bool headerFooter,
                              long headerBorder, long footerBorder, const host::ASCab* range);
    // Refuses (false, the target untouched, LastError() saying why and where)
    // a file that cannot be read, is not a link position file or is damaged.
    static bool importLinksInto(const host::PDDoc& target, const QString& path, bool headerFooter,
                                const host::ASCab* range);

    // One page: exporting, the links of `page` of `first` go onto the last
    // page of `second` (the carrier); importing, the links of carrier page
    // `carrierIndex` of `first` go onto `page` of `second`. The carrier page
    // stays: a page-for-page import moves on to the next one itself.
    static bool exportImportLinksOnPage(const host::PDDoc& first, int page, bool headerFooter,
                                        const host::PDDoc& second, bool exporting, long headerBorder,
                                        long footerBorder, int carrierIndex);

    // Why the last export or import failed; empty after one that ran through.
    static const QString& LastError() { return smLastError; }

private:
    static QString smLastError;
};
