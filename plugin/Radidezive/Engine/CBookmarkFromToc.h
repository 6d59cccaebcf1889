// Bookmarks from a contents page: every link on the chosen pages of a
// document becomes a bookmark titled with the words under the link, with a
// copy of the link's action, nested by how far each entry is indented
// compared with the one before it. The tree is built in a new document that
// is never shown (its pages stand for the source's by number); the source
// document is only read.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "Libraries/Corvale/Run/KeyTable.h"
#include "host/cabinet.h"
#include "host/fixed.h"
#include "host/pd.h"

// Keys of the settings cabinet.
inline constexpr const char* kTocPredefinedRange = "predefinedRange";
inline constexpr const char* kTocRangeCombo = "rangeCombo";
inline constexpr const char* kTocUserRange = "userRange";
inline constexpr const char* kTocSeparatorType = "separatorType";
inline constexpr const char* kTocUserSeparator = "userSeparator";
inline constexpr const char* kTocRemoveNumbers = "removeNumbers";

// Those keys, their kinds and defaults.
const run::KeyTable& TocImportKeys();

struct TocImportOptions {
    bool predefinedRange = false;
    int rangeCombo = 0;
    QString userRange;
    // The characters whose runs are taken out of titles.
    QString separator;
    bool removeNumbers = false;

    static TocImportOptions FromCabinet(const host::ASCab& cabinet);
};

class CBookmarkFromToc {
public:
    // Why the page choice of `options` cannot be read over a document of
    // `pageCount` pages (the range reader's message: "The page range ...
    // must be well defined."); empty when it can.
    static QString RangeRefusal(const TocImportOptions& options, int pageCount);
    // The new document holding the tree (the caller closes it), or the null
    // document without a source or when the page choice is refused
    // (RangeRefusal): no page is read then. The pages whose words cannot be
    // read are named in `notes`.
    static host::PDDoc extractLinks(const TocImportOptions& options, const host::PDDoc& source,
                                    QStringList* notes = nullptr);
    static QString CreateBookmarkTitle(const host::PDDoc& doc, int pageIndex, const host::ASFixedRect& rect,
                                       long& wordLeft, long& wordMiddle);
    static void removeSeparators(QString& title, const QString& separators);
    static void removeNumbersFromTitleEnd(QString& title);
};
