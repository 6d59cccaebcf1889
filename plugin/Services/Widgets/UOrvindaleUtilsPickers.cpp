/*
 * Builds picker combo boxes from fixed tables of named colours, line weights, dash patterns and
 * font names, and converts between picker indexes and stored values. Each Setup function fills a
 * new one-column QStandardItemModel with entries that carry drawn pixmaps. InstallPicker then puts
 * that model and a header-less table view into the combo box and sizes the rows and list. The
 * index converters rely on the order of the tables, so moving an entry changes what stored indexes
 * and values mean. The font functions fill boxes from the fixed name list or from the front
 * document through the host.
 */
#include "UOrvindaleUtilsPickers.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>
#include <array>
#include <optional>

#include "host/fonts.h"
#include "host/pd.h"
#include "host/view_documents.h"
#include "host/text.h"

namespace {

// The colour of "Custom..." and of any index that names no colour.
constexpr int kNoNamedColor = 16777216;
// Entry 11 is "Custom..." only when "(none)" comes first: one entry for "(none)" plus the ten
// named colours puts it at index 11.
constexpr int kCustomColorIndex = 11;
// Named entries keep their swatch colour under this role, and the custom colour is set only on
// entry 11 under kCustomColorRole, so the two roles never share an item.
constexpr int kSwatchColorRole = Qt::UserRole + 1;
constexpr int kCustomColorRole = Qt::UserRole;

// text is shown in the list, swatch draws the icon, and value is what GetColorPickerColor answers,
// e.g. Red is 0x000000FF with red in the low byte.
struct NamedColor {
    const char* text;
    QColor swatch;
    int value; // 0x00BBGGRR
};

// The colour picker's entries after "(none)"; "Custom..." follows them.
const std::array<NamedColor, 10>& NamedColors()
{
    // Order matters: the index converters map table entry i to picker index i + 1, so Black is
    // index 1 and Fuchsia index 10.
    static const std::array<NamedColor, 10> colors = {{
        {"Black", QColor(Qt::black), 0x00000000},
        {"White", QColor(Qt::white), 0x00FFFFFF},
        {"Gray", QColor(Qt::gray), 0x00A4A0A0},
        {"Red", QColor(Qt::red), 0x000000FF},
        {"Orange", QColor(255, 127, 0), 0x00007FFF},
        {"Yellow", QColor(Qt::yellow), 0x0000FFFF},
        {"Green", QColor(Qt::green), 0x0000FF00},
        {"Cyan", QColor(Qt::cyan), 0x00FFFF00},
        {"Blue", QColor(Qt::blue), 0x00FF0000},
        {"Fuchsia", QColor(Qt::magenta), 0x00FF00FF},
    }};
    return colors;
}

// rowHeight is applied to every row, listHeight fixes the drop-down's pixel height, and
// mostVisibleItems, when set, caps the combo box's visible items.
struct PickerGeometry {
    QSize iconSize;
    int rowHeight;
    int listHeight;
    std::optional<int> mostVisibleItems;
};

// What every picker shares: the model in place of the combo box's own, and
// a header-less table as its drop-down list.
void InstallPicker(QComboBox* comboBox, QStandardItemModel* model, const PickerGeometry& geometry)
{
    comboBox->setIconSize(geometry.iconSize);
    // Parented to the combo box, the model is deleted with it.
    model->setParent(comboBox);
    comboBox->setModel(model);
    auto* view = new QTableView(comboBox);
    comboBox->setView(view);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->setIconSize(geometry.iconSize);
    // Column and list widths come from the combo box's width at this call, two pixels narrower; a
    // box resized later keeps these widths.
    view->setColumnWidth(0, comboBox->width() - 2);
    // Qt would keep rows at least as high as the style's text line.
    view->verticalHeader()->setMinimumSectionSize(geometry.rowHeight);
    // Rows are sized one by one, e.g. the line-weight picker's 12 rows at 15 pixels make 180, the
    // listHeight it passes.
    for (int row = 0; row < model->rowCount(); ++row)
        view->setRowHeight(row, geometry.rowHeight);
    view->setFixedWidth(comboBox->width() - 2);
    view->setFixedHeight(geometry.listHeight);
    if (geometry.mostVisibleItems)
        comboBox->setMaxVisibleItems(*geometry.mostVisibleItems);
    // White grid lines on a white background hide the table's cell borders.
    view->setStyleSheet(
        "QTableView {gridline-color: white; background-color: white; selection-background-color: lightblue;}");
}

QPixmap Swatch(const QColor& color)
{
    // A 15-pixel square filled with the colour; drawRect(0, 0, 14, 14) with a 1-pixel pen outlines
    // pixels 0 through 14 in black.
    QPixmap swatch(15, 15);
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    painter.fillRect(swatch.rect(), color);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(0, 0, 14, 14);
    return swatch;
}

// A picture of horizontal lines on a transparent pixmap.
QPixmap Lines(QSize size, const QPen& pen, std::initializer_list<int> ys, int fromX, int toX)
{
    // Each y in ys gets one line from fromX to toX, e.g. the underline picker's double line at 8
    // and 10, either side of the single lines' 9.
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(pen);
    for (int y : ys)
        painter.drawLine(fromX, y, toX, y);
    return picture;
}

QPen DashedPen(QPen pen, const QList<qreal>& pattern)
{
    // An empty pattern leaves the pen solid, which is the line style picker's first entry.
    if (!pattern.isEmpty())
        pen.setDashPattern(pattern);
    return pen;
}

// Dash and gap lengths alternate, in units of the pen's width, so each list has an even count.
const QList<qreal> kDash = {12, 5};
const QList<qreal> kDot = {3, 3};
const QList<qreal> kDashDot = {13, 4, 3, 4};
const QList<qreal> kDashDotDot = {12, 3, 3, 3, 3, 3};

// hundredths lets a weight be matched as an integer; pen and width only draw the entry's line,
// grey for weights under 1 and 1 to 6 pixels wide.
struct LineWeight {
    const char* text;
    int hundredths; // the weight in points × 100
    QColor pen;
    int width;
};

constexpr int kLineWeightCount = 12;

const std::array<LineWeight, kLineWeightCount>& LineWeights()
{
    static const std::array<LineWeight, kLineWeightCount> weights = {{
        {"0.1", 10, QColor(200, 200, 200), 1},
        {"0.25", 25, QColor(170, 170, 170), 1},
        {"0.5", 50, QColor(140, 140, 140), 1},
        {"0.75", 75, QColor(60, 60, 60), 1},
        {"1", 100, QColor(0, 0, 0), 1},
        {"1.5", 150, QColor(Qt::black), 2},
        {"2", 200, QColor(Qt::black), 2},
        {"2.5", 250, QColor(Qt::black), 3},
        {"3", 300, QColor(Qt::black), 3},
        {"4", 400, QColor(Qt::black), 4},
        {"5", 500, QColor(Qt::black), 5},
        {"6", 600, QColor(Qt::black), 6},
    }};
    return weights;
}

// Fourteen names, appended in this order by SetupStandardFontsComboBox.
const char* const kStandardFonts[] = {
    "Courier",   "Courier-Bold",       "Courier-Oblique",      "Courier-BoldOblique",      "Helvetica",
    "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique", "Times", "TimesNewRoman,Bold",
    "TimesNewRoman,Italic", "TimesNewRoman,BoldItalic", "Symbol", "ZapfDingbats",
};

// A font name fits the host's 254-byte name buffer with its terminator.
constexpr size_t kFontNameBytes = 253;

} // namespace

void UOrvindaleUtils::SetupColorPickerComboBox(QComboBox* comboBox, bool withNone)
{
    auto* model = new QStandardItemModel(0, 1);
    // Without "(none)" every later entry sits one index lower, while the index converters below
    // count with "(none)" at 0.
    if (withNone)
        model->appendRow(new QStandardItem(QStringLiteral("(none)")));
    for (const NamedColor& color : NamedColors()) {
        auto* item = new QStandardItem(QIcon(Swatch(color.swatch)), QString::fromLatin1(color.text));
        item->setData(color.swatch, kSwatchColorRole);
        model->appendRow(item);
    }
    // "Custom..." starts with a white swatch; SetColorPickerCustomColor replaces both its colour
    // and its icon.
    model->appendRow(new QStandardItem(QIcon(Swatch(Qt::white)), QStringLiteral("Custom...")));
    // List height follows the row count: 12 rows with "(none)" give 204 pixels, 11 without give
    // 187.
    InstallPicker(comboBox, model, {QSize(15, 15), 17, model->rowCount() * 17, 4});
    // The custom colour's place is entry 11, which only the list with
    // "(none)" has.
    comboBox->setItemData(kCustomColorIndex, QColor(Qt::white), kCustomColorRole);
}

void UOrvindaleUtils::SetColorPickerCustomColor(QComboBox* comboBox, const QColor& color)
{
    // The colour is stored first, then the icon is redrawn at the box's icon height (15 after
    // setup) and outlined with the painter's default pen.
    comboBox->setItemData(kCustomColorIndex, color, kCustomColorRole);
    const int side = comboBox->iconSize().height();
    QPixmap swatch(side, side);
    swatch.fill(color);
    QPainter painter(&swatch);
    painter.drawRect(0, 0, side - 1, side - 1);
    // Painting ends before the pixmap is copied into the icon, so the outline is part of it.
    painter.end();
    comboBox->setItemIcon(kCustomColorIndex, QIcon(swatch));
}

void UOrvindaleUtils::SetupLineWeightPickerComboBox(QComboBox* comboBox)
{
    auto* model = new QStandardItemModel(0, 1);
    for (const LineWeight& weight : LineWeights())
        model->appendRow(new QStandardItem(QIcon(Lines(QSize(30, 14), QPen(weight.pen, weight.width), {7}, 3, 27)),
                                           QString::fromLatin1(weight.text)));
    // Twelve rows of 15 pixels fill the 180-pixel list exactly; no visible-item cap is set.
    InstallPicker(comboBox, model, {QSize(30, 14), 15, 180, std::nullopt});
}

void UOrvindaleUtils::SetupLineStylePickerComboBox(QComboBox* comboBox)
{
    auto* model = new QStandardItemModel(0, 1);
    // Solid first, then dash, dot, dash-dot and dash-dot-dot; the entries have no text, so a
    // pattern is known only by its place.
    for (const QList<qreal>& pattern : {QList<qreal>{}, kDash, kDot, kDashDot, kDashDotDot}) {
        auto* item = new QStandardItem;
        item->setIcon(QIcon(Lines(QSize(70, 16), DashedPen(QPen(Qt::black), pattern), {9}, 5, 65)));
        model->appendRow(item);
    }
    // Five rows of 19 pixels make the 95-pixel list.
    InstallPicker(comboBox, model, {QSize(70, 16), 19, 95, 8});
}

void UOrvindaleUtils::SetupUnderlineStylePickerComboBox(QComboBox* comboBox)
{
    const QSize size(70, 16);
    const QPen thin(Qt::black, 1);
    // After "(none)" at index 0 come single, double, thick (3 pixels), dashed, dotted and dash-dot
    // lines, so the single line is index 1.
    const QPixmap pictures[] = {
        Lines(size, thin, {9}, 5, 65),
        Lines(size, thin, {8, 10}, 5, 65),
        Lines(size, QPen(Qt::black, 3), {9}, 5, 65),
        Lines(size, DashedPen(thin, kDash), {9}, 5, 65),
        Lines(size, DashedPen(thin, kDot), {9}, 5, 65),
        Lines(size, DashedPen(thin, kDashDot), {9}, 5, 65),
    };
    auto* model = new QStandardItemModel(0, 1);
    model->appendRow(new QStandardItem(QStringLiteral("(none)")));
    for (const QPixmap& picture : pictures) {
        auto* item = new QStandardItem;
        item->setIcon(QIcon(picture));
        model->appendRow(item);
    }
    // Seven rows of 19 pixels make the 133-pixel list.
    InstallPicker(comboBox, model, {size, 19, 133, 8});
}

void UOrvindaleUtils::SetupStandardFontsComboBox(QComboBox* comboBox)
{
    QStringList names;
    // Names are appended, so items already in the box stay ahead of them.
    for (const char* name : kStandardFonts)
        names << QString::fromLatin1(name);
    comboBox->addItems(names);
}

int UOrvindaleUtils::GetColorPickerColor(int index)
{
    // Index 0 is "(none)", whose colour reads as black.
    if (index == 0)
        return 0;
    // Indexes 1 to 10 map to the table entry one lower, e.g. 4 to Red, 0x000000FF; 11
    // ("Custom...") and anything larger answer kNoNamedColor.
    if (index >= 1 && index <= static_cast<int>(NamedColors().size()))
        return NamedColors()[index - 1].value;
    return kNoNamedColor;
}

int UOrvindaleUtils::GetColorPickerIndex(int color)
{
    // -1 selects "(none)"; a value found in the table selects its entry, e.g. 0x000000FF answers
    // 4, and any other value selects "Custom..." at 11.
    if (color == -1)
        return 0;
    for (size_t i = 0; i < NamedColors().size(); ++i)
        if (NamedColors()[i].value == color)
            return static_cast<int>(i) + 1;
    return kCustomColorIndex;
}

int UOrvindaleUtils::GetLineWeightPickerIndex(double weight)
{
    // 2.5 becomes 250 and is found at index 7; the loop starts at 1 because entry 0 is the
    // fallback.
    const int hundredths = static_cast<int>(weight * 100);
    // Entry 0 takes 0.1 and every weight not listed.
    for (int index = 1; index < kLineWeightCount; ++index)
        if (LineWeights()[index].hundredths == hundredths)
            return index;
    return 0;
}

void UOrvindaleUtils::FillFrontDocumentFontsComboBox(QComboBox* comboBox)
{
    host::AVDoc* front = host::activeDoc();
    // The early return comes before clear(), so without a front document the box keeps its items.
    if (!front)
        return;
    comboBox->clear();
    // A host failure stops the listing without an error, and the box keeps whatever fonts were
    // added before it.
    try {
        const host::PDDoc doc = front->pdDoc();
        const int pages = host::pageCount(doc);
        // Fonts of pages 0 through pages - 1; a document without pages leaves the box empty.
        if (pages > 0)
            for (const host::DocumentFont& font : host::documentFonts(doc, 0, pages - 1))
                comboBox->addItem(QString::fromStdString(font.name));
    } catch (const std::exception&) {
    }
}

bool UOrvindaleUtils::MyFontEnumProc(const host::DocumentFont& font, void* clientData)
{
    // clientData must be the QComboBox the enumeration was started with; it is cast back without a
    // check.
    auto* comboBox = static_cast<QComboBox*>(clientData);
    // The name is cut to kFontNameBytes through host::utf8Prefix before it is added.
    comboBox->addItem(QString::fromStdString(host::utf8Prefix(font.name, kFontNameBytes)));
    return true;
}
