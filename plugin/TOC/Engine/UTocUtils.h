// Small operations the contents engine and its dialogs share: the payload
// of a tree item, the depth of an item, adding entries, indexed keys, the
// standard font names and whether the document in front may receive
// contents pages.
#pragma once

#include <QStandardItem>

#include "Libraries/Corvale/Utilities/LengthUnits.h"
#include "Platform/CString.h"
#include "TOC/Engine/CTocData.h"
#include "host/pd.h"

class UTocUtils {
public:
    // Qt::UserRole + 1.
    static constexpr int kTocDataRole = 33;

    // The payload of the item; null when it has none.
    static CTocData* GetData(const QStandardItem* item);
    static void SetData(QStandardItem* item, CTocData* data);
    // Deletes the payloads of the item and of everything below it.
    static void ReleasePayloads(QStandardItem* item);

    // True when the document may be printed, changed and annotated.
    static bool CanReceiveContents(const host::PDDoc& doc);
    // The same for the document in front; false when there is none.
    static bool CheckEnabled();

    static UUnitConverter::EUnitType ComboIndex2EUnitType(long index);
    static long EUnitType2ComboIndex(UUnitConverter::EUnitType type);

    // The number of ancestors: 0 for a top-level entry.
    static long GetIndent(const QStandardItem* item);
    // A new last child of the item's parent, with an empty payload; null
    // for an item without a parent.
    static QStandardItem* AddNewSibling(QStandardItem* item, const CString& text);
    // A new last child of the item, with an empty payload.
    static QStandardItem* AddNewChild(QStandardItem* item, const CString& text);

    // The fourteen standard PDF font names as the host spells them: the one
    // `name` is in any letter case, null for every other font.
    static const char* StandardFontName(const QString& name);

    // The key followed by the index in decimal.
    static CString GetKeyStr(const char* key, long index);
};
