// The printer's marks of one output sheet: the placement code records where
// marks belong (points with flags, the edges of the grid's columns and
// rows, description texts); DrawMarks then strokes them into the sheet's
// content in the registration colour, and GetTrimBox reports the trim box
// they outline. Clear empties the list for the next sheet.
//
// Positions and lengths are points in the sheet's user space (origin at the
// lower left, y upward).
//
// Marks stay outside every placed page: a stroke that would run into a
// page's trim box, or along its edge, is cut there (a corner mark at a
// booklet's fold, say), and the marks between cells shrink to fit gutters
// narrower than two of them.
#pragma once

#include <map>

#include "host/text_drawing.h"

#include <cstdint>
#include <string>
#include <vector>

#include "host/pde.h"

// Point flags.
inline constexpr uint32_t kPrintMark_Left = 0x0002;
inline constexpr uint32_t kPrintMark_Top = 0x0004;
inline constexpr uint32_t kPrintMark_Right = 0x0008;
inline constexpr uint32_t kPrintMark_Bottom = 0x0010;
inline constexpr uint32_t kPrintMark_RegLeft = 0x0020;
inline constexpr uint32_t kPrintMark_RegTop = 0x0040;
inline constexpr uint32_t kPrintMark_RegRight = 0x0080;
inline constexpr uint32_t kPrintMark_RegBottom = 0x0100;
inline constexpr uint32_t kPrintMark_Target = 0x0200;
inline constexpr uint32_t kPrintMark_TextUp = 0x0400;
inline constexpr uint32_t kPrintMark_TextDown = 0x0800;
inline constexpr uint32_t kPrintMark_GridTextBefore = 0x1000;
inline constexpr uint32_t kPrintMark_GridTextAfter = 0x2000;

struct CPrintMarksData {
    double x = 0;
    double y = 0;
    uint32_t mFlags = 0;
    std::string mText;
};

// Which marks are wanted, as the settings record reads them.
struct PrintMarkOptions {
    int32_t cropMarksType = 0; // 0 single, 1 double, other: no crop or registration marks
    int32_t regMarksType = 0;  // 0 circle, 1 cross, other: no registration marks
    bool drawInnerMarks = false;
    bool addCropMarks = false;
    bool addRegMarks = false;
    bool addDescription = false;
};

// A rectangle in points, in the order left, top, right, bottom.
struct SheetRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    bool operator==(const SheetRect&) const = default;
};

class CPrintMarks {
public:
    CPrintMarks() = default;
    ~CPrintMarks();
    CPrintMarks(const CPrintMarks&) = delete;
    CPrintMarks& operator=(const CPrintMarks&) = delete;

    void SetOptions(const PrintMarkOptions& options) { mOptions = options; }
    const PrintMarkOptions& Options() const { return mOptions; }

    // The registration-colour graphic state and the Courier font of the
    // descriptions, made once per run in the output document.
    void PrepareDrawing(const host::CosDoc& doc);

    void SetReverseHorizontal() { mReverseHorizontal = true; }
    void AddPoint(double x, double y, uint32_t flags, const std::string& text = {});
    void AddHorValue(double value) { mHorValues.push_back(value); }
    void AddVertValue(double value) { mVertValues.push_back(value); }
    // The trim box of a placed page: no mark is drawn inside it.
    void AddCell(const SheetRect& trim) { mCells.push_back(trim); }
    void Clear();

    const std::vector<CPrintMarksData>& Points() const { return mPoints; }
    const std::vector<double>& HorValues() const { return mHorValues; }
    const std::vector<double>& VertValues() const { return mVertValues; }
    const std::vector<SheetRect>& Cells() const { return mCells; }
    bool ReverseHorizontal() const { return mReverseHorizontal; }

    // Appends the grid path, the description texts and the point path to
    // `content`. Needs PrepareDrawing.
    void DrawMarks(host::PDEContent content) const;
    // The trim box the recorded marks outline; false (and `rect` as it
    // was) when they outline none.
    bool GetTrimBox(SheetRect& rect) const;

    // A graphic state painting in [/Separation /All /DeviceCMYK f] at tint
    // 1.0, for fill and stroke, with the default line width.
    static host::PDEGraphicState CreateSpotColorAllGState(const host::CosDoc& doc);

private:
    class PathBuilder;
    void DrawGrid(PathBuilder& path) const;
    void DrawPoints(PathBuilder& path) const;
    void DrawDescription(host::PDEContent content) const;
    void AddText(host::PDEContent content, const std::string& text, double a, double b, bool turn) const;

    PrintMarkOptions mOptions;
    std::vector<CPrintMarksData> mPoints;
    std::vector<double> mHorValues;
    std::vector<double> mVertValues;
    std::vector<SheetRect> mCells;
    bool mReverseHorizontal = false;
    host::PDEGraphicState mMarksGState;
    host::PDEFontElement mFont = nullptr;
    host::PDEColorSpace mSpace = nullptr;
    // Courier for what it encodes, system fonts for the rest of a name.
    host::TextDrawer mDrawer;
    // The font elements of the system fonts used, by font dictionary.
    mutable std::map<int, host::PDEFontElement> mFallbacks;
};
