// Reading a content stream into elements.
#include <map>

#include "pde/content_tokens.h"
#include "pde/pde_model.h"

namespace host::pde {

namespace {

// The text state. Being part of State, it is saved and restored by q and Q. horizontalScale is a
// percentage.
struct TextParams {
    Ref<FontData> font;
    ASAtom fontName = NullAtom;
    double size = 1, charSpacing = 0, wordSpacing = 0, horizontalScale = 100, leading = 0, rise = 0;
    int renderMode = 0;
};

// One entry per q level. q copies it whole, so the clip and text parameters come back on Q.
struct State {
    DoubleMatrix ctm;
    GState gstate;
    Ref<ClipData> clip;
    TextParams text;
};

ASFixed fixedOf(double value) { return fixedFromDouble(value); }

// Reads tokens, gathers operands until an operator comes, then lets dispatch act on them. Elements
// go into the innermost open marked-content container. When the stream cannot be followed, what is
// left of it is kept as raw bytes, so no content is lost.
class Parser {
public:
    Parser(std::string_view data, const CosObj& resources, ContentData& root)
        : m_tokens(data), m_resources(resources.handle()), m_root(root)
    {
        // The base state and the root target are never removed: Q and EMC refuse to pop the last
        // entry, so state() and m_targets.back() always have an entry.
        m_targets.push_back(&root);
        m_states.emplace_back();
        m_operands.reserve(16);
    }

    void run();

private:
    State& state() { return m_states.back(); }
    void append(Ref<ElementData> element)
    {
        // Each element takes the matrix and clip of the state it was drawn in. Text runs carry
        // their own gstate (see show), so text elements get none.
        element->ctm = state().ctm;
        element->clip = state().clip;
        if (element->type != pdetype::Text)
            element->gstate = state().gstate;
        m_targets.back()->elements.push_back(std::move(element));
    }
    // Keeps the rest of the stream from `from` unchanged.
    void keepRest(size_t from)
    {
        // Any open text element is placed first, so that it comes before the raw bytes, in stream
        // order.
        finishText();
        auto raw = Ref<RawData>::adopt(new RawData(pdetype::Unparsed));
        raw->bytes = std::string(m_tokens.data().substr(from));
        append(Ref<ElementData>::adopt(raw.release()));
    }
    void keepRaw(int32_t type, size_t from, size_t to)
    {
        auto raw = Ref<RawData>::adopt(new RawData(type));
        // The bytes [from, to) of the stream: the operands and the operator.
        raw->bytes = std::string(m_tokens.data().substr(from, to - from));
        append(Ref<ElementData>::adopt(raw.release()));
    }

    QPDFObjectHandle resource(const char* category, const std::string& name)
    {
        // A missing resource dictionary or category gives a null handle, which later tests
        // (isDictionary, isStream) turn down. The name gets its leading slash added here.
        if (!m_resources.isDictionary())
            return QPDFObjectHandle::newNull();
        QPDFObjectHandle group = m_resources.getKey(category);
        if (!group.isDictionary())
            return QPDFObjectHandle::newNull();
        return group.getKey("/" + name);
    }

    double number(size_t index) const
    {
        // A missing or non-number operand reads as 0, so "w" alone sets the line width to 0.
        return index < m_operands.size() && m_operands[index].kind == Operand::Kind::Number ? m_operands[index].number : 0;
    }
    DoubleMatrix matrixOperands() const { return {number(0), number(1), number(2), number(3), number(4), number(5)}; }

    bool dispatch(std::string_view op, size_t opStart, size_t opEnd);
    void paint(uint32_t paintOp, bool closeFirst);
    void beginText();
    // A text element that goes on with the text object's matrices (after
    // marked content or an unknown operator inside BT ... ET).
    void startTextElement();
    void finishText();
    void show(const Operand& string, const Operand* array);
    void nextLine(double tx, double ty)
    {
        m_lineMatrix = doubleMatrixConcat(m_lineMatrix, DoubleMatrix{1, 0, 0, 1, tx, ty});
        m_textMatrix = m_lineMatrix;
    }
    PDEColorSpace spaceNamed(const std::string& name);
    void setSpace(bool fill, PDEColorSpace space);
    void setColor(bool fill, PDEColorSpace deviceSpaceOrNull);
    void doXObject(const std::string& name, size_t opStart, size_t opEnd);
    bool inlineImage(size_t opStart);

    ContentTokenizer m_tokens;
    QPDFObjectHandle m_resources;
    ContentData& m_root;
    // The stack of content lists being filled: the root, then one entry per open BMC or BDC.
    std::vector<ContentData*> m_targets;
    std::vector<State> m_states;
    // Reused across operators and never shrunk; only the first m_used entries belong to the coming
    // operator.
    std::vector<Operand> m_operands;
    size_t m_used = 0; // operands read for the coming operator
    // The path being built, consumed by the next painting operator.
    std::vector<Segment> m_segments;
    // 0 when no clip is pending, 1 after W, 2 after W*; it is used as the clip path's rule.
    int m_pendingClip = 0;
    // The open text element, null outside a text object and after it is finished.
    Ref<TextData> m_text;
    // Runs shown in a clipping render mode (4 to 7), turned into a clip when the text element
    // ends.
    std::vector<TextRun> m_clipRuns;
    DoubleMatrix m_textMatrix, m_lineMatrix;
    // Colour spaces made from resources, by name, so that repeated cs or CS of one name share one
    // object.
    std::map<std::string, Ref<ColorSpaceData>> m_spaces;
};

void Parser::run()
{
    // The byte offset of the first operand of the coming operator, so that raw keeping includes
    // its operands.
    size_t opStart = std::string_view::npos;
    while (true) {
        // A slot is added only when all existing ones are in use, so slots are reused.
        if (m_used == m_operands.size())
            m_operands.emplace_back();
        std::string_view op;
        const auto result = m_tokens.next(m_operands[m_used], op);
        if (result == ContentTokenizer::Result::End)
            break;
        if (result == ContentTokenizer::Result::Error) {
            // On a token error the rest is kept from the first pending operand, or from where the
            // tokenizer stands when none is pending.
            keepRest(opStart == std::string_view::npos ? m_tokens.position() : opStart);
            return;
        }
        if (result == ContentTokenizer::Result::Operand) {
            if (m_used == 0)
                opStart = m_operands[0].begin;
            ++m_used;
            continue;
        }
        // The tokenizer stands just past the operator, so its start is its length back.
        const size_t opBegin = m_tokens.position() - op.size();
        const size_t start = m_used == 0 ? opBegin : opStart;
        // The operands of this operator are [0, m_used).
        const bool ok = dispatch(op, start, m_tokens.position());
        m_used = 0;
        opStart = std::string_view::npos;
        // Only an unbalanced Q or an inline image that cannot be read gets here; the rest is kept
        // raw from this operator's first operand.
        if (!ok) {
            keepRest(start);
            return;
        }
    }
    // A text object left open without ET is still placed.
    finishText();
}

// Single-character operators are handled in the switch, longer ones by comparison. Returns false
// only for a Q with nothing to restore or a failed inline image.
bool Parser::dispatch(std::string_view op, size_t opStart, size_t opEnd)
{
    const size_t n = m_used;
    State& s = state();
    PDEGraphicState& gs = s.gstate.values();
    // Every operator longer than one character falls to the default case.
    switch (op.size() == 1 ? op[0] : 0) {
    case 'q':
        m_states.push_back(s);
        return true;
    case 'Q':
        // Q with only the base state left cannot be followed.
        if (m_states.size() <= 1)
            return false;
        m_states.pop_back();
        return true;
    case 'w':
        gs.lineWidth = fixedOf(number(0));
        return true;
    case 'J':
        gs.lineCap = static_cast<int32_t>(number(0));
        return true;
    case 'j':
        gs.lineJoin = static_cast<int32_t>(number(0));
        return true;
    case 'M':
        gs.miterLimit = fixedOf(number(0));
        return true;
    case 'd': {
        gs.dash = PDEDash{};
        // At most 11 dash lengths are kept; further ones are dropped.
        if (n >= 1 && m_operands[0].kind == Operand::Kind::Array) {
            for (const Operand& item : m_operands[0].items)
                if (gs.dash.count < 11)
                    gs.dash.dashes[gs.dash.count++] = fixedOf(item.number);
        }
        gs.dash.phase = fixedOf(number(1));
        return true;
    }
    case 'i':
        gs.flatness = fixedOf(number(0));
        return true;
    case 'm':
    case 'l':
        m_segments.push_back({op[0] == 'm' ? pdesegment::MoveTo : pdesegment::LineTo, {number(0), number(1)}});
        return true;
    case 'c':
        m_segments.push_back({pdesegment::CurveTo, {number(0), number(1), number(2), number(3), number(4), number(5)}});
        return true;
    case 'v':
        m_segments.push_back({pdesegment::CurveToV, {number(0), number(1), number(2), number(3)}});
        return true;
    case 'y':
        m_segments.push_back({pdesegment::CurveToY, {number(0), number(1), number(2), number(3)}});
        return true;
    case 'h':
        m_segments.push_back({pdesegment::ClosePath, {}});
        return true;
    case 'S':
        paint(pdepaint::Stroke, false);
        return true;
    case 's':
        paint(pdepaint::Stroke, true);
        return true;
    case 'f':
    case 'F':
        paint(pdepaint::Fill, false);
        return true;
    case 'B':
        paint(pdepaint::Fill | pdepaint::Stroke, false);
        return true;
    case 'b':
        paint(pdepaint::Fill | pdepaint::Stroke, true);
        return true;
    case 'n':
        paint(0, false);
        return true;
    case 'W':
        // The clip is not made here: it takes effect at the next painting operator, as in paint.
        m_pendingClip = 1;
        return true;
    case 'g':
    case 'G':
        setSpace(op[0] == 'g', deviceSpace("DeviceGray"));
        // setSpace first resets the colour; setColor then reads the gray, RGB or CMYK operands
        // into it.
        setColor(op[0] == 'g', nullptr);
        return true;
    case 'k':
    case 'K':
        setSpace(op[0] == 'k', deviceSpace("DeviceCMYK"));
        setColor(op[0] == 'k', nullptr);
        return true;
    case '\'':
        // ' moves down by the leading, then shows its one string.
        nextLine(0, -s.text.leading);
        if (n >= 1)
            show(m_operands[0], nullptr);
        return true;
    case '"':
        // " takes word spacing, then character spacing, then the string as its third operand.
        s.text.wordSpacing = number(0);
        s.text.charSpacing = number(1);
        nextLine(0, -s.text.leading);
        if (n >= 3)
            show(m_operands[2], nullptr);
        return true;
    default:
        break;
    }
    if (op == "cm") {
        // Stored in this state level, so Q undoes it.
        s.ctm = doubleMatrixConcat(s.ctm, matrixOperands());
        return true;
    }
    if (op == "re") {
        m_segments.push_back({pdesegment::Rect, {number(0), number(1), number(2), number(3)}});
        return true;
    }
    if (op == "f*") {
        paint(pdepaint::EoFill, false);
        return true;
    }
    if (op == "B*" || op == "b*") {
        paint(pdepaint::EoFill | pdepaint::Stroke, op[0] == 'b');
        return true;
    }
    if (op == "W*") {
        m_pendingClip = 2;
        return true;
    }
    if (op == "gs") {
        if (n >= 1)
            gs.extGState = CosObj(resource("/ExtGState", m_operands[0].text));
        return true;
    }
    if (op == "ri") {
        if (n >= 1)
            gs.renderIntent = atomFromString(m_operands[0].text.c_str());
        return true;
    }
    if (op == "rg" || op == "RG") {
        setSpace(op[0] == 'r', deviceSpace("DeviceRGB"));
        setColor(op[0] == 'r', nullptr);
        return true;
    }
    if (op == "cs" || op == "CS") {
        if (n >= 1)
            setSpace(op[0] == 'c', spaceNamed(m_operands[0].text));
        return true;
    }
    if (op == "sc" || op == "scn" || op == "SC" || op == "SCN") {
        // A name operand, as for a pattern space, sets the pattern; the numbers set the
        // components.
        setColor(op[0] == 's', nullptr);
        return true;
    }
    if (op == "BT") {
        beginText();
        return true;
    }
    if (op == "ET") {
        finishText();
        return true;
    }
    if (op == "Tc") {
        s.text.charSpacing = number(0);
        return true;
    }
    if (op == "Tw") {
        s.text.wordSpacing = number(0);
        return true;
    }
    if (op == "Tz") {
        s.text.horizontalScale = number(0);
        return true;
    }
    if (op == "TL") {
        s.text.leading = number(0);
        return true;
    }
    if (op == "Ts") {
        s.text.rise = number(0);
        return true;
    }
    if (op == "Tr") {
        s.text.renderMode = static_cast<int>(number(0));
        return true;
    }
    if (op == "Tf") {
        // Both the font name and the size are needed. A name with no font dictionary leaves the
        // font empty, and show then counts one byte per character.
        if (n >= 2) {
            s.text.fontName = atomFromString(m_operands[0].text.c_str());
            QPDFObjectHandle dictionary = resource("/Font", m_operands[0].text);
            s.text.font = dictionary.isDictionary() ? fontOf(CosObj(dictionary)) : Ref<FontData>();
            s.text.size = number(1);
        }
        return true;
    }
    if (op == "Td") {
        nextLine(number(0), number(1));
        return true;
    }
    if (op == "TD") {
        // "0 -12 TD" sets the leading to 12, then moves down 12.
        s.text.leading = -number(1);
        nextLine(number(0), number(1));
        return true;
    }
    if (op == "Tm") {
        // Tm replaces both matrices rather than concatenating.
        m_lineMatrix = m_textMatrix = matrixOperands();
        return true;
    }
    if (op == "T*") {
        nextLine(0, -s.text.leading);
        return true;
    }
    if (op == "Tj") {
        if (n >= 1)
            show(m_operands[0], nullptr);
        return true;
    }
    if (op == "TJ") {
        // TJ without an array operand shows nothing.
        if (n >= 1 && m_operands[0].kind == Operand::Kind::Array)
            show(m_operands[0], &m_operands[0]);
        return true;
    }
    if (op == "Do") {
        if (n >= 1)
            doXObject(m_operands[0].text, opStart, opEnd);
        return true;
    }
    if (op == "sh") {
        finishText();
        auto raw = Ref<RawData>::adopt(new RawData(pdetype::Shading));
        if (n >= 1) {
            raw->name = atomFromString(m_operands[0].text.c_str());
            raw->shading = CosObj(resource("/Shading", m_operands[0].text));
        }
        raw->bytes = std::string(m_tokens.data().substr(opStart, opEnd - opStart));
        append(Ref<ElementData>::adopt(raw.release()));
        return true;
    }
    // inlineImage reads the following tokens itself, up to ID and through the data.
    if (op == "BI")
        return inlineImage(opStart);
    if (op == "BMC" || op == "BDC") {
        finishText();
        auto container = Ref<ContainerData>::adopt(new ContainerData);
        if (n >= 1)
            container->tag = atomFromString(m_operands[0].text.c_str());
        // The property list is kept as its source bytes, whether it is a name or an inline
        // dictionary.
        if (op == "BDC" && n >= 2)
            container->properties = std::string(m_tokens.data().substr(m_operands[1].begin, m_operands[1].end - m_operands[1].begin));
        auto* inner = new ContentData;
        // The inner content uses the root's resources, which parseContent sets before parsing.
        inner->resources = m_root.resources;
        container->content = Ref<ContentData>::adopt(inner);
        append(Ref<ElementData>::adopt(container.release()));
        // Later elements go into the container until the matching EMC.
        m_targets.push_back(inner);
        return true;
    }
    if (op == "EMC") {
        finishText();
        // A stray EMC closes nothing.
        if (m_targets.size() > 1)
            m_targets.pop_back();
        return true;
    }
    if (op == "MP" || op == "DP") {
        finishText();
        keepRaw(pdetype::Place, opStart, opEnd);
        return true;
    }
    // BX and EX only mark sections of operators that may be unknown; they make no element.
    if (op == "BX" || op == "EX")
        return true;
    // d0, d1 and operators this reader does not know stay as they were.
    finishText();
    keepRaw(pdetype::Unparsed, opStart, opEnd);
    return true;
}

// Any pending clip is applied, and the built path is drawn when paintOp is not 0. "n" with no clip
// pending just discards the path. The segments and the pending clip are always cleared.
void Parser::paint(uint32_t paintOp, bool closeFirst)
{
    finishText();
    State& s = state();
    if (m_pendingClip != 0) {
        auto clipPath = Ref<PathData>::adopt(new PathData);
        // The clip keeps the matrix it was made under: it applies whatever
        // matrix the elements under it have.
        clipPath->segments = m_segments;
        clipPath->ctm = s.ctm;
        clipPath->clipRule = m_pendingClip;
        // With W and a painting operator, as in "W f", the path is both drawn and made the clip.
        if (paintOp != 0) {
            auto drawn = Ref<PathData>::adopt(new PathData);
            drawn->segments = m_segments;
            drawn->paint = paintOp;
            drawn->closeFirst = closeFirst;
            append(Ref<ElementData>::adopt(drawn.release()));
        }
        auto next = Ref<ClipData>::adopt(new ClipData);
        // A new ClipData is made rather than the old one changed: elements already appended share
        // the old one and must keep the clip they were drawn under.
        if (s.clip)
            next->elements = s.clip->elements;
        next->elements.push_back(Ref<ElementData>::adopt(clipPath.release()));
        s.clip = std::move(next);
    } else if (paintOp != 0 && !m_segments.empty()) {
        auto drawn = Ref<PathData>::adopt(new PathData);
        drawn->segments = std::move(m_segments);
        drawn->paint = paintOp;
        drawn->closeFirst = closeFirst;
        append(Ref<ElementData>::adopt(drawn.release()));
    }
    m_segments.clear();
    m_pendingClip = 0;
}

void Parser::beginText()
{
    startTextElement();
    // Each text object starts from the default text and line matrices.
    m_textMatrix = m_lineMatrix = DoubleMatrix{};
}

void Parser::startTextElement()
{
    finishText();
    m_text = Ref<TextData>::adopt(new TextData);
    // The element keeps the matrix and clip current at its start; show measures any later cm
    // against this matrix.
    m_text->ctm = state().ctm;
    m_text->clip = state().clip;
}

void Parser::finishText()
{
    if (!m_text)
        return;
    // Moved out first, so that m_text is null whatever follows.
    Ref<TextData> text = std::move(m_text);
    m_text = Ref<TextData>();
    if (!text->runs.empty())
        m_targets.back()->elements.push_back(Ref<ElementData>::share(text.get()));
    if (!m_clipRuns.empty()) {
        // Text drawn in a clipping mode clips what follows the text object.
        auto clipText = Ref<TextData>::adopt(new TextData);
        clipText->ctm = text->ctm;
        clipText->runs = std::move(m_clipRuns);
        for (TextRun& run : clipText->runs)
            run.renderMode = 7;
        m_clipRuns.clear();
        State& s = state();
        auto next = Ref<ClipData>::adopt(new ClipData);
        if (s.clip)
            next->elements = s.clip->elements;
        next->elements.push_back(Ref<ElementData>::adopt(clipText.release()));
        s.clip = std::move(next);
    }
}

void Parser::show(const Operand& string, const Operand* array)
{
    if (!m_text)
        startTextElement();
    const State& s = state();
    TextRun run;
    run.font = s.text.font;
    run.fontName = s.text.fontName;
    run.size = s.text.size;
    run.charSpacing = s.text.charSpacing;
    run.wordSpacing = s.text.wordSpacing;
    run.horizontalScale = s.text.horizontalScale;
    run.leading = s.text.leading;
    run.rise = s.text.rise;
    run.renderMode = s.text.renderMode;
    run.gstate = s.gstate;
    run.textMatrix = m_textMatrix;
    // The text element has one ctm, so a run shown after a cm inside BT ... ET folds the change
    // into its text matrix. If the element's matrix cannot be inverted, the run keeps the plain
    // text matrix.
    if (!(s.ctm == m_text->ctm)) {
        // A cm inside the text object: the run carries the difference.
        DoubleMatrix inverse;
        if (doubleMatrixInvert(m_text->ctm, inverse))
            run.textMatrix = doubleMatrixConcat(inverse, doubleMatrixConcat(s.ctm, m_textMatrix));
    }
    double adjust = 0;
    // Splits the bytes into character codes by the font's code length, at least one byte each. An
    // adjustment gathered from TJ numbers goes to the next character and is then reset. TJ [(A)
    // -250 (B)] gives A the adjustment 0 and B -250.
    const auto addString = [&](const std::string& bytes) {
        size_t at = run.bytes.size();
        run.bytes += bytes;
        while (at < run.bytes.size()) {
            const int length = run.font ? std::max(1, run.font->codeLength(std::string_view(run.bytes).substr(at))) : 1;
            run.chars.push_back({static_cast<uint32_t>(at), static_cast<uint8_t>(length), adjust});
            adjust = 0;
            at += length;
        }
    };
    if (array) {
        for (const Operand& item : array->items) {
            if (item.kind == Operand::Kind::Number)
                adjust += item.number;
            else if (item.kind == Operand::Kind::String)
                addString(item.text);
        }
    } else {
        addString(string.text);
    }
    // [-500] at size 12 and scale 100 moves the position 500 / 1000 * 12 = 6 units along the line.
    if (run.chars.empty()) {
        // Only numbers: the position moves, nothing is drawn.
        m_textMatrix = doubleMatrixConcat(m_textMatrix,
                                          DoubleMatrix{1, 0, 0, 1, -adjust / 1000 * run.size * run.horizontalScale / 100, 0});
        return;
    }
    double advance = run.length();
    // Numbers after the last string are still in `adjust` and move the position beyond the run's
    // length.
    advance -= adjust / 1000 * run.size * run.horizontalScale / 100;
    m_textMatrix = doubleMatrixConcat(m_textMatrix, DoubleMatrix{1, 0, 0, 1, advance, 0});
    // Modes 4 to 7 also clip. Mode 7 is clip only, so it is not drawn; modes 4 to 6 are drawn as 0
    // to 2.
    if (run.renderMode >= 4)
        m_clipRuns.push_back(run);
    if (run.renderMode != 7) {
        if (run.renderMode >= 4)
            run.renderMode -= 4;
        m_text->runs.push_back(std::move(run));
    }
}

PDEColorSpace Parser::spaceNamed(const std::string& name)
{
    // These names need no resource.
    if (name == "DeviceGray" || name == "DeviceRGB" || name == "DeviceCMYK" || name == "Pattern")
        return deviceSpace(name);
    auto it = m_spaces.find(name);
    if (it != m_spaces.end())
        return it->second.get();
    const QPDFObjectHandle space = resource("/ColorSpace", name);
    Ref<ColorSpaceData> made;
    try {
        made = Ref<ColorSpaceData>::adopt(colorSpace(pdeColorSpaceCreate(CosObj(space))));
    } catch (const HostError&) {
        // A colour space that cannot be made from the resource is read as DeviceGray, so parsing
        // goes on.
        made = Ref<ColorSpaceData>::share(deviceSpace("DeviceGray"));
    }
    return m_spaces.emplace(name, std::move(made)).first->second.get();
}

void Parser::setSpace(bool fill, PDEColorSpace space)
{
    GState& gs = state().gstate;
    fill ? gs.setFillSpace(space) : gs.setStrokeSpace(space);
    PDEColorSpec& spec = fill ? gs.values().fillColorSpec : gs.values().strokeColorSpec;
    // The colour becomes the space's initial one: zero components, except that CMYK starts with
    // its fourth component at 1 (black), and Separation and DeviceN start with up to 8 components
    // at 1. Any pattern is cleared.
    spec.value = PDEColorValue{};
    spec.pattern = CosObj();
    const std::string family = atomToString(colorSpace(space)->family);
    if (family == "DeviceCMYK")
        spec.value.color[3] = FixedOne;
    else if (family == "Separation" || family == "DeviceN")
        for (int i = 0; i < colorSpace(space)->components && i < 8; ++i)
            spec.value.color[i] = FixedOne;
}

void Parser::setColor(bool fill, PDEColorSpace)
{
    PDEGraphicState& gs = state().gstate.values();
    PDEColorSpec& spec = fill ? gs.fillColorSpec : gs.strokeColorSpec;
    int index = 0;
    // Numbers fill up to 8 components in order; components not given keep their values.
    for (size_t i = 0; i < m_used; ++i) {
        const Operand& operand = m_operands[i];
        if (operand.kind == Operand::Kind::Number && index < 8)
            spec.value.color[index++] = fixedOf(operand.number);
        else if (operand.kind == Operand::Kind::Name)
            spec.pattern = CosObj(resource("/Pattern", operand.text));
    }
}

void Parser::doXObject(const std::string& name, size_t opStart, size_t opEnd)
{
    finishText();
    QPDFObjectHandle object = resource("/XObject", name);
    // Only a stream with an Image or Form subtype becomes an element. Anything else, a missing
    // resource included, is kept as its raw Do bytes.
    QPDFObjectHandle subtype = object.isStream() ? object.getDict().getKey("/Subtype") : QPDFObjectHandle::newNull();
    const bool image = subtype.isName() && subtype.getName() == "/Image";
    const bool form = subtype.isName() && subtype.getName() == "/Form";
    if (!image && !form) {
        keepRaw(pdetype::Unparsed, opStart, opEnd);
        return;
    }
    auto data = Ref<XObjectData>::adopt(new XObjectData(image ? pdetype::Image : pdetype::Form));
    data->xobject = CosObj(object);
    data->name = atomFromString(name.c_str());
    append(Ref<ElementData>::adopt(data.release()));
}

bool Parser::inlineImage(size_t opStart)
{
    finishText();
    // Key and value operands up to ID, then the data up to EI.
    Operand operand;
    std::string_view op;
    // Only operands, the image's keys and values, may come before ID. Any other operator or a
    // token error makes the image, and so the rest of the stream, unreadable.
    while (true) {
        const auto result = m_tokens.next(operand, op);
        if (result == ContentTokenizer::Result::Operator && op == "ID")
            break;
        if (result != ContentTokenizer::Result::Operand)
            return false;
    }
    if (!m_tokens.skipInlineImageData())
        return false;
    auto data = Ref<XObjectData>::adopt(new XObjectData(pdetype::Image));
    // The whole inline image is kept as source bytes, from its first byte through the end of its
    // data.
    data->inlineImage = std::string(m_tokens.data().substr(opStart, m_tokens.position() - opStart));
    append(Ref<ElementData>::adopt(data.release()));
    return true;
}

} // namespace

void parseContent(std::string_view data, const CosObj& resources, ContentData& into)
{
    // Set before the Parser is made, because containers copy their resources from the root.
    into.resources = resources;
    Parser(data, resources, into).run();
}

} // namespace host::pde
