// One stamp's settings as a value: read once from its parameter cabinet,
// with the engine's defaults for absent keys. Nothing in the engine reads
// the cabinet after FromCabinet.
//
// Every key is read as the kind of the key table; a key of another kind
// (which would silently read as its default) is a fault, and so is a
// number outside its range: nothing out of range reaches a page's content.
#pragma once

#include <cstdint>
#include <string>

#include "Stamper/Engine/DynamicText.h"
#include "Stamper/Engine/StampParams.h"

struct StampOptions {
    int32_t kind = StampParams::kTextStamp;
    std::string name;

    // Placement.
    int32_t unit = StampParams::kInches;
    double horizontal = 0.0;
    int32_t horizontalFrom = StampParams::kFromLeft;
    double vertical = 0.0;
    int32_t verticalFrom = StampParams::kFromTop;
    int32_t rotation = 0;
    double opacity = 100.0;
    bool overlay = false;

    // Pages.
    int32_t pagesMode = StampParams::kPagesPreset;
    int32_t stampOn = StampParams::kAllPages;
    std::string pagesText;
    int32_t fromPage = 1;
    int32_t everyPage = 1;

    // Border (for text stamps also the glyph outline).
    int32_t color = StampParams::kNoColor;
    int32_t dashed = 0;
    double weight = 0.0;

    // The link action: the bytes of a small PDF whose first bookmark
    // carries it; empty for none.
    std::string actionDocument;

    // Text stamps.
    std::string text; // UTF-8, tokens unexpanded, CR LF made LF
    int32_t lineSpacing = StampParams::kSingle;
    bool wordWrap = false;
    int32_t underline = 0;
    int32_t colorFont = StampParams::kNoColor;
    int32_t fillColor = StampParams::kNoColor;
    int32_t fontType = 0;
    int32_t styleStandard = 0;
    std::string styleSystem;
    int32_t size = 12;
    bool embed = false;
    bool outline = false;

    // Image and PDF-page stamps.
    std::string sourceFile; // stored form: may begin with a folder token
    int32_t scale = 100;
    int32_t sourcePage = 1;

    // The largest page a PDF may have, in points: offsets, border weights.
    static constexpr double kMostPoints = 14400.0;
    // A larger font does not fit a line of a few characters on that page.
    static constexpr int32_t kMostFontSize = 1000;
    static constexpr int32_t kMostScale = 10000;

    // The options; the first fault goes to `problem` (empty when none),
    // naming the key and its value.
    static StampOptions FromCabinet(const host::ASCab& cab, std::string* problem = nullptr);
    // Kinds only: empty when every key the engine reads holds its kind,
    // else which key does not.
    static std::string CheckKinds(const host::ASCab& cab);

    // Offsets in points.
    double HorizontalPoints() const;
    double VerticalPoints() const;
    // 1.0, 1.5 or 2.0.
    double Spacing() const;
};
