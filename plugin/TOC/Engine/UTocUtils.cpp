/*
 * Helpers for a QStandardItem tree whose items carry a raw CTocData pointer in a custom role, plus
 * a permission check, margin unit mapping, indexed key names and standard font lookup. AddNewChild
 * creates each payload with new, and the stored integer is not deleted with the item, so
 * ReleasePayloads must run on a subtree before its items go away.
 */
#include "TOC/Engine/UTocUtils.h"

#include <QVariant>

#include "host/fonts.h"
#include "host/view_documents.h"

namespace {
// Print, modify the document, add or modify annotations.
constexpr uint32_t kNeededPermissions = 0x04 | 0x08 | 0x20;
} // namespace

CTocData* UTocUtils::GetData(const QStandardItem* item)
{
    if (!item)
        return nullptr;
    // The pointer is kept as an integer; an item without the role gives an empty QVariant, whose
    // value is 0, so GetData returns null.
    return reinterpret_cast<CTocData*>(item->data(kTocDataRole).value<quintptr>());
}

void UTocUtils::SetData(QStandardItem* item, CTocData* data)
{
    item->setData(QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(data)), kTocDataRole);
}

void UTocUtils::ReleasePayloads(QStandardItem* item)
{
    if (!item)
        return;
    // Children are released first, and clearing the role afterwards makes a later GetData return
    // null rather than a freed pointer.
    for (int row = 0; row < item->rowCount(); ++row)
        ReleasePayloads(item->child(row));
    delete GetData(item);
    item->setData(QVariant(), kTocDataRole);
}

bool UTocUtils::CanReceiveContents(const host::PDDoc& doc)
{
    if (doc.isNull())
        return false;
    try {
        // All three bits must be set; an exception from the host counts as not permitted.
        return (host::documentPermissions(doc) & kNeededPermissions) == kNeededPermissions;
    } catch (const std::exception&) {
        return false;
    }
}

bool UTocUtils::CheckEnabled()
{
    host::AVDoc* front = host::activeDoc();
    if (!front)
        return false;
    return CanReceiveContents(front->pdDoc());
}

// Rows 0, 1 and 2 are inch, centimetre and millimetre; any other index gives points.
UUnitConverter::EUnitType UTocUtils::ComboIndex2EUnitType(long index)
{
    switch (index) {
    case 0:
        return UUnitConverter::kInch;
    case 1:
        return UUnitConverter::kCentimetre;
    case 2:
        return UUnitConverter::kMillimetre;
    default:
        return UUnitConverter::kPoint;
    }
}

// Points, like any unit not named here, map back to row 0.
long UTocUtils::EUnitType2ComboIndex(UUnitConverter::EUnitType type)
{
    if (type == UUnitConverter::kCentimetre)
        return 1;
    if (type == UUnitConverter::kMillimetre)
        return 2;
    return 0;
}

long UTocUtils::GetIndent(const QStandardItem* item)
{
    long depth = 0;
    // Top-level rows have a null parent(), so they give 0; a child of a top-level row gives 1.
    for (const QStandardItem* parent = item ? item->parent() : nullptr; parent; parent = parent->parent())
        ++depth;
    return depth;
}

QStandardItem* UTocUtils::AddNewSibling(QStandardItem* item, const CString& text)
{
    if (!item || !item->parent())
        return nullptr;
    return AddNewChild(item->parent(), text);
}

QStandardItem* UTocUtils::AddNewChild(QStandardItem* item, const CString& text)
{
    // The text is read as Latin-1, one byte to one character.
    auto* child = new QStandardItem(QString::fromLatin1(static_cast<const char*>(text)));
    SetData(child, new CTocData);
    item->appendRow(child);
    return child;
}

CString UTocUtils::GetKeyStr(const char* key, long index)
{
    CString text;
    // For example, key "kFormat" with index 3 gives "kFormat3".
    text.Format("%s%ld", key, index);
    return text;
}

const char* UTocUtils::StandardFontName(const QString& name)
{
    for (const std::string& standard : host::standardFontNames())
        if (name.compare(QLatin1String(standard.c_str()), Qt::CaseInsensitive) == 0)
            return standard.c_str();
    return nullptr;
}
