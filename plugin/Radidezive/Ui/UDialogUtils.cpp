/*
 * Builds the PDF objects behind the bookmark dialogs and formats their settings. WriteDestination
 * builds the /D array of a GoTo or GoToR action, and both GoToPageOK overloads wrap it.
 * CopyBookmark makes a detached bookmark dictionary in the front document or in a new one.
 * GetKeyStr forms per-level cabinet keys, which GetBuildBookmarkCaption and ColourText read to
 * summarise one level of the builder. The colour combo helpers keep the custom colour in the item
 * data of entry kCustomColour, and FillLevelComboBox lists the outline's levels.
 */
#include "Radidezive/Ui/UDialogUtils.h"

#include <QColorDialog>
#include <QComboBox>
#include <array>
#include <cstdio>
#include <string>

#include "Radidezive/Engine/BookmarkOperations.h"
#include "Services/Widgets/UOrvindaleUtilsPickers.h"
#include "Libraries/Corvale/Utilities/TextHelpers.h"
#include "Libraries/Corvale/Utilities/LengthUnits.h"
#include "Libraries/Pdf/Pdf/NewDocument.h"
#include "Libraries/Corvale/Utilities/Rounding.h"
#include "host/view_documents.h"

namespace {

// Indexed by `units`; an index outside 0 to 3 prints no unit name.
constexpr const char* UnitName[4] = {"mm", "cm", "inch", "point"};

void WriteDestination(const host::PDDoc& doc, const host::CosObj& action, long page, long fitType, double zoom,
                      const host::ASFixedRect& rect, bool local)
{
    if (fitType < 0 || fitType > 8)
        return;
    const host::CosDoc cosDoc = host::cosDocOf(doc);
    const bool none = rect == host::ASFixedRect{};
    // Each coordinate becomes a fixed number, or all four become null when the rectangle is all
    // zero.
    auto coordinate = [&](host::ASFixed value) {
        return none ? host::cosNewNull() : host::cosNewFixed(cosDoc, false, value);
    };
    const host::CosObj left = coordinate(rect.left), top = coordinate(rect.top), right = coordinate(rect.right),
                       bottom = coordinate(rect.bottom);
    const host::CosObj array = host::cosNewArray(cosDoc, true, 2);
    // A page the document does not have (a scratch document standing for
    // another) is kept as its number, as remote destinations are.
    if (local && page >= 0 && page < host::pageCount(doc)) {
        host::PDPage pdPage = host::acquirePage(doc, static_cast<int>(page));
        host::cosArrayPut(array, 0, pdPage.dict());
        host::releasePage(pdPage);
    } else {
        // Remote destinations always take this branch, because `local` is false for them.
        host::cosArrayPut(array, 0, host::cosNewInteger(cosDoc, false, static_cast<int32_t>(page)));
    }
    host::cosArrayPut(array, 1, host::cosNewName(cosDoc, false, host::atomFromString(FitTypeName[fitType])));
    // Operands go after the page and the fit name, from index 2 on; fit types 4 and 5 get none, so
    // the array keeps two elements.
    std::vector<host::CosObj> operands;
    switch (fitType) {
    case 0:
        operands = {left, top, host::cosNewNull()};
        break;
    case 1:
        // The zoom is a percentage: 150 is written as 1.5.
        operands = {left, top, host::cosNewFixed(cosDoc, false, host::fixedFromDouble(zoom / 100.0))};
        break;
    case 2:
    case 7:
        operands = {top};
        break;
    case 3:
    case 8:
        operands = {left};
        break;
    case 6:
        // The operands are written in the order left, bottom, right, top.
        operands = {left, bottom, right, top};
        break;
    default:
        break;
    }
    for (size_t i = 0; i < operands.size(); ++i)
        host::cosArrayPut(array, int(i) + 2, operands[i]);
    host::cosDictRemove(action, "D");
    host::cosDictPut(action, "D", array);
}

void Append(CString& caption, const std::string& text) { caption += text.c_str(); }

// Output is cut to 127 characters; `text` is passed to snprintf even when the format has only one
// conversion, and is then ignored.
std::string Formatted(const char* format, double value, const char* text = "")
{
    std::array<char, 128> buffer{};
    std::snprintf(buffer.data(), buffer.size(), format, value, text);
    return buffer.data();
}

std::string Text(const host::ASCab& cabinet, const std::string& key)
{
    return static_cast<const char*>(PIStringFromASText(cabinet.getText(key)));
}

std::string ColourText(const host::ASCab& cabinet, long level)
{
    // Each key is copied into a std::string at once, because GetKeyStr reuses one buffer.
    auto key = [&](const char* name) { return std::string(UDialogUtils::GetKeyStr(name, level)); };
    const int space = cabinet.getInteger(key("mfontColorSpace"), 0);
    int c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = Round(cabinet.getDouble(key(("mfontColorValue" + std::to_string(i)).c_str()), 0) * 65535);
    // Scales to 0 to 255 by integer division: 65535 gives 255 and 32639 gives 127.
    auto byte = [](int component) { return component * 255 / 65535; };
    std::string text = "Color";
    // Space 0 is written as gray, 1 as RGB and 2 as CMYK; any other value leaves just "Color".
    if (space == 0) {
        text += c[0] == 0 ? " GRAY Black" : c[0] == 65535 ? " GRAY White" : " GRAY:" + std::to_string(byte(c[0]));
    } else if (space == 1) {
        static const struct {
            int r, g, b;
            const char* name;
        } named[] = {{0, 0, 0, " RGB Black"},         {65535, 65535, 65535, " RGB White"}, {32639, 32639, 32639, " RGB Grey"},
                     {65535, 0, 0, " RGB Red"},       {65535, 32639, 0, " RGB Orange"},    {65535, 65535, 0, " RGB Yellow"},
                     {0, 65535, 0, " RGB Green"},     {0, 65535, 65535, " RGB Cyan"},      {0, 0, 65535, " RGB Blue"},
                     {65535, 0, 65535, " RGB Fuchsia"}};
        const char* found = nullptr;
        // The first exact match wins; a colour not in the table is written as its three byte
        // values.
        for (const auto& entry : named)
            if (!found && entry.r == c[0] && entry.g == c[1] && entry.b == c[2])
                found = entry.name;
        text += found ? std::string(found)
                      : " RGB:" + std::to_string(byte(c[0])) + "," + std::to_string(byte(c[1])) + "," +
                            std::to_string(byte(c[2]));
    } else if (space == 2) {
        text += " CMYK:" + std::to_string(byte(c[0])) + "," + std::to_string(byte(c[1])) + "," +
                std::to_string(byte(c[2])) + "," + std::to_string(byte(c[3]));
    }
    return text + " ";
}

} // namespace

void UDialogUtils::GoToPageOK(const host::PDDoc& doc, const host::CosObj& action, long page, long fitType, double zoom,
                              const host::ASFixedRect& rect)
{
    try {
        WriteDestination(doc, action, page, fitType, zoom, rect, true);
    } catch (const std::exception&) {
    }
}

void UDialogUtils::GoToPageOK(const host::PDDoc& doc, const host::CosObj& action, long page, long fitType, double zoom,
                              const host::ASFixedRect& rect, const host::CosObj& fileSpec)
{
    try {
        WriteDestination(doc, action, page, fitType, zoom, rect, false);
    } catch (const std::exception&) {
    }
    // /F is replaced even when writing the destination failed, since only WriteDestination is
    // inside the try.
    host::cosDictRemove(action, "F");
    host::cosDictPut(action, "F", fileSpec);
}

bool UDialogUtils::CopyBookmark(CItemObject* item, host::PDBookmark& copy, host::PDDoc& doc, bool& createdDoc,
                                bool& wasDirty)
{
    // `copy` starts out null, so every false return leaves it null.
    copy = {};
    if (host::AVDoc* view = host::activeDoc())
        doc = view->pdDoc();
    else {
        // createdDoc is only ever set to true here and never cleared, so the caller must start it
        // at false; it stays true even when `item` is null and false is returned.
        doc = CreateNewPDF(nullptr);
        if (!doc.isNull())
            createdDoc = true;
    }
    if (doc.isNull() || !item)
        return false;
    try {
        // wasDirty is written only once both a document and an item are present, and it records
        // the needs-save flag before the copy adds objects.
        wasDirty = (host::documentFlags(doc) & host::docflags::NeedsSave) != 0;
        const host::CosObj source = host::bookmarkCosObj(item->mBookmark.mPDBookmark);
        const host::CosDoc cosDoc = host::cosDocOf(doc);
        const host::CosObj dict = host::cosNewDict(cosDoc, true, 6);
        // The page map from PagesByNumber, between the bookmark's document and `doc`, is passed to
        // each cosCopyObject.
        const host::CosPageMap pages = PagesByNumber(item->mBookmark.mPDBookmark.doc(), doc);
        // Only /Dest and /A are copied, and a key the source lacks is left out, so the copy may
        // hold neither.
        for (const char* key : {"Dest", "A"}) {
            const host::CosObj value = host::cosDictGet(source, key);
            if (!value.isNull())
                host::cosDictPut(dict, key, host::cosCopyObject(value, cosDoc, pages));
        }
        copy = host::bookmarkFromCosObj(dict);
        return true;
    } catch (const std::exception&) {
        copy = {};
        return false;
    }
}

const char* UDialogUtils::GetKeyStr(const char* key, long level)
{
    static char buffer[256];
    // Key "mtype" with level 3 gives "mtype3", and a null key gives "3"; the next call overwrites
    // the buffer.
    std::snprintf(buffer, sizeof buffer, "%s%ld", key ? key : "", level);
    return buffer;
}

void UDialogUtils::GetBuildBookmarkCaption(CString& caption, host::ASCabinet cabinet, long level)
{
    caption.Empty();
    if (!cabinet)
        return;
    try {
        auto key = [&](const char* name) { return std::string(GetKeyStr(name, level)); };
        // A level without an "mtype" entry has no settings, and its caption stays empty.
        if (cabinet->getInteger(key("mtype"), -1) < 0)
            return;
        // Each part appears only when its "mis..." flag is set, always in this order, and each
        // ends with a space except the keyword list.
        if (cabinet->getBoolean(key("misFontName"), false))
            Append(caption, Text(*cabinet, key("mfontName")) + " ");
        if (cabinet->getBoolean(key("misFontSize"), false))
            Append(caption, Formatted("Size:%.2f ", cabinet->getDouble(key("mfontSize"), 0)));
        if (cabinet->getBoolean(key("misFontRectLeft"), false))
            Append(caption, Formatted("Indent:%.2f %s ", Fixed2_(cabinet->getDouble(key("mrectLeft"), 0)),
                                      units >= 0 && units < 4 ? UnitName[units] : ""));
        if (cabinet->getBoolean(key("misFontMask"), false))
            Append(caption, "Mask:" + Text(*cabinet, key("mmask")) + " ");
        if (cabinet->getBoolean(key("misFontColor"), false))
            Append(caption, ColourText(*cabinet, level));
        if (cabinet->getBoolean(key("misKeywordList"), false))
            Append(caption, "Keyword list:" + Text(*cabinet, key("mkeywordList")));
    } catch (const std::exception&) {
    }
}

namespace {

constexpr int kCustomColour = 11;

} // namespace

void UDialogUtils::AskCustomColour(QComboBox* box, int index, QWidget* parent)
{
    if (index != kCustomColour)
        return;
    // The colour dialog starts from the colour kept as the custom entry's item data under
    // Qt::UserRole.
    UOrvindaleUtils::SetColorPickerCustomColor(box, QColorDialog::getColor(box->itemData(kCustomColour, Qt::UserRole).value<QColor>(), parent));
}

int UDialogUtils::PickedColour(const QComboBox* box)
{
    const int index = box->currentIndex();
    if (index == 0)
        return -1;
    // Entries other than the custom one get their colour from GetColorPickerColor by index.
    if (index != kCustomColour)
        return UOrvindaleUtils::GetColorPickerColor(index);
    const QColor custom = box->itemData(kCustomColour, Qt::UserRole).value<QColor>();
    // Packs the colour as red + 256 × green + 65536 × blue: pure red (255, 0, 0) gives 255, and
    // pure blue gives 16711680.
    return custom.red() + 256 * (custom.green() + 256 * custom.blue());
}

int UDialogUtils::FillLevelComboBox(QComboBox* box, const host::PDDoc& doc)
{
    int levels = 0;
    if (!doc.isNull()) {
        try {
            // The depth is counted from the outline root starting at 0; any exception counts as no
            // levels.
            levels = NumOfLevels(host::outlineRoot(doc), doc, 0);
        } catch (const std::exception&) {
            levels = 0;
        }
    }
    // Entries are appended without clearing the box and labelled "1" up to the depth, so entry
    // index i stands for level i+1.
    for (int level = 1; level <= levels; ++level)
        box->addItem(QString::number(level));
    return levels;
}
