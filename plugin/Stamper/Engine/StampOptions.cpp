#include "Stamper/Engine/StampOptions.h"

namespace {

using namespace StampParams;

int32_t Int(const host::ASCab& cab, const char* key)
{
    return cab.getInteger(key, static_cast<int32_t>(AbsentDefault(key)));
}

// Real keys written by other tools as integers read the same.
double Real(const host::ASCab& cab, const char* key)
{
    if (cab.kindOf(key) == host::CabinetValueKind::Integer)
        return cab.getInteger(key);
    return cab.getDouble(key, AbsentDefault(key));
}

bool Bool(const host::ASCab& cab, const char* key)
{
    return cab.getBoolean(key, AbsentDefault(key) != 0.0);
}

double ToPoints(double value, int32_t unit)
{
    switch (unit) {
    case kInches:
        return value * 72.0;
    case kCentimetres:
        return value * 72.0 / 2.54;
    case kMillimetres:
        return value * 72.0 / 25.4;
    default:
        return value;
    }
}

} // namespace

StampOptions StampOptions::FromCabinet(const host::ASCab& cab)
{
    StampOptions o;
    o.kind = Int(cab, kStampType);
    o.name = ReadUtf8(cab, kStampName);
    o.unit = Int(cab, kUnit);
    o.horizontal = Real(cab, kHorizontal);
    o.horizontalFrom = Int(cab, kHorizontalFrom);
    o.vertical = Real(cab, kVertical);
    o.verticalFrom = Int(cab, kVerticalFrom);
    o.rotation = Int(cab, kRotation);
    o.opacity = Real(cab, kOpacity);
    o.overlay = Bool(cab, kOverlay);
    o.pagesMode = Int(cab, kPages);
    o.stampOn = Int(cab, kStampOn);
    o.pagesText = ReadUtf8(cab, kPagesText);
    o.fromPage = Int(cab, kFromPage);
    o.everyPage = Int(cab, kEveryPage);
    o.color = Int(cab, kColor);
    o.dashed = Int(cab, kDashed);
    o.weight = Real(cab, kWeight);
    size_t actionSize = 0;
    if (const void* bytes = cab.getBinary(kAction, &actionSize); bytes && actionSize > 0)
        o.actionDocument.assign(static_cast<const char*>(bytes), actionSize);

    std::string text = ReadStampText(cab);
    std::string joined;
    joined.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        joined += text[i];
    }
    o.text = std::move(joined);
    o.lineSpacing = Int(cab, kLineSpacing);
    o.wordWrap = Bool(cab, kWordWrap);
    o.underline = Int(cab, kUnderline);
    o.colorFont = Int(cab, kColorFont);
    o.fillColor = Int(cab, kFillColor);
    o.fontType = Int(cab, kFontType);
    o.styleStandard = Int(cab, kStyleStandard);
    o.styleSystem = ReadUtf8(cab, kStyleSystem);
    o.size = Int(cab, kSize);
    o.embed = Bool(cab, kEmbed);
    o.outline = Bool(cab, kOutline);

    o.sourceFile = ReadUtf8(cab, kSelectFile);
    o.scale = Int(cab, kScale);
    o.sourcePage = Int(cab, kSourcePage);
    return o;
}

double StampOptions::HorizontalPoints() const
{
    return ToPoints(horizontal, unit);
}

double StampOptions::VerticalPoints() const
{
    return ToPoints(vertical, unit);
}

double StampOptions::Spacing() const
{
    if (lineSpacing == kDouble)
        return 2.0;
    if (lineSpacing == kOneAndHalf)
        return 1.5;
    return 1.0;
}
