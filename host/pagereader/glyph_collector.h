// Collects the glyphs poppler draws on a page, with what the word finder
// needs of each: where it stands, which way it runs, its text and style.
#pragma once

#include <OutputDev.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/fixed.h"
#include "host/words.h"

class GfxFont;

namespace host {

// Coordinates are in device space at 72 dpi: the displayed page, y down,
// in points. The page's rotation is a rotation of this space, so lengths
// and angles are those of default user space.
struct Glyph {
    double originX = 0, originY = 0;
    double advanceX = 0, advanceY = 0; // from this glyph's origin to the next one's
    double dirX = 1, dirY = 0;         // unit vector along the line of text
    double upX = 0, upY = -1;          // one em across the line, towards the ascent
    double ascent = 0.95, descent = -0.35; // in ems, along up
    double size = 0;                   // length of up
    uint32_t style = 0;
    uint32_t firstCodePoint = 0;       // into GlyphPage::codePoints
    uint16_t codePointCount = 0;
    bool breakBefore = false;          // a space or an unreadable glyph came before it
};

struct GlyphPage {
    std::vector<Glyph> glyphs;
    std::vector<char32_t> codePoints;
    std::shared_ptr<std::vector<TextStyle>> styles = std::make_shared<std::vector<TextStyle>>();
    DoubleMatrix deviceToUser; // device space back to default user space
    double width = 0, height = 0; // the displayed crop box
};

class GlyphCollector : public OutputDev {
public:
    // What one page may make poppler do: a page that draws forms inside
    // forms can ask for more than any page shows, and would not finish.
    static constexpr size_t MaxCharsPerPage = 1'000'000;
    static constexpr size_t MaxFormsPerPage = 100'000;
    static constexpr size_t MaxWorkChecksPerPage = 2'000'000; // one check every dozen or so operators

    // Collects into `page`, emptied when poppler starts the page. The
    // caller keeps one page for every page it reads: its glyph and
    // character lists keep their room from one page to the next instead of
    // being made anew and grown while poppler draws.
    explicit GlyphCollector(GlyphPage& page);

    // Given to poppler as its abort check: true, and from then on, once the
    // page went past one of the bounds above.
    static bool workDone(void* collector);
    bool stopped() const { return m_stopped; }
    // The bound the page went past, in words that follow "page N" ("draws
    // more than 1,000,000 characters"); empty while it went past none.
    const std::string& boundPassed() const { return m_boundPassed; }

    bool upsideDown() override { return true; }
    bool useDrawChar() override { return true; }
    bool interpretType3Chars() override { return false; }
    bool needNonText() override { return false; }
    // Poppler asks before each form it would draw: once stopped, or past
    // the bound, the form is left to drawForm(), which draws nothing.
    bool useDrawForm() override;
    void drawForm(Ref) override {}

    void startPage(int pageNum, GfxState* state, XRef* xref) override;
    void drawChar(GfxState* state, double x, double y, double dx, double dy, double originX, double originY,
                  CharCode code, int nBytes, const Unicode* u, int uLen) override;

private:
    struct FontFacts {
        std::shared_ptr<GfxFont> font; // kept so that the pointer key stays unique
        uint32_t nameIndex = 0;
        double ascent = 0.95, descent = -0.35;
        bool vertical = false;
    };
    struct StyleKey {
        uint32_t nameIndex;
        ASFixed size;
        int16_t space;
        std::array<ASFixed, 4> color;
        bool operator==(const StyleKey&) const = default;
    };
    struct StyleKeyHash {
        size_t operator()(const StyleKey& key) const;
    };

    void clearPage();
    // Stops the page at the bound it went past (the first one, when
    // several).
    void stop(const std::string& bound);
    const FontFacts& factsFor(GfxState* state);
    uint32_t styleFor(GfxState* state, const FontFacts& facts, double size);

    GlyphPage& m_page;
    bool m_pendingBreak = false;
    size_t m_chars = 0;
    size_t m_workChecks = 0;
    size_t m_forms = 0;
    bool m_stopped = false;
    std::string m_boundPassed;
    std::unordered_map<const GfxFont*, FontFacts> m_fonts;
    std::vector<std::string> m_fontNames;
    std::unordered_map<StyleKey, uint32_t, StyleKeyHash> m_styles;
    // The style of the glyph drawn last: text mostly runs on in one style.
    std::optional<std::pair<StyleKey, uint32_t>> m_lastStyle;
};

} // namespace host
