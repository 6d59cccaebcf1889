/*
 * Reads one stamp's parameter cabinet into a StampOptions value through a Reader. The Reader takes
 * each absent key's default from the key table, checks each key's kind and, when asked, its range,
 * and keeps only the first fault it meets. FromCabinet reads with ranges on and hands that fault
 * out; CheckKinds reads the same keys with ranges off, so only kind faults count. Read walks the
 * keys in a fixed order, so the fault reported is the first in that order. The unit is read before
 * the offsets because an offset's limit is checked in points.
 */
#include "Stamper/Engine/StampOptions.h"

#include <QString>
#include <cmath>

namespace {

using namespace StampParams;

// At 72 points an inch, 2.54 cm gives 72 points and 10 mm about 28.35. kPoints and any unknown
// unit return the value unchanged.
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

std::string Number(double value)
{
    return QString::number(value, 'g', 17).toStdString();
}

// The words a kind fault uses for the kind found and the kind expected. Missing, and any value
// outside the enum, read as "nothing".
const char* KindName(host::CabinetValueKind kind)
{
    switch (kind) {
    case host::CabinetValueKind::Null:
        return "nothing";
    case host::CabinetValueKind::Integer:
        return "an integer";
    case host::CabinetValueKind::Boolean:
        return "a boolean";
    case host::CabinetValueKind::Double:
        return "a real number";
    case host::CabinetValueKind::Atom:
        return "an atom";
    case host::CabinetValueKind::String:
        return "a string";
    case host::CabinetValueKind::Text:
        return "a host text";
    case host::CabinetValueKind::Binary:
        return "binary data";
    case host::CabinetValueKind::Cabinet:
        return "a cabinet";
    case host::CabinetValueKind::Pointer:
        return "a pointer";
    case host::CabinetValueKind::Missing:
        break;
    }
    return "nothing";
}

// Reads the keys of one stamp, each with the default of the key table when
// absent, and keeps the first fault it meets: a key of another kind than
// the one it is read as (which would read as its default and draw nothing
// the user asked for), or, when ranges are checked, a value outside its
// range.
class Reader {
public:
    // Holds a reference, so the cabinet must outlive the Reader. With `ranges` false, Refuse
    // records nothing and only kind faults are kept.
    Reader(const host::ASCab& cab, bool ranges) : mCab(cab), mRanges(ranges) {}

    const std::string& Problem() const { return mProblem; }

    // The table's default is a double and is cast here. A key of another kind returns that default
    // and records the kind fault.
    int32_t Int(const char* key)
    {
        const int32_t absent = static_cast<int32_t>(AbsentDefault(key));
        return Kinds(key, {host::CabinetValueKind::Integer}) ? mCab.getInteger(key, absent) : absent;
    }

    // The check applies to whatever Int returned, the default included. The value is returned
    // unchanged; only the fault is noted, e.g. kRotationS at 400 gives "kRotationS is 400: the
    // rotation is -360 to 360 degrees".
    int32_t Int(const char* key, int64_t low, int64_t high, const char* what)
    {
        const int32_t value = Int(key);
        if (value < low || value > high)
            Refuse(key, std::to_string(value), what);
        return value;
    }

    // Real keys written by other tools as integers read the same.
    double Real(const char* key, double low, double high, const char* what)
    {
        // An integer key is read with getInteger and widened, e.g. an opacity of 50 stored as an
        // integer reads 50.0. NaN and infinities fail isfinite and are refused whatever the
        // bounds.
        double value = AbsentDefault(key);
        if (Kinds(key, {host::CabinetValueKind::Double, host::CabinetValueKind::Integer}))
            value = mCab.kindOf(key) == host::CabinetValueKind::Integer ? mCab.getInteger(key)
                                                                         : mCab.getDouble(key, value);
        if (!std::isfinite(value) || value < low || value > high)
            Refuse(key, Number(value), what);
        return value;
    }

    // An offset, in its unit, within the largest page either way.
    double Offset(const char* key, int32_t unit)
    {
        // The infinite bounds make Real refuse only non-finite values. The limit is then checked
        // in points: 250 inches is 18000 points and is refused, 500 mm is about 1417 points and
        // passes.
        const double value = Real(key, -HUGE_VAL, HUGE_VAL, "an offset is a finite number");
        if (std::isfinite(value) && std::fabs(ToPoints(value, unit)) > StampOptions::kMostPoints)
            Refuse(key, Number(value), "an offset is at most 14400 points (200 inches) either way");
        return value;
    }

    bool Bool(const char* key)
    {
        // A nonzero table default means true; an absent kOverlay reads false.
        const bool absent = AbsentDefault(key) != 0.0;
        return Kinds(key, {host::CabinetValueKind::Boolean}) ? mCab.getBoolean(key, absent) : absent;
    }

    // A string key or a host-text key, as UTF-8.
    std::string Utf8(const char* key)
    {
        // Any other kind reads empty. The message names String, the first kind listed, as the one
        // expected.
        return Kinds(key, {host::CabinetValueKind::String, host::CabinetValueKind::Text}) ? ReadUtf8(mCab, key)
                                                                                         : std::string();
    }

    std::string StampText()
    {
        // Only the String kind is accepted for the stamp text. ReadStampText decides between UTF-8
        // and the older 8-bit form.
        return Kinds(kText, {host::CabinetValueKind::String}) ? ReadStampText(mCab) : std::string();
    }

    std::string Binary(const char* key)
    {
        // Empty when the key is absent, of another kind, or holds no bytes. The bytes are copied
        // with their length, so zero bytes inside them are kept.
        size_t size = 0;
        if (!Kinds(key, {host::CabinetValueKind::Binary}))
            return {};
        const void* bytes = mCab.getBinary(key, &size);
        return bytes && size > 0 ? std::string(static_cast<const char*>(bytes), size) : std::string();
    }

    // Kind faults and range faults share mProblem, so whichever comes first in Read's order is the
    // one kept.
    void Refuse(const char* key, const std::string& value, const char* what)
    {
        if (mRanges && mProblem.empty())
            mProblem = std::string(key) + " is " + value + ": " + what;
    }

private:
    // A missing key returns false with no fault, so an absent key takes its default silently. A
    // key of another kind is reported once, against the first kind listed, e.g. "kOverlay holds an
    // integer, not a boolean".
    bool Kinds(const char* key, std::initializer_list<host::CabinetValueKind> kinds)
    {
        const host::CabinetValueKind kind = mCab.kindOf(key);
        if (kind == host::CabinetValueKind::Missing)
            return false;
        for (host::CabinetValueKind each : kinds)
            if (kind == each)
                return true;
        if (mProblem.empty())
            mProblem = std::string(key) + " holds " + KindName(kind) + ", not " + KindName(*kinds.begin());
        return false;
    }

    const host::ASCab& mCab;
    bool mRanges;
    std::string mProblem;
};

StampOptions Read(Reader& r)
{
    StampOptions o;
    o.kind = r.Int(kStampType);
    o.name = r.Utf8(kStampName);
    o.unit = r.Int(kUnit);
    o.horizontal = r.Offset(kHorizontal, o.unit);
    // The enum's first and last values bound the range: 0 to 2.
    o.horizontalFrom = r.Int(kHorizontalFrom, kFromLeft, kFromCentreH, "the horizontal reference is 0, 1 or 2");
    o.vertical = r.Offset(kVertical, o.unit);
    o.verticalFrom = r.Int(kVerticalFrom, kFromTop, kFromCentreV, "the vertical reference is 0, 1 or 2");
    o.rotation = r.Int(kRotation, -360, 360, "the rotation is -360 to 360 degrees");
    o.opacity = r.Real(kOpacity, 0, 100, "the opacity is 0 to 100 percent");
    o.overlay = r.Bool(kOverlay);
    o.pagesMode = r.Int(kPages);
    o.stampOn = r.Int(kStampOn);
    // stampOn is checked only in preset mode; the other modes ignore it, so any value passes
    // there.
    if (o.pagesMode == kPagesPreset && (o.stampOn < kAllPages || o.stampOn > kShownPage))
        r.Refuse(kStampOn, std::to_string(o.stampOn),
                 "the pages to stamp are 0 (all), 1 (even), 2 (odd), 3 (first), 4 (last) or 5 (the page shown)");
    o.pagesText = r.Utf8(kPagesText);
    o.fromPage = r.Int(kFromPage);
    o.everyPage = r.Int(kEveryPage);
    // The first page and the step matter only in every-nth mode, so only there must each be at
    // least 1.
    if (o.pagesMode == kPagesEvery) {
        if (o.fromPage < 1)
            r.Refuse(kFromPage, std::to_string(o.fromPage), "the first page is at least 1");
        if (o.everyPage < 1)
            r.Refuse(kEveryPage, std::to_string(o.everyPage), "the step is at least 1");
    }
    // -1 marks no colour; 0xFFFFFF is the largest packed colour.
    o.color = r.Int(kColor, kNoColor, 0xFFFFFF, "a colour is -1 (none) or 0 to 16777215 (0x00BBGGRR)");
    o.dashed = r.Int(kDashed, 0, 5, "the border style is 0 to 5");
    o.weight = r.Real(kWeight, 0, StampOptions::kMostPoints, "the border weight is 0 to 14400 points");
    o.actionDocument = r.Binary(kAction);

    const std::string text = r.StampText();
    // The length is checked on the text as read, before CR LF is joined. Over-long text is still
    // joined and returned; only the fault is recorded.
    if (text.size() > DynamicText::kMostTextBytes)
        r.Refuse(kText, std::to_string(text.size()) + " bytes long",
                 ("a stamp text holds at most " + std::to_string(DynamicText::kMostTextBytes) + " bytes").c_str());
    std::string joined;
    joined.reserve(text.size());
    // A CR is dropped only when an LF follows it, so "a\r\nb\rc" becomes "a\nb\rc" and a lone CR
    // stays.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        joined += text[i];
    }
    o.text = std::move(joined);
    o.lineSpacing = r.Int(kLineSpacing);
    o.wordWrap = r.Bool(kWordWrap);
    o.underline = r.Int(kUnderline, 0, 6, "the underline style is 0 to 6");
    o.colorFont = r.Int(kColorFont, kNoColor, 0xFFFFFF, "a colour is -1 (none) or 0 to 16777215 (0x00BBGGRR)");
    o.fillColor = r.Int(kFillColor, kNoColor, 0xFFFFFF, "a colour is -1 (none) or 0 to 16777215 (0x00BBGGRR)");
    o.fontType = r.Int(kFontType);
    o.styleStandard = r.Int(kStyleStandard);
    o.styleSystem = r.Utf8(kStyleSystem);
    o.size = r.Int(kSize, 1, StampOptions::kMostFontSize, "the font size is 1 to 1000 points");
    o.embed = r.Bool(kEmbed);
    o.outline = r.Bool(kOutline);

    o.sourceFile = r.Utf8(kSelectFile);
    o.scale = r.Int(kScale, 1, StampOptions::kMostScale, "the scale is 1 to 10000 percent");
    o.sourcePage = r.Int(kSourcePage);
    // Keys only a dialog reads: their kinds still matter to the dialog.
    r.Int(kDynamicText);
    r.Int(kActionFileSize);
    return o;
}

} // namespace

// The options are returned even when a fault was found. `problem` may be null, in which case the
// fault is dropped.
StampOptions StampOptions::FromCabinet(const host::ASCab& cab, std::string* problem)
{
    Reader reader(cab, true);
    StampOptions o = Read(reader);
    if (problem)
        *problem = reader.Problem();
    return o;
}

// With ranges off, only kind faults are recorded, and the options read are discarded.
std::string StampOptions::CheckKinds(const host::ASCab& cab)
{
    Reader reader(cab, false);
    Read(reader);
    return reader.Problem();
}

double StampOptions::HorizontalPoints() const
{
    return ToPoints(horizontal, unit);
}

double StampOptions::VerticalPoints() const
{
    return ToPoints(vertical, unit);
}

// Any value other than the two named ones, single included, gives 1.0.
double StampOptions::Spacing() const
{
    if (lineSpacing == kDouble)
        return 2.0;
    if (lineSpacing == kOneAndHalf)
        return 1.5;
    return 1.0;
}
