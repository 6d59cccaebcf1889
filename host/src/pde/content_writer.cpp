// Writing elements back as a content stream and its resources.
//
// Elements under a clip or a matrix are written inside q ... Q, one block
// for as many elements in a row as share both; the graphic and text state
// is written only where it differs from what was written last. Resource
// names of the dictionary read from are kept; other objects get names
// that are not in use.
#include <charconv>
#include <cmath>
#include <unordered_map>

#include <qpdf/QPDF.hh>

#include "cos/doc_state.h"
#include "pde/pde_model.h"

namespace host::pde {

namespace {

// A value within 1e-9 of an integer and below 1e15 is written without a decimal point, so
// 2.0000000001 becomes "2". Otherwise the shortest fixed form that reads back to the same double
// is used; 400 bytes hold the fixed form of any finite double, with "%.6f" as a fallback.
void putNumber(std::string& out, double value)
{
    if (std::fabs(value - std::round(value)) < 1e-9 && std::fabs(value) < 1e15) {
        char buffer[32];
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(std::llround(value)));
        out.append(buffer, end);
        return;
    }
    char buffer[400];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (error != std::errc())
        end = buffer + std::snprintf(buffer, sizeof buffer, "%.6f", value);
    out.append(buffer, end);
}

// A fixed value: at most five decimals mean something.
void putFixed(std::string& out, ASFixed value)
{
    // Trailing zeros, then a bare dot, are cut: 1.50000 gives "1.5" and 2.00000 gives "2".
    char buffer[32];
    int length = std::snprintf(buffer, sizeof buffer, "%.5f", fixedToDouble(value));
    while (length > 0 && buffer[length - 1] == '0')
        --length;
    if (length > 0 && buffer[length - 1] == '.')
        --length;
    // A tiny negative such as -0.000001 prints as "-0.00000", which cuts to "-0" and is written as
    // "0".
    if (length == 2 && buffer[0] == '-' && buffer[1] == '0')
        out += '0';
    else
        out.append(buffer, length);
}

// Bytes outside printable ASCII, '#' and every delimiter become #XX, so a space is written "#20",
// which readName turns back into a space.
void putName(std::string& out, std::string_view name)
{
    out += '/';
    static const char hex[] = "0123456789ABCDEF";
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x21 || byte > 0x7E || c == '#' || c == '/' || c == '(' || c == ')' || c == '<' || c == '>' ||
            c == '[' || c == ']' || c == '{' || c == '}' || c == '%') {
            out += '#';
            out += hex[byte >> 4];
            out += hex[byte & 15];
        } else {
            out += c;
        }
    }
}

// Parentheses are always escaped so the output never depends on their balance; a raw CR is written
// as \r because PDF readers take a bare end of line inside a literal string as a line feed.
void putString(std::string& out, std::string_view bytes)
{
    out += '(';
    for (char c : bytes) {
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        if (c == '\r') {
            out += "\\r";
            continue;
        }
        out += c;
    }
    out += ')';
}

// Each number is followed by a space so the caller can append the operator directly.
void putMatrix(std::string& out, const DoubleMatrix& m)
{
    for (double value : {m.a, m.b, m.c, m.d, m.h, m.v}) {
        putNumber(out, value);
        out += ' ';
    }
}

// The tolerance scales with the size of the first value once it is over 1: for x = 1000 a
// difference up to 0.001 counts as equal.
bool nearlyEqual(const DoubleMatrix& a, const DoubleMatrix& b)
{
    const auto close = [](double x, double y) { return std::fabs(x - y) <= 1e-6 * std::max(1.0, std::fabs(x)); };
    return close(a.a, b.a) && close(a.b, b.b) && close(a.c, b.c) && close(a.d, b.d) && close(a.h, b.h) && close(a.v, b.v);
}

// Exact comparison with a default-constructed matrix, without the tolerance of nearlyEqual.
bool isIdentity(const DoubleMatrix& m) { return m == DoubleMatrix{}; }

// A spec without a space counts as DeviceGray, so it compares equal to one that names DeviceGray.
PDEColorSpace spaceOf(const PDEColorSpec& spec) { return spec.space ? spec.space : deviceSpace("DeviceGray"); }

// Only the first `components` values (at most 8) are compared, so leftover values in unused slots
// never force a rewrite.
bool sameColor(const PDEColorSpec& a, const PDEColorSpec& b, int components)
{
    if (spaceOf(a) != spaceOf(b) || !(a.pattern == b.pattern))
        return false;
    for (int i = 0; i < components && i < 8; ++i)
        if (a.value.color[i] != b.value.color[i])
            return false;
    return true;
}

bool sameDash(const PDEDash& a, const PDEDash& b)
{
    if (a.phase != b.phase || a.count != b.count)
        return false;
    for (int i = 0; i < a.count && i < 11; ++i)
        if (a.dashes[i] != b.dashes[i])
            return false;
    return true;
}

// What the stream has set so far, inside the current q level.
struct Written {
    PDEGraphicState gstate;
    const FontData* font = nullptr;
    ASAtom fontName = NullAtom;
    double size = -1, charSpacing = 0, wordSpacing = 0, horizontalScale = 100, leading = 0, rise = 0;
    int renderMode = 0;
};

// The constructor copies each category dictionary of the base resources one level deep into a new
// dictionary, so names added here never change the dictionary read from. A base that is not a
// dictionary gives empty resources.
class Resources {
public:
    Resources(const CosObj& base, const CosDoc& doc) : m_doc(doc), m_qpdf(doc.qpdf())
    {
        m_dict = QPDFObjectHandle::newDictionary();
        QPDFObjectHandle original = base.handle();
        if (!original.isDictionary())
            return;
        for (auto [key, value] : original.ditems()) {
            if (value.isDictionary() && !value.isStream()) {
                QPDFObjectHandle group = QPDFObjectHandle::newDictionary();
                for (auto [name, item] : value.ditems())
                    group.replaceKey(name, sharedCopy(CosObj(item), doc).handle());
                m_dict.replaceKey(key, group);
            } else {
                m_dict.replaceKey(key, sharedCopy(CosObj(value), doc).handle());
            }
        }
    }

    // The name `object` has in `category`, added under a free name when it
    // has none.
    std::string nameFor(const char* category, const CosObj& source, ASAtom originalName, const char* prefix)
    {
        const CosObj object = sharedCopy(source, m_doc);
        QPDFObjectHandle group = m_dict.getKey(category);
        if (!group.isDictionary()) {
            group = QPDFObjectHandle::newDictionary();
            m_dict.replaceKey(category, group);
        }
        // An original name is reused only while it still maps to the same object in this category.
        if (originalName != NullAtom) {
            std::string name = atomToString(originalName);
            if (CosObj(group.getKey("/" + name)) == object)
                return name;
        }
        // For indirect objects a map from object and generation to name is filled lazily from the
        // category on first use; direct objects are found by comparing every entry.
        auto& known = m_names[category];
        if (object.handle().isIndirect()) {
            if (known.empty())
                for (const auto& [name, item] : group.ditems())
                    if (item.isIndirect())
                        known.emplace(item.getObjGen(), name.substr(1));
            auto it = known.find(object.handle().getObjGen());
            if (it != known.end())
                return it->second;
        } else {
            for (const auto& [name, item] : group.ditems())
                if (CosObj(item) == object)
                    return name.substr(1);
        }
        std::string name;
        int& counter = m_counters[category];
        // Each category has its own counter, and taken names are skipped: with /F1 present, the
        // first added font gets F2.
        do
            name = prefix + std::to_string(++counter);
        while (group.hasKey("/" + name));
        group.replaceKey("/" + name, object.handle());
        if (object.handle().isIndirect()) {
            // The map is filled from the group before the new name is recorded, so existing
            // entries can still be found later.
            if (known.empty())
                for (const auto& [key, item] : group.ditems())
                    if (item.isIndirect())
                        known.emplace(item.getObjGen(), key.substr(1));
            known[object.handle().getObjGen()] = name;
        }
        return name;
    }

    CosObj dictionary() const { return CosObj(m_dict); }

private:
    CosDoc m_doc;
    QPDF& m_qpdf;
    QPDFObjectHandle m_dict;
    // Per category: object and generation to resource name, for indirect objects only.
    std::unordered_map<std::string, detail::ObjGenMap<std::string>> m_names;
    // Per category: the last number used for a generated name.
    std::unordered_map<std::string, int> m_counters;
};

// m_written holds what the stream has set at the current level and m_outer the state saved when
// the open q block began; m_open, m_clip and m_ctm describe that block. finish must run before
// take so the last block is closed.
class Writer {
public:
    Writer(const ContentData& content, const CosDoc& doc) : m_resources(content.resources, doc) {}

    void write(const std::vector<Ref<ElementData>>& elements)
    {
        for (const auto& element : elements)
            writeElement(*element);
    }
    void finish() { closeBlock(); }
    std::string take() { return std::move(m_out); }
    CosObj resources() const { return m_resources.dictionary(); }

private:
    // Q restores the graphics state, so the written state goes back to what it was before the
    // matching q.
    void closeBlock()
    {
        if (!m_open)
            return;
        m_out += "Q\n";
        m_written = m_outer;
        m_open = false;
        m_clip = nullptr;
        m_ctm = DoubleMatrix{};
    }
    // Puts the element's clip and matrix in effect. An extended graphic
    // state is set inside a q level too, so that it ends with the elements
    // that use it.
    void enter(const ElementData& element, bool useMatrix)
    {
        // A clip with no elements counts as no clip.
        const ClipData* clip = element.clip && !element.clip->elements.empty() ? element.clip.get() : nullptr;
        const DoubleMatrix ctm = useMatrix ? element.ctm : DoubleMatrix{};
        // The open block is reused only for the same clip object, by pointer, and an exactly equal
        // matrix; an equal but separate clip opens a new block.
        if (m_open && clip == m_clip && m_ctm == ctm)
            return;
        closeBlock();
        // An element needing no clip, matrix or extended graphic state is written outside any q
        // level.
        if (!clip && isIdentity(ctm) && !usesExtGState(element))
            return;
        m_out += "q\n";
        m_outer = m_written;
        m_open = true;
        m_clip = clip;
        m_ctm = ctm;
        if (clip)
            for (const auto& item : clip->elements)
                writeClip(*item);
        if (!isIdentity(ctm)) {
            putMatrix(m_out, ctm);
            m_out += "cm\n";
        }
    }
    static bool usesExtGState(const ElementData& element)
    {
        if (!element.gstate.get().extGState.isNull())
            return true;
        if (element.type == pdetype::Text)
            for (const TextRun& run : static_cast<const TextData&>(element).runs)
                if (!run.gstate.get().extGState.isNull())
                    return true;
        return false;
    }
    // An extended graphic state cannot be taken back inside one q level.
    bool needsFreshLevel(const PDEGraphicState& state) const
    {
        return !m_written.gstate.extGState.isNull() && !(state.extGState == m_written.gstate.extGState);
    }

    // Path segments are written and then turned into the clip with W n, or W* n when clipRule is
    // 2.
    void writeClip(const ElementData& item)
    {
        if (item.type == pdetype::Path) {
            const auto& path = static_cast<const PathData&>(item);
            if (isIdentity(path.ctm))
                writeSegments(path);
            else {
                PathData moved;
                inContentSpace(path, moved);
                writeSegments(moved);
            }
            m_out += path.clipRule == 2 ? "W* n\n" : "W n\n";
            return;
        }
        if (item.type == pdetype::Text) {
            // Text clips keep their own matrix; it is taken back after.
            DoubleMatrix inverse;
            // A matrix that cannot be inverted is not written, so the text is then written without
            // it.
            const bool moved = !isIdentity(item.ctm) && doubleMatrixInvert(item.ctm, inverse);
            if (moved) {
                putMatrix(m_out, item.ctm);
                m_out += "cm\n";
            }
            writeText(static_cast<const TextData&>(item));
            if (moved) {
                putMatrix(m_out, inverse);
                m_out += "cm\n";
            }
        }
    }

    // A clip path with a matrix of its own, its points moved by it (a clip
    // cannot sit inside a q level of its own).
    static void inContentSpace(const PathData& path, PathData& moved)
    {
        // A rectangle is expanded to its four corners because under a rotation or skew it no
        // longer maps to a rectangle. For other segments all three point pairs are moved, whatever
        // the segment uses.
        for (Segment segment : path.segments) {
            if (segment.op == pdesegment::Rect) {
                const double x = segment.points[0], y = segment.points[1], w = segment.points[2], h = segment.points[3];
                const double corners[4][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
                for (int i = 0; i < 4; ++i) {
                    Segment line{i == 0 ? pdesegment::MoveTo : pdesegment::LineTo, {}};
                    doubleMatrixTransform(path.ctm, corners[i][0], corners[i][1], line.points[0], line.points[1]);
                    moved.segments.push_back(line);
                }
                moved.segments.push_back({pdesegment::ClosePath, {}});
                continue;
            }
            for (int i = 0; i < 3; ++i)
                doubleMatrixTransform(path.ctm, segment.points[2 * i], segment.points[2 * i + 1], segment.points[2 * i],
                                      segment.points[2 * i + 1]);
            moved.segments.push_back(segment);
        }
    }

    // Only fields that differ from m_written are written, and m_written is updated so the next
    // element is compared against what this one set.
    void writeGState(const PDEGraphicState& state)
    {
        PDEGraphicState& now = m_written.gstate;
        if (!state.extGState.isNull() && !(state.extGState == now.extGState)) {
            putName(m_out, m_resources.nameFor("/ExtGState", state.extGState, NullAtom, "GS"));
            m_out += " gs\n";
            now.extGState = state.extGState;
        }
        const auto put = [&](ASFixed wanted, ASFixed& current, const char* op) {
            if (wanted == current)
                return;
            putFixed(m_out, wanted);
            m_out += ' ';
            m_out += op;
            m_out += '\n';
            current = wanted;
        };
        put(state.lineWidth, now.lineWidth, "w");
        if (state.lineCap != now.lineCap) {
            m_out += std::to_string(state.lineCap) + " J\n";
            now.lineCap = state.lineCap;
        }
        if (state.lineJoin != now.lineJoin) {
            m_out += std::to_string(state.lineJoin) + " j\n";
            now.lineJoin = state.lineJoin;
        }
        // A miter limit of zero is never written.
        if (state.miterLimit != 0)
            put(state.miterLimit, now.miterLimit, "M");
        if (!sameDash(state.dash, now.dash)) {
            m_out += '[';
            for (int i = 0; i < state.dash.count && i < 11; ++i) {
                if (i)
                    m_out += ' ';
                putFixed(m_out, state.dash.dashes[i]);
            }
            m_out += "] ";
            putFixed(m_out, state.dash.phase);
            m_out += " d\n";
            now.dash = state.dash;
        }
        // A null rendering intent is never written.
        if (state.renderIntent != NullAtom && state.renderIntent != now.renderIntent) {
            putName(m_out, atomToString(state.renderIntent));
            m_out += " ri\n";
            now.renderIntent = state.renderIntent;
        }
        put(state.flatness, now.flatness, "i");
        writeColor(state.fillColorSpec, now.fillColorSpec, true);
        writeColor(state.strokeColorSpec, now.strokeColorSpec, false);
    }

    // Device spaces are set with g, rg or k and their values. Other spaces write cs or CS only
    // when the space changes, then the values with sc or scn.
    void writeColor(const PDEColorSpec& wanted, PDEColorSpec& now, bool fill)
    {
        const auto* space = static_cast<const ColorSpaceData*>(spaceOf(wanted));
        if (sameColor(wanted, now, space->components))
            return;
        const std::string family = atomToString(space->family);
        const auto putValues = [&](int count) {
            for (int i = 0; i < count && i < 8; ++i) {
                putFixed(m_out, wanted.value.color[i]);
                m_out += ' ';
            }
        };
        // Only the shared device space object counts as a device family; a device name with
        // another space object takes the cs path.
        const bool device = space == deviceSpace(family) && family != "Pattern";
        if (device) {
            putValues(space->components);
            m_out += family == "DeviceGray" ? (fill ? "g\n" : "G\n")
                     : family == "DeviceRGB" ? (fill ? "rg\n" : "RG\n")
                                             : (fill ? "k\n" : "K\n");
        } else {
            if (spaceOf(now) != space) {
                // The device Pattern space is written as the name /Pattern, not as a resource.
                if (family == "Pattern" && space == deviceSpace("Pattern"))
                    putName(m_out, "Pattern");
                else
                    putName(m_out, m_resources.nameFor("/ColorSpace", space->space, NullAtom, "CS"));
                m_out += fill ? " cs\n" : " CS\n";
            }
            if (family == "Pattern") {
                // For an uncolored pattern the base space's components come before the pattern
                // name.
                if (space->baseComponents > 0)
                    putValues(space->baseComponents);
                if (!wanted.pattern.isNull()) {
                    putName(m_out, m_resources.nameFor("/Pattern", wanted.pattern, NullAtom, "P"));
                    m_out += ' ';
                }
                m_out += fill ? "scn\n" : "SCN\n";
            } else {
                putValues(space->components);
                // These families take sc; others, such as ICCBased, Separation or DeviceN, take
                // scn.
                const bool plain = family == "Indexed" || family == "CalGray" || family == "CalRGB" || family == "Lab";
                m_out += plain ? (fill ? "sc\n" : "SC\n") : (fill ? "scn\n" : "SCN\n");
            }
        }
        PDEColorSpace held = now.space;
        now = wanted;
        // A spec that had no space keeps none, so later comparisons go through spaceOf alike for
        // both forms.
        now.space = space == deviceSpace("DeviceGray") && !wanted.space ? nullptr : const_cast<ColorSpaceData*>(space);
        (void)held; // the written state holds no references: it only compares
    }

    void writeSegments(const PathData& path)
    {
        for (const Segment& segment : path.segments) {
            const double* p = segment.points;
            int count = 0;
            const char* op = "";
            switch (segment.op) {
            case pdesegment::MoveTo: count = 2; op = "m"; break;
            case pdesegment::LineTo: count = 2; op = "l"; break;
            case pdesegment::CurveTo: count = 6; op = "c"; break;
            case pdesegment::CurveToV: count = 4; op = "v"; break;
            case pdesegment::CurveToY: count = 4; op = "y"; break;
            case pdesegment::Rect: count = 4; op = "re"; break;
            case pdesegment::ClosePath: op = "h"; break;
            // Any other segment kind is skipped without output.
            default: continue;
            }
            for (int i = 0; i < count; ++i) {
                putNumber(m_out, p[i]);
                m_out += ' ';
            }
            m_out += op;
            m_out += '\n';
        }
    }

    // expected tracks where the previous run left the text position: a run at Tm 1 0 0 1 100 700
    // with length 50 gives 1 0 0 1 150 700. A following run within tolerance of that needs no Tm.
    void writeText(const TextData& text)
    {
        m_out += "BT\n";
        DoubleMatrix expected; // where the next run starts unless told
        for (const TextRun& run : text.runs) {
            writeGState(run.gstate.get());
            writeTextState(run);
            if (!nearlyEqual(run.textMatrix, expected)) {
                putMatrix(m_out, run.textMatrix);
                m_out += "Tm\n";
            }
            writeShow(run);
            const double advance = run.length();
            expected = doubleMatrixConcat(run.textMatrix, DoubleMatrix{1, 0, 0, 1, advance, 0});
        }
        m_out += "ET\n";
    }

    // Tf is written when the font object or size changes, or, for a font not held by resources,
    // its name; such a font keeps the name it was set by.
    void writeTextState(const TextRun& run)
    {
        Written& now = m_written;
        // A font the resources did not have keeps the name it was set by.
        const bool changed = run.font.get() != now.font || run.size != now.size ||
                             (!run.font && run.fontName != now.fontName);
        if (changed && (run.font || run.fontName != NullAtom)) {
            putName(m_out, run.font ? m_resources.nameFor("/Font", run.font->dictionary, run.fontName, "F")
                                    : std::string(atomToString(run.fontName)));
            m_out += ' ';
            putNumber(m_out, run.size);
            m_out += " Tf\n";
            now.font = run.font.get();
            now.fontName = run.fontName;
            now.size = run.size;
        }
        // Values are compared exactly, so any change, however small, is written.
        const auto put = [&](double wanted, double& current, const char* op) {
            if (wanted == current)
                return;
            putNumber(m_out, wanted);
            m_out += ' ';
            m_out += op;
            m_out += '\n';
            current = wanted;
        };
        put(run.charSpacing, now.charSpacing, "Tc");
        put(run.wordSpacing, now.wordSpacing, "Tw");
        // A zero scale would make the text vanish: it reads as 100.
        put(run.horizontalScale == 0 ? 100 : run.horizontalScale, now.horizontalScale, "Tz");
        put(run.rise, now.rise, "Ts");
        if (run.renderMode != now.renderMode) {
            m_out += std::to_string(run.renderMode) + " Tr\n";
            now.renderMode = run.renderMode;
        }
    }

    // Without adjustments the run is one Tj. Otherwise the bytes split at each adjusted
    // character's offset, with the adjustment written before that character: "AB" with -120 on the
    // character at offset 1 gives [(A)-120(B)]TJ.
    void writeShow(const TextRun& run)
    {
        bool kerned = false;
        for (const TextChar& c : run.chars)
            kerned = kerned || c.adjust != 0;
        if (!kerned) {
            putString(m_out, run.bytes);
            m_out += "Tj\n";
            return;
        }
        m_out += '[';
        size_t from = 0;
        for (size_t i = 0; i < run.chars.size(); ++i) {
            if (run.chars[i].adjust == 0)
                continue;
            const size_t at = run.chars[i].offset;
            if (at > from)
                putString(m_out, std::string_view(run.bytes).substr(from, at - from));
            putNumber(m_out, run.chars[i].adjust);
            from = at;
        }
        putString(m_out, std::string_view(run.bytes).substr(from));
        m_out += "]TJ\n";
    }

    // Puts the element's clip, matrix and graphic state in effect.
    void begin(const ElementData& element)
    {
        // The block must close before enter decides whether to open a new one, so the new gs is
        // written at a fresh level.
        if (needsFreshLevel(element.gstate.get()))
            closeBlock();
        enter(element, true);
        writeGState(element.gstate.get());
    }

    void writeElement(const ElementData& element)
    {
        switch (element.type) {
        case pdetype::Path: {
            const auto& path = static_cast<const PathData&>(element);
            begin(element);
            writeSegments(path);
            // The clip operator comes right before the painting operator, as the content syntax
            // requires.
            if (path.clipRule != 0)
                m_out += path.clipRule == 2 ? "W* " : "W ";
            const uint32_t paint = path.paint;
            const bool stroke = paint & pdepaint::Stroke;
            const bool fill = paint & (pdepaint::Fill | pdepaint::EoFill);
            const bool even = paint & pdepaint::EoFill;
            // closeFirst picks the closing forms b, b* and s; a path with no paint ends with n.
            if (fill && stroke)
                m_out += path.closeFirst ? (even ? "b*\n" : "b\n") : (even ? "B*\n" : "B\n");
            else if (fill)
                m_out += even ? "f*\n" : "f\n";
            else if (stroke)
                m_out += path.closeFirst ? "s\n" : "S\n";
            else
                m_out += "n\n";
            return;
        }
        case pdetype::Text: {
            const auto& text = static_cast<const TextData&>(element);
            // One run needing a fresh level is enough to close the block for the whole text
            // object.
            for (const TextRun& run : text.runs)
                if (needsFreshLevel(run.gstate.get())) {
                    closeBlock();
                    break;
                }
            enter(element, true);
            writeText(text);
            return;
        }
        case pdetype::Image:
        case pdetype::Form: {
            const auto& xobject = static_cast<const XObjectData&>(element);
            begin(element);
            // An inline image is written back from its kept bytes, without a resource.
            if (xobject.xobject.isNull()) {
                m_out += xobject.inlineImage;
                m_out += '\n';
                return;
            }
            putName(m_out, m_resources.nameFor("/XObject", xobject.xobject, xobject.name,
                                               element.type == pdetype::Image ? "Im" : "Fm"));
            m_out += " Do\n";
            return;
        }
        case pdetype::Container: {
            const auto& container = static_cast<const ContainerData&>(element);
            // Blocks are closed before BMC/BDC and before EMC so no q ... Q pair straddles the
            // marked content. properties are written as kept bytes.
            closeBlock();
            putName(m_out, atomToString(container.tag));
            if (container.properties.empty()) {
                m_out += " BMC\n";
            } else {
                m_out += ' ';
                m_out += container.properties;
                m_out += " BDC\n";
            }
            write(container.content->elements);
            closeBlock();
            m_out += "EMC\n";
            return;
        }
        // Place bytes are written as they are, without entering a clip, matrix or graphic state.
        case pdetype::Place:
            m_out += static_cast<const RawData&>(element).bytes;
            m_out += '\n';
            return;
        case pdetype::Shading: {
            const auto& raw = static_cast<const RawData&>(element);
            begin(element);
            if (raw.shading.isNull()) {
                m_out += raw.bytes;
                m_out += '\n';
            } else {
                putName(m_out, m_resources.nameFor("/Shading", raw.shading, raw.name, "Sh"));
                m_out += " sh\n";
            }
            return;
        }
        // Other elements are written from their raw bytes under their clip, matrix and graphic
        // state.
        default: {
            const auto& raw = static_cast<const RawData&>(element);
            begin(element);
            m_out += raw.bytes;
            m_out += '\n';
            return;
        }
        }
    }

    Resources m_resources;
    std::string m_out;
    Written m_written, m_outer;
    bool m_open = false;
    const ClipData* m_clip = nullptr;
    DoubleMatrix m_ctm;
};

} // namespace

// Runs the writer over the top-level elements, closes the last block and returns the stream bytes
// with the resource dictionary they name.
WrittenContent writeContent(const ContentData& content, const CosDoc& doc)
{
    Writer writer(content, doc);
    writer.write(content.elements);
    writer.finish();
    return {writer.take(), writer.resources()};
}

} // namespace host::pde
