// Font elements and text elements: runs, characters and their boxes.
#include <algorithm>
#include <cmath>

#include <qpdf/QPDF.hh>

#include "cos/cos_helpers.h"
#include "cos/doc_state.h"
#include "pde/pde_model.h"

namespace host {

using namespace pde;

namespace {

int arrayLength(const CosObj& value) { return cosType(value) == CosType::Array ? cosArrayLength(value) : 0; }

// Ascent and descent are fractions of the font size, and values outside these ranges, including a
// zero left by a font without metrics, fall back to 0.95 and -0.35, the same defaults runQuad uses
// for a run with no font; an Ascent of 3200 read as 3.2 becomes 0.95.
double sensibleAscent(double ascent) { return (ascent > 0.05 && ascent <= 2.0) ? ascent : 0.95; }
double sensibleDescent(double descent) { return (descent <= 0 && descent >= -1.5) ? descent : -0.35; }

// Only integer and real objects count as numbers: a missing entry, a name or any other type yields
// the fallback, so lookups can be chained without type checks.
double numberOr(const CosObj& value, double fallback)
{
    const CosType type = cosType(value);
    return (type == CosType::Integer || type == CosType::Fixed) ? cosRealValue(value) : fallback;
}

// The byte lengths of a CMap's code space ranges, by first byte.
void readCodeSpace(const CosObj& cmap, std::array<uint8_t, 256>& lengths)
{
    // Every first byte defaults to a two-byte code and only ranges found in the stream change
    // that, so a non-stream Encoding or a stream that fails to decode leaves all 256 entries at 2.
    lengths.fill(2);
    if (cosType(cmap) != CosType::Stream)
        return;
    std::string text;
    try {
        text = cosStreamData(cmap, CosStreamMode::Decoded);
    } catch (const HostError&) {
        return;
    }
    size_t at = 0;
    // Each block is read from its begin marker up to its end marker; a block with no end marker
    // stops the whole scan.
    while ((at = text.find("begincodespacerange", at)) != std::string::npos) {
        const size_t end = text.find("endcodespacerange", at);
        if (end == std::string::npos)
            break;
        size_t pos = at;
        // Pairs of hex strings: <lo> <hi>.
        while (true) {
            const size_t lo = text.find('<', pos);
            if (lo == std::string::npos || lo > end)
                break;
            const size_t loEnd = text.find('>', lo);
            const size_t hi = text.find('<', loEnd);
            const size_t hiEnd = hi == std::string::npos ? hi : text.find('>', hi);
            if (loEnd == std::string::npos || hiEnd == std::string::npos || hiEnd > end)
                break;
            const std::string low = text.substr(lo + 1, loEnd - lo - 1);
            const std::string high = text.substr(hi + 1, hiEnd - hi - 1);
            // The code length is the low string's hex digit count over two, and only the first
            // byte of each bound is used, marking every first byte between them: <00> <80> sets
            // lengths[0] through lengths[128] to 1.
            const int bytes = static_cast<int>(low.size() / 2);
            if (bytes >= 1 && bytes <= 4 && low.size() >= 2 && high.size() >= 2) {
                const int first = std::stoi(low.substr(0, 2), nullptr, 16);
                const int last = std::stoi(high.substr(0, 2), nullptr, 16);
                for (int b = first; b <= last && b < 256; ++b)
                    lengths[b] = static_cast<uint8_t>(bytes);
            }
            pos = hiEnd + 1;
        }
        // The next block is searched for from this block's end marker.
        at = end;
    }
}

// Builds one font's metrics: widths indexed by a single byte for simple and Type3 fonts, widths
// keyed by CID with a default for Type0, the bytes-per-code table, and ascent and descent as
// fractions of the size.
Ref<FontData> readFont(const CosObj& dictionary)
{
    auto data = Ref<FontData>::adopt(new FontData);
    data->dictionary = dictionary;
    // One byte per code unless the font is Type0, the only branch that reads a code space.
    data->codeLengths.fill(1);
    const CosObj subtype = cosDictGet(dictionary, "Subtype");
    const std::string kind = cosType(subtype) == CosType::Name ? atomToString(cosNameValue(subtype)) : "";
    CosObj descriptor = cosDictGet(dictionary, "FontDescriptor");
    // A composite font's widths and descriptor come from its first descendant, whose descriptor
    // replaces the top-level one.
    if (kind == "Type0") {
        data->composite = true;
        const CosObj descendant = cosArrayGet(cosDictGet(dictionary, "DescendantFonts"), 0);
        descriptor = cosDictGet(descendant, "FontDescriptor");
        data->defaultWidth = numberOr(cosDictGet(descendant, "DW"), 1000);
        const CosObj widths = cosDictGet(descendant, "W");
        const int count = arrayLength(widths);
        // W holds two forms: `first [w1 w2 ...]` for consecutive CIDs and `first last w` for a
        // range; [10 [500 600] 20 25 700] gives CID 10 width 500, CID 11 width 600 and CIDs 20 to
        // 25 width 700.
        for (int i = 0; i + 1 < count;) {
            const uint32_t first = static_cast<uint32_t>(numberOr(cosArrayGet(widths, i), 0));
            const CosObj next = cosArrayGet(widths, i + 1);
            if (cosType(next) == CosType::Array) {
                for (int k = 0; k < arrayLength(next); ++k)
                    data->cidWidths[first + k] = numberOr(cosArrayGet(next, k), data->defaultWidth);
                i += 2;
            } else {
                if (i + 2 >= count)
                    break;
                const uint32_t last = static_cast<uint32_t>(numberOr(next, 0));
                const double width = numberOr(cosArrayGet(widths, i + 2), data->defaultWidth);
                // The second condition caps one range at 65536 CIDs, so a huge `last` cannot fill
                // the map without bound.
                for (uint32_t cid = first; cid <= last && cid - first < 65536; ++cid)
                    data->cidWidths[cid] = width;
                i += 3;
            }
        }
        readCodeSpace(cosDictGet(dictionary, "Encoding"), data->codeLengths);
    } else if (kind == "Type3") {
        // FontMatrix's first element scales glyph units to text space, and times 1000 puts widths
        // in the thousandths other fonts use: a matrix of 0.01 and a width of 50 give 500; with no
        // matrix the scale is 1.
        const CosObj matrix = cosDictGet(dictionary, "FontMatrix");
        const double scale = numberOr(cosArrayGet(matrix, 0), 0.001) * 1000;
        const int first = static_cast<int>(numberOr(cosDictGet(dictionary, "FirstChar"), 0));
        const CosObj widths = cosDictGet(dictionary, "Widths");
        // Widths index from FirstChar; codes below 0 or past 255 are skipped.
        for (int i = 0; i < arrayLength(widths) && first + i < 256; ++i)
            if (first + i >= 0)
                data->widths[first + i] = numberOr(cosArrayGet(widths, i), 0) * scale;
    } else {
        // The metrics fontMetricsOf returns are in thousandths; if it raises, only the Widths
        // array is read, as is.
        try {
            const FontMetrics metrics = fontMetricsOf(dictionary);
            data->widths = metrics.widths;
            data->ascent = metrics.ascent / 1000;
            data->descent = metrics.descent / 1000;
        } catch (const HostError&) {
            const int first = static_cast<int>(numberOr(cosDictGet(dictionary, "FirstChar"), 0));
            const CosObj widths = cosDictGet(dictionary, "Widths");
            for (int i = 0; i < arrayLength(widths) && first + i < 256; ++i)
                if (first + i >= 0)
                    data->widths[first + i] = numberOr(cosArrayGet(widths, i), 0);
        }
    }
    if (!descriptor.isNull()) {
        // A descriptor's values override those read above; the fallback passes the current value
        // through unchanged by multiplying and dividing by 1000.
        data->ascent = numberOr(cosDictGet(descriptor, "Ascent"), data->ascent * 1000) / 1000;
        data->descent = numberOr(cosDictGet(descriptor, "Descent"), data->descent * 1000) / 1000;
    }
    data->ascent = sensibleAscent(data->ascent);
    data->descent = sensibleDescent(data->descent);
    return data;
}

} // namespace

namespace detail {
// Font metrics per document, keyed by object and generation number, so each indirect font
// dictionary is read once.
struct PdeFontCache {
    ObjGenMap<Ref<FontData>> fonts;
};
} // namespace detail

namespace pde {

// The length of the code that starts at bytes[0], from its first byte, cut to the bytes left: a
// two-byte first byte with one byte remaining gives 1, and empty input gives 0.
int FontData::codeLength(std::string_view bytes) const
{
    if (bytes.empty())
        return 0;
    return std::min<int>(codeLengths[static_cast<uint8_t>(bytes[0])], static_cast<int>(bytes.size()));
}

double FontData::width(std::string_view code) const
{
    if (!composite)
        return code.empty() ? 0 : widths[static_cast<uint8_t>(code[0])];
    // The code's bytes, read big-endian, are the CID: "\x01\x02" is 258; a CID not in the W table
    // gets the default width.
    uint32_t cid = 0;
    for (char byte : code)
        cid = (cid << 8) | static_cast<uint8_t>(byte);
    auto it = cidWidths.find(cid);
    return it == cidWidths.end() ? defaultWidth : it->second;
}

// Direct dictionaries and those with no document are read fresh on every call; an indirect one is
// read once and its FontData is shared by all later calls on the same document.
Ref<FontData> fontOf(const CosObj& dictionary)
{
    if (!cosIsIndirect(dictionary))
        return readFont(dictionary);
    const CosDoc doc = cosDocOf(dictionary);
    if (doc.isNull())
        return readFont(dictionary);
    auto& fonts = detail::filledSlot(doc.state()->pdeFonts).fonts;
    const QPDFObjGen key = dictionary.handle().getObjGen();
    auto it = fonts.find(key);
    if (it != fonts.end())
        return it->second;
    Ref<FontData> data = readFont(dictionary);
    fonts.emplace(key, data);
    return data;
}

// Fills `positions` on first use with two x offsets per character along the baseline, before the
// text matrix: where the glyph starts after its kerning and where the next would start. At size
// 10, scale 100 and width 500 the first character gives 0 and 5; a next one with adjust 200 starts
// at 5 - 2 = 3. Anything that edits chars or spacing must clear the cache, as pdeTextSplitRunAt
// does.
const std::vector<double>& TextRun::advances() const
{
    if (!positions.empty())
        return positions;
    positions.reserve(2 * chars.size());
    const double scale = horizontalScale / 100;
    double x = 0;
    for (const TextChar& c : chars) {
        x -= c.adjust / 1000 * size * scale;
        positions.push_back(x);
        const std::string_view code(bytes.data() + c.offset, c.length);
        double advance = (font ? font->width(code) : 0) / 1000 * size + charSpacing;
        // Word spacing applies only to the one-byte code 32, never to a multi-byte code.
        if (c.length == 1 && code[0] == ' ')
            advance += wordSpacing;
        x += advance * scale;
        positions.push_back(x);
    }
    return positions;
}

// Prefix sums, built once: entry i is the overall index of run i's first character and the last
// entry is the total, so runs of 3, 0 and 2 characters give [0, 3, 3, 5].
const std::vector<int>& TextData::charStarts() const
{
    if (firstChars.empty()) {
        firstChars.reserve(runs.size() + 1);
        int total = 0;
        for (const TextRun& run : runs) {
            firstChars.push_back(total);
            total += static_cast<int>(run.chars.size());
        }
        firstChars.push_back(total);
    }
    return firstChars;
}

// Maps an overall character index to its run and its index in that run, raising BadParameter
// outside zero to the total.
std::pair<int, int> TextData::locate(int index) const
{
    const auto& starts = charStarts();
    if (index < 0 || index >= starts.back())
        raise(errors::BadParameter, "no character " + std::to_string(index));
    // upper_bound passes every equal start, so with [0, 3, 3, 5] index 3 lands on run 2, past the
    // empty run 1.
    const auto it = std::upper_bound(starts.begin(), starts.end(), index) - 1;
    int run = static_cast<int>(it - starts.begin());
    // Skip empty runs that share the start.
    while (runs[run].chars.empty())
        ++run;
    return {run, index - starts[run]};
}

// Each copied run carries its cached positions; the character-start cache is rebuilt on the copy
// when first asked.
Ref<ElementData> TextData::copy() const
{
    auto* copy = new TextData;
    copy->runs = runs;
    return withStateOf(copy);
}

} // namespace pde

namespace {

// The corners of the box from `start` to `end` along the run's baseline,
// in the content's space.
Quad runQuad(const TextData& text, const TextRun& run, double start, double end)
{
    const double ascent = run.font ? run.font->ascent : 0.95;
    const double descent = run.font ? run.font->descent : -0.35;
    const DoubleMatrix m = doubleMatrixConcat(text.ctm, run.textMatrix);
    // The box reaches from descent to ascent times the size, lifted by the rise: a 10-point run
    // with ascent 0.95 and rise 2 tops out at 11.5.
    const double low = descent * run.size + run.rise, high = ascent * run.size + run.rise;
    const auto corner = [&](double x, double y) {
        double px, py;
        doubleMatrixTransform(m, x, y, px, py);
        return ASFixedPoint{fixedFromDouble(px), fixedFromDouble(py)};
    };
    // Corner order: start then end along the top, then along the bottom.
    return {corner(start, high), corner(end, high), corner(start, low), corner(end, low)};
}

const TextRun& runAt(const TextData& text, int index)
{
    if (index < 0 || index >= static_cast<int>(text.runs.size()))
        raise(errors::BadParameter, "no run " + std::to_string(index));
    return text.runs[index];
}

} // namespace

// The union of every non-empty run's box; when there is none, the default-made rectangle is
// returned.
ASFixedRect pde::TextData::bbox() const
{
    ASFixedRect box;
    bool any = false;
    for (const TextRun& run : runs) {
        if (run.chars.empty())
            continue;
        const ASFixedRect runBox = quadBoundingBox(runQuad(*this, run, run.start(0), run.length()));
        if (!any) {
            box = runBox;
            any = true;
            continue;
        }
        box.left = std::min(box.left, runBox.left);
        box.right = std::max(box.right, runBox.right);
        box.bottom = std::min(box.bottom, runBox.bottom);
        box.top = std::max(box.top, runBox.top);
    }
    return box;
}

// Goes through the per-document cache, so two calls on one indirect dictionary share their
// metrics.
PDEFontElement pdeFontCreateFromCosObj(const CosObj& fontDictionary)
{
    if (cosType(fontDictionary) != CosType::Dictionary)
        raise(errors::BadParameter, "a font is a dictionary");
    return fontOf(fontDictionary).release();
}

// Read fresh, bypassing the cache, and tied to the font object it came from.
PDEFontElement pdeFontCreate(const PDEFont& made)
{
    if (made.isNull())
        raise(errors::BadParameter, "no font");
    Ref<FontData> data = readFont(made.cosObj());
    data->made = made;
    return data.release();
}

CosObj pdeFontCosObj(PDEFontElement object) { return font(object)->dictionary; }

int pdeFontCodeLength(PDEFontElement object, std::string_view bytes) { return font(object)->codeLength(bytes); }

PDEText pdeTextCreate() { return new TextData; }

// Makes one run cut into characters by the font's code lengths and inserts it before `index`, or
// appends it when `index` is negative or past the end; without a text state the run keeps its
// default spacing, size and scale.
void pdeTextAdd(PDEText object, int index, std::string_view bytes, PDEFontElement fontObject, const PDEGraphicState* state,
                const PDETextState* textState, const ASFixedMatrix& textMatrix)
{
    TextData* data = text(object);
    TextRun run;
    run.font = Ref<FontData>::share(font(fontObject));
    if (state)
        run.gstate = GState(*state);
    if (textState) {
        run.charSpacing = fixedToDouble(textState->charSpacing);
        run.wordSpacing = fixedToDouble(textState->wordSpacing);
        // A zero scale or size becomes 100 or 1, so a zeroed text state still gives boxes with
        // area.
        run.horizontalScale = textState->horizontalScale == 0 ? 100 : fixedToDouble(textState->horizontalScale);
        run.leading = fixedToDouble(textState->leading);
        run.rise = fixedToDouble(textState->textRise);
        run.size = textState->fontSize == 0 ? 1 : fixedToDouble(textState->fontSize);
        run.renderMode = textState->renderMode;
    }
    run.textMatrix = toDouble(textMatrix);
    run.bytes = std::string(bytes);
    for (size_t at = 0; at < run.bytes.size();) {
        // At least one byte per step so the loop always advances; with all lengths 2, three bytes
        // give characters at offsets 0 (two bytes) and 2 (one byte, cut short).
        const int length = std::max(1, run.font->codeLength(std::string_view(run.bytes).substr(at)));
        run.chars.push_back({static_cast<uint32_t>(at), static_cast<uint8_t>(length), 0});
        at += length;
    }
    const auto at = (index < 0 || index >= static_cast<int>(data->runs.size())) ? data->runs.end() : data->runs.begin() + index;
    data->runs.insert(at, std::move(run));
    data->changed();
}

// Any kind other than Run counts characters.
int pdeTextGetNumItems(PDEText object, uint32_t kind)
{
    const TextData* data = text(object);
    if (kind == pdetextkind::Run)
        return static_cast<int>(data->runs.size());
    return data->charStarts().back();
}

Quad pdeTextGetQuad(PDEText object, uint32_t kind, int index)
{
    const TextData* data = text(object);
    if (kind == pdetextkind::Run) {
        const TextRun& run = runAt(*data, index);
        // An empty run gives an empty quad; a character's quad spans its own start and end
        // positions.
        return run.chars.empty() ? Quad{} : runQuad(*data, run, run.start(0), run.length());
    }
    const auto [runIndex, charIndex] = data->locate(index);
    const TextRun& run = data->runs[runIndex];
    return runQuad(*data, run, run.start(charIndex), run.end(charIndex));
}

ASFixedRect pdeTextGetBBox(PDEText object, uint32_t kind, int index) { return quadBoundingBox(pdeTextGetQuad(object, kind, index)); }

bool pdeTextIsAtRect(PDEText object, uint32_t kind, int index, const ASFixedRect& rect)
{
    const ASFixedRect box = pdeTextGetBBox(object, kind, index);
    const ASFixedRect r = fixedRectNormalize(rect);
    // Edges that only touch count as overlap, and a rectangle given with swapped corners is
    // normalised first.
    return box.left <= r.right && box.right >= r.left && box.bottom <= r.top && box.top >= r.bottom;
}

int pdeTextRunOfChar(PDEText object, int charIndex) { return text(object)->locate(charIndex).first; }

std::string pdeTextGetCharBytes(PDEText object, int charIndex)
{
    const TextData* data = text(object);
    const auto [runIndex, charInRun] = data->locate(charIndex);
    const TextRun& run = data->runs[runIndex];
    const TextChar& c = run.chars[charInRun];
    return run.bytes.substr(c.offset, c.length);
}

std::string pdeTextGetRunBytes(PDEText object, int runIndex) { return runAt(*text(object), runIndex).bytes; }

PDEFontElement pdeTextRunGetFont(PDEText object, int runIndex) { return runAt(*text(object), runIndex).font.get(); }

// The values stored at add time come back, so a zero size or scale given then returns as 1 or 100.
PDETextState pdeTextRunGetTextState(PDEText object, int runIndex)
{
    const TextRun& run = runAt(*text(object), runIndex);
    PDETextState state;
    state.charSpacing = fixedFromDouble(run.charSpacing);
    state.wordSpacing = fixedFromDouble(run.wordSpacing);
    state.horizontalScale = fixedFromDouble(run.horizontalScale);
    state.leading = fixedFromDouble(run.leading);
    state.textRise = fixedFromDouble(run.rise);
    state.fontSize = fixedFromDouble(run.size);
    state.renderMode = run.renderMode;
    return state;
}

ASFixedMatrix pdeTextRunGetTextMatrix(PDEText object, int runIndex) { return toFixed(runAt(*text(object), runIndex).textMatrix); }

PDEGraphicState pdeTextRunGetGState(PDEText object, int runIndex) { return runAt(*text(object), runIndex).gstate.get(); }

void pdeTextRunSetGState(PDEText object, int runIndex, const PDEGraphicState& state)
{
    TextData* data = text(object);
    // Called only for its bounds check, which raises before the write.
    runAt(*data, runIndex);
    data->runs[runIndex].gstate = GState(state);
}

// Splitting at a run's first character changes nothing. The tail copies the run, keeps the
// characters from the cut on with offsets rebased, so offsets [0, 2, 3] cut at 2 become [0, 1],
// and has its first adjust zeroed so the kerning already in `shift` is not applied twice. Both
// runs drop their cached positions.
void pdeTextSplitRunAt(PDEText object, int charIndex)
{
    TextData* data = text(object);
    const auto [runIndex, charInRun] = data->locate(charIndex);
    if (charInRun == 0)
        return;
    TextRun& run = data->runs[runIndex];
    const double shift = run.start(charInRun);
    TextRun tail = run;
    // The tail starts where the character stands, its kerning taken in.
    tail.textMatrix = doubleMatrixConcat(run.textMatrix, DoubleMatrix{1, 0, 0, 1, shift, 0});
    const uint32_t cut = run.chars[charInRun].offset;
    tail.bytes = run.bytes.substr(cut);
    tail.chars.assign(run.chars.begin() + charInRun, run.chars.end());
    for (TextChar& c : tail.chars)
        c.offset -= cut;
    tail.chars.front().adjust = 0;
    tail.positions.clear();
    run.bytes.resize(cut);
    run.chars.resize(charInRun);
    run.positions.clear();
    data->runs.insert(data->runs.begin() + runIndex + 1, std::move(tail));
    data->changed();
}

} // namespace host
