// Draws the PNG icons of the plug-in's menu items and toolbar buttons, the
// window icon and About picture of Global/ and the buttons of the link
// alignment palette (Align/), into
// the current folder. It is not part of the build: the pictures are
// committed in plugin/icons/. To draw them again, from the project's folder:
//
//   g++ -std=c++20 -fPIC scripts/draw-icons/draw_icons.cpp -o /tmp/draw_icons $(pkg-config --cflags --libs Qt6Gui)
//   (cd plugin/icons && QT_QPA_PLATFORM=offscreen /tmp/draw_icons)
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// Every menu and toolbar icon is a square of this many pixels; the coordinates inside Icons() are
// pixels of this grid, counted from the top-left corner.
constexpr int kSize = 24;

// Colours shared by the helpers: ink for outlines, blue for links and arrows, red for crosses,
// green for plus signs and default arrows, orange for pagemark ribbons and the pencil, and the
// ribbon red for bookmarks.
const QColor kInk(40, 40, 40);
const QColor kPaper(255, 255, 255);
const QColor kBlue(30, 100, 200);
const QColor kRed(210, 40, 40);
const QColor kGreen(30, 150, 60);
const QColor kOrange(230, 140, 20);
const QColor kRibbon(200, 60, 60);

// Round caps and joins keep short strokes and corners smooth when antialiased at 24 px; the width
// defaults to 1.5 px.
QPen Pen(const QColor& color, double width = 1.5)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// A sheet of paper with a folded corner.
void Page(QPainter& p, QRectF r)
{
    // The fold is 30% of the width: a 14 px wide page loses a 4.2 px corner at its top right.
    const double fold = r.width() * 0.3;
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(kPaper);
    p.drawPath(path);
    // These two strokes draw the crease: down from the cut's top end, then across to the right
    // edge.
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

// Draws count horizontal lines spread evenly from r.top() to r.bottom(), like lines of text.
void TextLines(QPainter& p, QRectF r, int count, const QColor& color = QColor(120, 120, 120))
{
    p.setPen(Pen(color, 1.0));
    for (int i = 0; i < count; ++i) {
        // Dividing by count - 1 puts the last line on the bottom edge (count 4, height 10: steps
        // of 3.33 px); max(1, ...) keeps a count of 1 from dividing by zero and puts that single
        // line at the top.
        const double y = r.top() + i * r.height() / std::max(1, count - 1);
        // Odd-numbered lines stop a quarter of the width short, giving a ragged right edge.
        p.drawLine(QPointF(r.left(), y), QPointF(r.right() - (i % 2) * r.width() * 0.25, y));
    }
}

// One link of a chain, turned by `angle` degrees around its centre.
void ChainLink(QPainter& p, QPointF centre, double length, double thickness, double angle, const QColor& color)
{
    // save and restore wrap the translate and rotate, so drawing after this link is not turned.
    p.save();
    p.translate(centre);
    p.rotate(angle);
    p.setPen(Pen(color, 2.0));
    p.setBrush(Qt::NoBrush);
    // The corner radius is half the thickness, so both short ends are full half-circles.
    p.drawRoundedRect(QRectF(-length / 2, -thickness / 2, length, thickness), thickness / 2, thickness / 2);
    p.restore();
}

void Chain(QPainter& p, QPointF centre, double scale = 1.0, const QColor& color = kBlue)
{
    // Two links on the same -45° axis, centres 3.6·scale apart in x and y (about 10.2 px at scale
    // 1); with 11 px lengths their ends reach into each other, so they read as joined.
    const double dx = 3.6 * scale;
    ChainLink(p, centre + QPointF(-dx, dx), 11 * scale, 6 * scale, -45, color);
    ChainLink(p, centre + QPointF(dx, -dx), 11 * scale, 6 * scale, -45, color);
}

void BrokenChain(QPainter& p, QPointF centre, double scale = 1.0)
{
    // Wider spacing and shorter links leave a gap: centres about 13 px apart against 9 px of
    // combined half-lengths, so roughly 4 px of empty axis between them.
    const double dx = 4.6 * scale;
    ChainLink(p, centre + QPointF(-dx, dx), 9 * scale, 6 * scale, -45, kBlue);
    ChainLink(p, centre + QPointF(dx, -dx), 9 * scale, 6 * scale, -45, kBlue);
    // Two short red strokes on the perpendicular diagonal through the centre, one either side of
    // it, mark the break.
    p.setPen(Pen(kRed, 1.4));
    p.drawLine(centre + QPointF(-3, -3) * scale, centre + QPointF(-1, -1) * scale);
    p.drawLine(centre + QPointF(1, 1) * scale, centre + QPointF(3, 3) * scale);
}

// Cross and Plus each draw two 2.2 px strokes reaching `half` pixels from the centre, as a
// diagonal X or an upright +.
void Cross(QPainter& p, QPointF centre, double half = 3.5, const QColor& color = kRed)
{
    p.setPen(Pen(color, 2.2));
    p.drawLine(centre + QPointF(-half, -half), centre + QPointF(half, half));
    p.drawLine(centre + QPointF(-half, half), centre + QPointF(half, -half));
}

void Plus(QPainter& p, QPointF centre, double half = 3.5, const QColor& color = kGreen)
{
    p.setPen(Pen(color, 2.2));
    p.drawLine(centre + QPointF(-half, 0), centre + QPointF(half, 0));
    p.drawLine(centre + QPointF(0, -half), centre + QPointF(0, half));
}

void Magnifier(QPainter& p, QPointF centre, double radius = 4.0)
{
    p.setPen(Pen(kInk, 1.8));
    p.setBrush(QColor(220, 235, 255));
    p.drawEllipse(centre, radius, radius);
    p.setPen(Pen(kInk, 2.6));
    // 0.72 of the radius on both axes puts the handle's start just outside the rim on the 45°
    // diagonal (0.72·√2 ≈ 1.02 radii); the handle then runs 4 px further on each axis.
    const double d = radius * 0.72;
    p.drawLine(centre + QPointF(d, d), centre + QPointF(d + 4, d + 4));
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& color = kGreen, double head = 3.5)
{
    p.setPen(Pen(color, 2.0));
    p.drawLine(from, to);
    // The head's two strokes leave the tip at 0.6 radians (about 34°) either side of the line's
    // backward direction, each `head` pixels long; a head of 0 draws no visible head.
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    const QPointF left(to.x() - head * std::cos(angle - 0.6), to.y() - head * std::sin(angle - 0.6));
    const QPointF right(to.x() - head * std::cos(angle + 0.6), to.y() - head * std::sin(angle + 0.6));
    p.drawLine(to, left);
    p.drawLine(to, right);
}

// A bookmark ribbon hanging from its top edge.
void Ribbon(QPainter& p, QRectF r, const QColor& color = kRibbon)
{
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.topRight());
    path.lineTo(r.bottomRight());
    // The notch: the bottom edge dips to the centre, rising 45% of the width above the bottom, so
    // a 10 px wide ribbon is cut 4.5 px deep.
    path.lineTo(r.center().x(), r.bottom() - r.width() * 0.45);
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    // The outline is the fill colour darkened; darker(140) divides its brightness by 1.4.
    p.setPen(Pen(color.darker(140), 1.0));
    p.setBrush(color);
    p.drawPath(path);
}

void Pencil(QPainter& p, QPointF tip, double length = 11)
{
    p.save();
    p.translate(tip);
    // Turned -45° around the tip, so with y pointing down the pencil's body runs up and to the
    // right from it.
    p.rotate(-45);
    p.setPen(Pen(kInk, 1.0));
    p.setBrush(kOrange);
    // The body runs from 3 px to `length` along the pencil; the triangle from 0 to 3 before it is
    // the sharpened point ending at the tip.
    p.drawRect(QRectF(3, -2, length - 3, 4));
    p.setBrush(QColor(240, 210, 170));
    QPainterPath point;
    point.moveTo(0, 0);
    point.lineTo(3, -2);
    point.lineTo(3, 2);
    point.closeSubpath();
    p.drawPath(point);
    p.restore();
}

void Stamp(QPainter& p, QRectF r)
{
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(QColor(150, 90, 50));
    const double cx = r.center().x();
    // Parts from top to bottom as fractions of r: a handle 36% wide and 40% high, a neck 20% wide
    // and 25% high, and a red pad filling the last 35% at full width.
    p.drawRoundedRect(QRectF(cx - r.width() * 0.18, r.top(), r.width() * 0.36, r.height() * 0.4), 2, 2);
    p.setBrush(QColor(110, 110, 110));
    p.drawRect(QRectF(cx - r.width() * 0.1, r.top() + r.height() * 0.4, r.width() * 0.2, r.height() * 0.25));
    p.setBrush(kRed);
    p.drawRect(QRectF(r.left(), r.top() + r.height() * 0.65, r.width(), r.height() * 0.35));
}

void Folder(QPainter& p, QRectF r)
{
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(QColor(240, 200, 90));
    QPainterPath path;
    // The tab starts 3 px down and runs along 35% of the width, then slopes to the body's top
    // edge, 6 px down, at 45%.
    path.moveTo(r.left(), r.top() + 3);
    path.lineTo(r.left() + r.width() * 0.35, r.top() + 3);
    path.lineTo(r.left() + r.width() * 0.45, r.top() + 6);
    path.lineTo(r.right(), r.top() + 6);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.drawPath(path);
}

void Globe(QPainter& p, QPointF centre, double radius)
{
    p.setPen(Pen(kBlue, 1.4));
    p.setBrush(QColor(210, 230, 255));
    p.drawEllipse(centre, radius, radius);
    p.setBrush(Qt::NoBrush);
    // The narrow ellipse (0.45 of the width, full height) is a meridian; the two lines are the
    // equator and the axis.
    p.drawEllipse(centre, radius * 0.45, radius);
    p.drawLine(centre + QPointF(-radius, 0), centre + QPointF(radius, 0));
    p.drawLine(centre + QPointF(0, -radius), centre + QPointF(0, radius));
}

void Clipboard(QPainter& p, QRectF r)
{
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(QColor(190, 150, 100));
    p.drawRoundedRect(r, 2, 2);
    p.setBrush(kPaper);
    p.drawRect(r.adjusted(2.5, 3.5, -2.5, -2.5));
    p.setBrush(QColor(140, 140, 140));
    // The clip, 6 px wide and centred, starts 1 px above the board so it stands over its top edge.
    p.drawRoundedRect(QRectF(r.center().x() - 3, r.top() - 1, 6, 3.5), 1, 1);
}

void Gear(QPainter& p, QPointF centre, double radius)
{
    p.setPen(Pen(kInk, 1.0));
    p.setBrush(QColor(150, 150, 160));
    QPainterPath path;
    // Sixteen corners every π/8 (22.5°), alternating between the full radius and 0.72 of it, give
    // eight teeth.
    for (int i = 0; i < 16; ++i) {
        const double angle = i * M_PI / 8;
        const double r = (i % 2 == 0) ? radius : radius * 0.72;
        const QPointF point = centre + QPointF(r * std::cos(angle), r * std::sin(angle));
        // The first corner starts the path and the others join it; closeSubpath then returns to
        // the first.
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    p.drawPath(path);
    p.setBrush(kPaper);
    p.drawEllipse(centre, radius * 0.3, radius * 0.3);
}

void Label(QPainter& p, QRectF r, const QString& text, const QColor& color = kInk, int pixelSize = 8, bool bold = true)
{
    // The size is set in pixels, so text keeps the same size in the 24 px images whatever the
    // image resolution.
    QFont font("Sans");
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    p.setFont(font);
    p.setPen(color);
    p.drawText(r, Qt::AlignCenter, text);
}

// A little tree: a root line and indented child lines with boxes.
void Tree(QPainter& p, QRectF r, bool boxes)
{
    p.setPen(Pen(kInk, 1.0));
    const double x0 = r.left() + 2;
    // Three rows: 2 px below the top, the middle, and 2 px above the bottom; the vertical root
    // line joins the first row to the last.
    const double rows[] = {r.top() + 2, r.top() + r.height() / 2, r.bottom() - 2};
    p.drawLine(QPointF(x0, rows[0]), QPointF(x0, rows[2]));
    for (int i = 0; i < 3; ++i) {
        // The first row is the root, on the root line; the other two are children indented 5 px.
        const double indent = i == 0 ? 0 : 5;
        p.drawLine(QPointF(x0, rows[i]), QPointF(x0 + indent, rows[i]));
        if (boxes) {
            p.setBrush(kPaper);
            // A 4 px box at each row's connector end with a minus stroke in it; the root's box
            // also gets the upright stroke, making a plus.
            p.drawRect(QRectF(x0 + indent - 2, rows[i] - 2, 4, 4));
            p.drawLine(QPointF(x0 + indent - 1, rows[i]), QPointF(x0 + indent + 1, rows[i]));
            if (i == 0)
                p.drawLine(QPointF(x0 + indent, rows[i] - 1), QPointF(x0 + indent, rows[i] + 1));
        }
        // The row's text line starts 4 px past the connector in a grey, thicker pen; the ink pen
        // is set again for the next row's connector and box.
        p.setPen(Pen(QColor(100, 100, 100), 1.2));
        p.drawLine(QPointF(x0 + indent + 4, rows[i]), QPointF(r.right(), rows[i]));
        p.setPen(Pen(kInk, 1.0));
    }
}

using Drawing = std::function<void(QPainter&)>;

// One icon: the file name without ".png" and the function that paints it on the 24 × 24 image.
struct Icon {
    const char* name;
    Drawing draw;
};

const std::vector<Icon>& Icons()
{
    // Built once, on the first call; the order of the entries is the order in which main writes
    // the files.
    static const std::vector<Icon> icons = {
        // Split and merge
        {"SM1_Split",
         [](QPainter& p) {
             Page(p, QRectF(2, 4, 9, 12));
             Arrow(p, QPointF(11, 10), QPointF(17, 5), kBlue, 3);
             Arrow(p, QPointF(11, 10), QPointF(17, 17), kBlue, 3);
             Page(p, QRectF(16, 1, 6, 7));
             Page(p, QRectF(16, 15, 6, 7));
         }},
        {"SM2_Merge",
         [](QPainter& p) {
             Page(p, QRectF(1, 1, 7, 8));
             Page(p, QRectF(1, 14, 7, 8));
             Arrow(p, QPointF(8, 5), QPointF(13, 10), kBlue, 3);
             Arrow(p, QPointF(8, 18), QPointF(13, 13), kBlue, 3);
             Page(p, QRectF(13, 5, 10, 14));
         }},
        {"SM3_Add_Edit_Pagemarks",
         [](QPainter& p) {
             Page(p, QRectF(3, 2, 14, 19));
             Ribbon(p, QRectF(11, 2, 4, 8), kOrange);
             Plus(p, QPointF(18, 17), 3.5);
         }},
        {"SM4_Import_Pagemarks",
         [](QPainter& p) {
             Page(p, QRectF(8, 2, 14, 19));
             Ribbon(p, QRectF(16, 2, 4, 8), kOrange);
             Arrow(p, QPointF(1, 14), QPointF(12, 14));
         }},
        {"SM5_Export_Pagemarks",
         [](QPainter& p) {
             Page(p, QRectF(2, 2, 14, 19));
             Ribbon(p, QRectF(10, 2, 4, 8), kOrange);
             Arrow(p, QPointF(11, 14), QPointF(23, 14));
         }},
        {"SM6_Remove_Pagemarks",
         [](QPainter& p) {
             Page(p, QRectF(3, 2, 14, 19));
             Ribbon(p, QRectF(11, 2, 4, 8), kOrange);
             Cross(p, QPointF(18, 17), 3.5);
         }},
        {"SM7_Report_On_Pagemarks",
         [](QPainter& p) {
             Page(p, QRectF(3, 1, 18, 22));
             for (int i = 0; i < 4; ++i) {
                 Ribbon(p, QRectF(6, 5 + i * 4.5, 2.5, 3.5), kOrange);
                 p.setPen(Pen(QColor(120, 120, 120), 1.0));
                 p.drawLine(QPointF(11, 6.5 + i * 4.5), QPointF(18, 6.5 + i * 4.5));
             }
         }},
        // Stamps
        {"S0_Stamper_Icon", [](QPainter& p) { Stamp(p, QRectF(3, 2, 18, 20)); }},
        {"S1_Manage_Stamps",
         [](QPainter& p) {
             Stamp(p, QRectF(1, 1, 15, 17));
             Gear(p, QPointF(17.5, 17.5), 5.5);
         }},
        {"S2_Stamp_Doc",
         [](QPainter& p) {
             Page(p, QRectF(3, 1, 16, 22));
             TextLines(p, QRectF(6, 5, 9, 4), 2);
             p.setPen(Pen(kRed, 1.6));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QPointF(11, 16), 5, 4);
             Label(p, QRectF(6, 12, 10, 8), "OK", kRed, 6);
         }},
        {"S3_Undo",
         [](QPainter& p) {
             p.setPen(Pen(kBlue, 2.4));
             p.setBrush(Qt::NoBrush);
             QPainterPath path;
             path.moveTo(6, 9);
             path.cubicTo(14, 3, 23, 8, 19, 17);
             p.drawPath(path);
             // With a head size of 0 only the stroke from (8, 8) to (5, 10) is drawn, joining the
             // curve to the filled triangle drawn next as the arrow head.
             Arrow(p, QPointF(8, 8), QPointF(5, 10), kBlue, 0);
             QPainterPath head;
             head.moveTo(3, 10);
             head.lineTo(9, 4);
             head.lineTo(10, 12);
             head.closeSubpath();
             p.setBrush(kBlue);
             p.drawPath(head);
         }},
        {"S4_Clear_Log",
         [](QPainter& p) {
             Page(p, QRectF(2, 1, 15, 20));
             TextLines(p, QRectF(5, 6, 8, 10), 4);
             Cross(p, QPointF(18, 18), 3.5);
         }},
        // Bookmarks
        {"BMK1_Add_Bookmarks",
         [](QPainter& p) {
             Ribbon(p, QRectF(4, 2, 10, 19));
             Plus(p, QPointF(18, 17), 4);
         }},
        {"BMK2_BookMark_sort",
         [](QPainter& p) {
             Ribbon(p, QRectF(2, 2, 8, 15));
             Label(p, QRectF(11, 0, 12, 10), "A", kInk, 9);
             Label(p, QRectF(11, 12, 12, 10), "Z", kInk, 9);
             Arrow(p, QPointF(7, 18), QPointF(7, 23), kBlue, 2.5);
         }},
        {"BMK3_Build_Bookmarks",
         [](QPainter& p) {
             Ribbon(p, QRectF(2, 2, 7, 13));
             Tree(p, QRectF(10, 4, 13, 16), false);
         }},
        {"BMK4_Delete_all_Bookmarks",
         [](QPainter& p) {
             Ribbon(p, QRectF(4, 2, 10, 19));
             Cross(p, QPointF(18, 17), 4);
         }},
        {"BMK5_Find_Bookmarks",
         [](QPainter& p) {
             Ribbon(p, QRectF(3, 2, 10, 19));
             Magnifier(p, QPointF(15, 13), 4.5);
         }},
        {"BMK6_Edit_Bookmarks",
         [](QPainter& p) {
             Ribbon(p, QRectF(3, 2, 10, 19));
             Pencil(p, QPointF(11, 21), 13);
         }},
        {"BMK7_Folder_Bookmarks",
         [](QPainter& p) {
             Folder(p, QRectF(1, 5, 20, 15));
             Ribbon(p, QRectF(14, 2, 6, 12));
         }},
        {"BMK8_Expand_Bookmarks",
         [](QPainter& p) {
             Ribbon(p, QRectF(1, 2, 6, 11));
             Tree(p, QRectF(8, 3, 15, 18), true);
         }},
        // Links
        {"LNK0_Vezavi_Icon", [](QPainter& p) { Chain(p, QPointF(12, 12), 1.15); }},
        {"LNK1_Find_Replace_Destinations",
         [](QPainter& p) {
             Chain(p, QPointF(9, 9), 0.85);
             Magnifier(p, QPointF(15, 15), 4.5);
         }},
        {"LNK2_Set_Base_Url", [](QPainter& p) { Globe(p, QPointF(12, 12), 9.5); }},
        {"LNK3_Link_Selection_Tool",
         [](QPainter& p) {
             // The selection rectangle is dashed; the arrow cursor over it is a closed polygon
             // filled white with an ink outline.
             QPen dashed = Pen(kBlue, 1.2);
             dashed.setStyle(Qt::DashLine);
             p.setPen(dashed);
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(2, 2, 15, 11));
             QPainterPath cursor;
             cursor.moveTo(11, 8);
             cursor.lineTo(11, 22);
             cursor.lineTo(14.5, 18.5);
             cursor.lineTo(17, 23);
             cursor.lineTo(19, 22);
             cursor.lineTo(16.5, 17.5);
             cursor.lineTo(21, 17);
             cursor.closeSubpath();
             p.setPen(Pen(kInk, 1.0));
             p.setBrush(kPaper);
             p.drawPath(cursor);
         }},
        {"LNK4_Paste_Links",
         [](QPainter& p) {
             Clipboard(p, QRectF(3, 3, 16, 19));
             Chain(p, QPointF(11, 14), 0.6);
         }},
        {"LNK5_Set_Link_Props",
         [](QPainter& p) {
             Chain(p, QPointF(9, 9), 0.85);
             Gear(p, QPointF(17, 17), 5.5);
         }},
        {"LNK6_Dead_Link_Toolbar", [](QPainter& p) { BrokenChain(p, QPointF(12, 12), 1.1); }},
        {"LNK7_Link_Align_Palette",
         [](QPainter& p) {
             p.setPen(Pen(kInk, 1.4));
             p.drawLine(QPointF(3, 2), QPointF(3, 22));
             p.setPen(Pen(kBlue, 1.0));
             p.setBrush(QColor(150, 190, 240));
             p.drawRect(QRectF(4, 4, 16, 5));
             p.drawRect(QRectF(4, 11, 10, 5));
             p.drawRect(QRectF(4, 18, 13, 4));
         }},
        {"LNK8_Reports",
         [](QPainter& p) {
             Page(p, QRectF(3, 1, 18, 22));
             p.setPen(Qt::NoPen);
             p.setBrush(kBlue);
             p.drawRect(QRectF(6, 14, 3, 6));
             p.setBrush(kGreen);
             p.drawRect(QRectF(10.5, 10, 3, 10));
             p.setBrush(kOrange);
             p.drawRect(QRectF(15, 7, 3, 13));
         }},
        {"LNK9_Create_Page_Links",
         [](QPainter& p) {
             Page(p, QRectF(2, 1, 14, 19));
             Label(p, QRectF(2, 5, 12, 12), "1", kInk, 10);
             Chain(p, QPointF(17, 17), 0.65);
         }},
        {"LNK10_Create_Keyword_Links",
         [](QPainter& p) {
             Label(p, QRectF(0, 0, 24, 12), "abc", kInk, 10);
             p.setPen(Pen(kBlue, 1.2));
             p.drawLine(QPointF(3, 11), QPointF(21, 11));
             Chain(p, QPointF(12, 17.5), 0.65);
         }},
        {"LNK11_Delete_Links",
         [](QPainter& p) {
             Chain(p, QPointF(10, 10), 0.9);
             Cross(p, QPointF(18, 18), 4);
         }},
        {"LNK12_TOC",
         [](QPainter& p) {
             Page(p, QRectF(2, 1, 20, 22));
             for (int i = 0; i < 4; ++i) {
                 const double y = 6 + i * 4.5;
                 p.setPen(Pen(kInk, 1.2));
                 p.drawLine(QPointF(5 + (i % 2) * 2, y), QPointF(11, y));
                 QPen dots = Pen(QColor(140, 140, 140), 1.0);
                 dots.setStyle(Qt::DotLine);
                 p.setPen(dots);
                 p.drawLine(QPointF(12, y), QPointF(16, y));
                 p.setPen(Pen(kInk, 1.2));
                 p.drawLine(QPointF(17, y), QPointF(19, y));
             }
         }},
        {"LNK13_Next_Dead_Link",
         [](QPainter& p) {
             BrokenChain(p, QPointF(9, 9), 0.8);
             Arrow(p, QPointF(10, 19), QPointF(22, 19), kGreen, 4);
         }},
        {"LNK14_Prev_Dead_Link",
         [](QPainter& p) {
             BrokenChain(p, QPointF(15, 9), 0.8);
             Arrow(p, QPointF(14, 19), QPointF(2, 19), kGreen, 4);
         }},
        {"LNK16_Export_Import_Links",
         [](QPainter& p) {
             Chain(p, QPointF(12, 7), 0.7);
             Arrow(p, QPointF(3, 16), QPointF(21, 16), kGreen, 3.5);
             Arrow(p, QPointF(21, 21), QPointF(3, 21), kBlue, 3.5);
         }},
        {"LNK17_Auditor",
         [](QPainter& p) {
             Page(p, QRectF(2, 1, 14, 19));
             p.setPen(Pen(kGreen, 2.2));
             p.drawLine(QPointF(5, 10), QPointF(8, 13));
             p.drawLine(QPointF(8, 13), QPointF(13, 6));
             Magnifier(p, QPointF(15, 15), 4.5);
         }},
        // Imposition and mail merge
        {"IMP1_Imposition_Icon",
         [](QPainter& p) {
             p.setPen(Pen(kInk, 1.2));
             p.setBrush(QColor(235, 235, 235));
             p.drawRect(QRectF(1.5, 3.5, 21, 17));
             for (int row = 0; row < 2; ++row)
                 for (int column = 0; column < 2; ++column) {
                     const QRectF cell(3.5 + column * 10, 5 + row * 8, 8, 6.5);
                     p.setPen(Pen(kInk, 0.8));
                     p.setBrush(kPaper);
                     p.drawRect(cell);
                     // Cells are numbered 1 to 4 left to right, then top to bottom: row 1, column
                     // 0 gives 1·2 + 0 + 1 = 3.
                     Label(p, cell, QString::number(row * 2 + column + 1), kBlue, 6);
                 }
         }},
        {"dataleaf_icon",
         [](QPainter& p) {
             Page(p, QRectF(6, 1, 16, 22));
             p.setPen(Pen(kInk, 0.8));
             p.setBrush(QColor(255, 250, 200));
             for (int i = 0; i < 3; ++i)
                 p.drawRect(QRectF(9, 6 + i * 5, 10, 3));
             p.setPen(Pen(kBlue, 1.0));
             p.setBrush(QColor(220, 235, 255));
             p.drawRect(QRectF(1, 12, 7, 10));
             for (int i = 0; i < 3; ++i)
                 p.drawLine(QPointF(1, 14.5 + i * 2.5), QPointF(8, 14.5 + i * 2.5));
         }},
    };
    return icons;
}

// The window icon and the About box's picture, beside the shared images.
struct Picture {
    // A path relative to the current folder, subfolder included, and the picture's own size in
    // pixels.
    const char* path;
    QSize size;
    Drawing draw;
};

// A button of the link alignment palette (44 x 44): three link rectangles of
// different sizes against the guide they are aligned to. `vertical` guides
// run top to bottom (left, centre, right alignment); `where` is 0 for the
// left or top edge, 1 for the centre, 2 for the right or bottom edge.
void AlignButton(QPainter& p, bool vertical, int where)
{
    // Lengths of the three rectangles across the guide; different lengths make the shared aligned
    // edge or centre stand out.
    const double lengths[] = {30, 18, 24};
    // The guide sits 7, 22 or 37 px in for where 0, 1 and 2, where the rectangles' near edges,
    // middles or far edges meet it.
    const double guide = 7 + where * 15;
    for (int i = 0; i < 3; ++i) {
        const double length = lengths[i];
        // Near edge: starts on the guide. Centre: straddles it, so length 30 at 22 spans 7 to 37.
        // Far edge: ends on it, so length 18 at 37 starts at 19.
        const double start = where == 0 ? guide : where == 1 ? guide - length / 2 : guide - length;
        // Rows at 6, 18 and 30, each 8 px thick, leave 4 px gaps and end 6 px from the 44 px edge
        // (30 + 8 = 38).
        const double across = 6 + i * 12;
        // Vertical guides get wide, short rectangles stacked down the button; horizontal guides
        // get the same rectangles turned upright, side by side.
        const QRectF box = vertical ? QRectF(start, across, length, 8) : QRectF(across, start, 8, length);
        p.setPen(Pen(kBlue, 1.4));
        p.setBrush(QColor(150, 190, 240));
        p.drawRect(box);
    }
    QPen dashed = Pen(kRed, 1.6);
    // Dash pattern entries are in pen widths: at width 1.6 the dashes are 4.8 px with 3.2 px gaps.
    dashed.setDashPattern({3, 2});
    p.setPen(dashed);
    // The guide is drawn last so it lies over the rectangles, from 2 to 42 px across the button.
    if (vertical)
        p.drawLine(QPointF(guide, 2), QPointF(guide, 42));
    else
        p.drawLine(QPointF(2, guide), QPointF(42, guide));
}

// Built once, on the first call, like Icons().
const std::vector<Picture>& Pictures()
{
    static const std::vector<Picture> pictures = {
        {"Global/icon_16x16.png", QSize(16, 16),
         [](QPainter& p) {
             Page(p, QRectF(2, 1, 12, 14));
             Label(p, QRectF(2, 3, 11, 12), "T", kBlue, 10);
         }},
        {"Global/Tolvek_PDF_Orvindale_about.png", QSize(164, 314),
         [](QPainter& p) {
             // Vertical gradient over the picture's 314 px height, dark blue at the top to light
             // blue at the bottom.
             QLinearGradient sky(0, 0, 0, 314);
             sky.setColorAt(0, QColor(30, 70, 140));
             sky.setColorAt(1, QColor(120, 170, 230));
             p.fillRect(QRectF(0, 0, 164, 314), sky);
             // Three pages, each 14 px right and 16 px down from the one before; later pages are
             // drawn over earlier ones, forming a stack.
             for (int i = 0; i < 3; ++i)
                 Page(p, QRectF(30 + i * 14, 150 + i * 16, 80, 104));
             Label(p, QRectF(0, 40, 164, 30), "Tolvek", kPaper, 22);
             Label(p, QRectF(0, 74, 164, 24), "PDF Orvindale", kPaper, 16);
         }},
        {"Align/Align1.png", QSize(44, 44), [](QPainter& p) { AlignButton(p, true, 0); }},
        {"Align/Align2.png", QSize(44, 44), [](QPainter& p) { AlignButton(p, true, 1); }},
        {"Align/Align3.png", QSize(44, 44), [](QPainter& p) { AlignButton(p, true, 2); }},
        {"Align/Align4.png", QSize(44, 44), [](QPainter& p) { AlignButton(p, false, 0); }},
        {"Align/Align5.png", QSize(44, 44), [](QPainter& p) { AlignButton(p, false, 1); }},
        {"Align/Align6.png", QSize(44, 44), [](QPainter& p) { AlignButton(p, false, 2); }},
    };
    return pictures;
}

} // namespace

int main(int argc, char** argv)
{
    // A gui application must exist before fonts and text drawing are used; with
    // QT_QPA_PLATFORM=offscreen it needs no display.
    QGuiApplication application(argc, argv);
    for (const Icon& icon : Icons()) {
        // A fresh image per icon, filled transparent, so nothing carries over and unpainted pixels
        // stay see-through in the PNG.
        QImage image(kSize, kSize, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // Antialiasing smooths the thin strokes and curves at 24 px.
        painter.setRenderHint(QPainter::Antialiasing);
        icon.draw(painter);
        // end() finishes painting before the image is saved.
        painter.end();
        // Written into the current folder as the icon's name plus ".png"; the first failed save
        // ends the program with status 1, keeping the files written before it.
        if (!image.save(QString::fromUtf8(icon.name) + ".png", "PNG"))
            return 1;
    }
    for (const Picture& picture : Pictures()) {
        QImage image(picture.size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        picture.draw(painter);
        painter.end();
        // The path includes Global/ or Align/; those folders must already exist under the current
        // folder, since QImage::save does not create folders.
        if (!image.save(QString::fromUtf8(picture.path), "PNG"))
            return 1;
    }
    // Reached only when every icon and picture was saved.
    return 0;
}
