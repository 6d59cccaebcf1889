// The records behind the page-content handles of pde.h.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/pde.h"

namespace host::pde {

// One counted reference of a content object.
template <typename T>
class Ref {
public:
    Ref() = default;
    // Takes over a reference the caller holds.
    static Ref adopt(T* object)
    {
        Ref ref;
        ref.m_object = object;
        return ref;
    }
    // Takes a reference of its own.
    static Ref share(T* object)
    {
        if (object)
            pdeAcquire(object);
        return adopt(object);
    }
    Ref(const Ref& other) : m_object(other.m_object)
    {
        if (m_object)
            pdeAcquire(m_object);
    }
    Ref(Ref&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    Ref& operator=(Ref other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~Ref() { pdeRelease(m_object); }
    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    // Hands the reference to the caller.
    T* release() { return std::exchange(m_object, nullptr); }

private:
    T* m_object = nullptr;
};

struct ColorSpaceData : PDEColorSpaceRec {
    ColorSpaceData() : PDEColorSpaceRec(pdetype::ColorSpace) {}
    CosObj space;            // a name, or an array
    ASAtom family = NullAtom; // DeviceRGB, ICCBased, Separation, ...
    int components = 1;
    int baseComponents = -1; // -1: no base space
};

// A graphic state whose colour spaces are held.
class GState {
public:
    GState() = default;
    explicit GState(const PDEGraphicState& state) : m_state(state) { hold(); }
    GState(const GState& other) : m_state(other.m_state) { hold(); }
    GState& operator=(const GState& other)
    {
        GState copy(other);
        std::swap(m_state, copy.m_state);
        return *this;
    }
    ~GState() { drop(); }
    const PDEGraphicState& get() const { return m_state; }
    // Change through edit(): the colour spaces put in must be held by the
    // caller's references; this state takes its own.
    void setFillSpace(PDEColorSpace space);
    void setStrokeSpace(PDEColorSpace space);
    PDEGraphicState& values() { return m_state; }

private:
    void hold();
    void drop();
    PDEGraphicState m_state;
};

struct FontData : PDEFontRec {
    FontData() : PDEFontRec(pdetype::Font) {}
    CosObj dictionary;
    PDEFont made; // keeps the home document of a made font open
    bool composite = false;
    std::array<uint8_t, 256> codeLengths{}; // by first byte
    std::array<double, 256> widths{};       // simple fonts, 1/1000 of text space
    std::unordered_map<uint32_t, double> cidWidths;
    double defaultWidth = 1000;
    double ascent = 0.95, descent = -0.35; // ems

    int codeLength(std::string_view bytes) const;
    // The advance of one code, 1/1000 of text space.
    double width(std::string_view code) const;
};

struct ClipData;
struct ContentData;

struct ElementData : PDEElementRec {
    using PDEElementRec::PDEElementRec;
    DoubleMatrix ctm;
    Ref<ClipData> clip;
    GState gstate;
    virtual Ref<ElementData> copy() const = 0;
    virtual ASFixedRect bbox() const = 0;

protected:
    // Gives `other` this element's matrix, clip and graphic state; answers it.
    template <typename T>
    Ref<ElementData> withStateOf(T* other) const
    {
        other->ctm = ctm;
        other->clip = clip;
        other->gstate = gstate;
        return Ref<ElementData>::adopt(other);
    }
};

struct Segment {
    uint32_t op = pdesegment::MoveTo;
    double points[6]{};
};

struct PathData : ElementData {
    PathData() : ElementData(pdetype::Path) {}
    std::vector<Segment> segments;
    uint32_t paint = 0;
    bool closeFirst = false; // s, b, b*: close before painting
    int clipRule = 0;        // as a clip: 1 nonzero (W), 2 even-odd (W*)
    Ref<ElementData> copy() const override;
    ASFixedRect bbox() const override;
};

struct TextChar {
    uint32_t offset = 0;
    uint8_t length = 1;
    double adjust = 0; // TJ number before the character, 1/1000 of text space
};

struct TextRun {
    Ref<FontData> font;
    ASAtom fontName = NullAtom; // the name it had in the resources read from
    double size = 1, charSpacing = 0, wordSpacing = 0, horizontalScale = 100, leading = 0, rise = 0;
    int renderMode = 0;
    DoubleMatrix textMatrix;
    std::string bytes;
    std::vector<TextChar> chars;
    GState gstate;
    // Where each character starts and ends along the baseline in text
    // space (start of character k at 2k, its end at 2k + 1), made on
    // demand. A character ends after its own advance; kerning before the
    // next one moves only the next one.
    mutable std::vector<double> positions;
    const std::vector<double>& advances() const;
    double start(size_t index) const { return advances()[2 * index]; }
    double end(size_t index) const { return advances()[2 * index + 1]; }
    // Where the run ends: the end of its last character.
    double length() const { return chars.empty() ? 0 : end(chars.size() - 1); }
};

struct TextData : ElementData {
    TextData() : ElementData(pdetype::Text) {}
    std::vector<TextRun> runs;
    // First character of each run, and the total at the end; on demand.
    mutable std::vector<int> firstChars;
    const std::vector<int>& charStarts() const;
    void changed() { firstChars.clear(); }
    // The run and its character of character `index`; raises BadParameter
    // out of range.
    std::pair<int, int> locate(int index) const;
    Ref<ElementData> copy() const override;
    ASFixedRect bbox() const override;
};

struct XObjectData : ElementData {
    explicit XObjectData(int32_t type) : ElementData(type) {}
    CosObj xobject;         // null for an inline image
    ASAtom name = NullAtom; // the name it had in the resources read from
    std::string inlineImage; // BI ... EI as read
    mutable Ref<ContentData> content; // a form's, on demand
    mutable Ref<ColorSpaceData> colorSpace; // an image's, on demand
    Ref<ElementData> copy() const override;
    ASFixedRect bbox() const override;
};

struct ContainerData : ElementData {
    ContainerData() : ElementData(pdetype::Container) {}
    ASAtom tag = NullAtom;
    std::string properties; // the BDC operand as read (a name or a dictionary); empty for BMC
    Ref<ContentData> content;
    Ref<ElementData> copy() const override;
    ASFixedRect bbox() const override;
};

// Place, Unparsed and Shading elements: bytes written as they were read,
// under the element's state.
struct RawData : ElementData {
    explicit RawData(int32_t type) : ElementData(type) {}
    std::string bytes;
    CosObj shading; // Shading: the shading dictionary
    ASAtom name = NullAtom;
    Ref<ElementData> copy() const override;
    ASFixedRect bbox() const override { return {}; }
};

struct ClipData : PDEClipRec {
    ClipData() : PDEClipRec(pdetype::Clip) {}
    std::vector<Ref<ElementData>> elements;
};

struct ContentData : PDEContentRec {
    ContentData() : PDEContentRec(pdetype::Content) {}
    ~ContentData() override;
    std::vector<Ref<ElementData>> elements;
    CosObj resources; // the dictionary the names read were looked up in
    PDEContentAttrs attrs;
    // The page it was taken from, while it is the page's current content.
    const void* pageDocument = nullptr;
    QPDFObjGen page;
};

// The union of the boxes of the elements; empty for no elements.
ASFixedRect contentBounds(const ContentData& content);

ElementData* element(PDEObject object);
TextData* text(PDEObject object);
PathData* path(PDEObject object);
XObjectData* xobject(PDEObject object, int32_t type);
ContentData* content(PDEObject object);
ClipData* clip(PDEObject object);
FontData* font(PDEObject object);
ColorSpaceData* colorSpace(PDEObject object);

// Shared device colour spaces (DeviceGray, DeviceRGB, DeviceCMYK, Pattern);
// no reference.
ColorSpaceData* deviceSpace(std::string_view family);

// The font element of a font dictionary, metrics read once per dictionary.
Ref<FontData> fontOf(const CosObj& dictionary);

// Reads `data` with the names of `resources` into `into`.
void parseContent(std::string_view data, const CosObj& resources, ContentData& into);
// The content stream that draws the content, and its resources.
struct WrittenContent {
    std::string bytes;
    CosObj resources;
};
// Resource names of the dictionary read from are kept; objects of other
// documents are copied into `doc`.
WrittenContent writeContent(const ContentData& content, const CosDoc& doc);

// The copy of `object` in `doc`: itself when it is of `doc` or direct
// scalar; else copied once per source and target document.
CosObj sharedCopy(const CosObj& object, const CosDoc& doc);

std::string decodedContents(const CosObj& contents);
// The same content compressed for FlateDecode as it is decoded: never held
// inflated, however far its streams inflate.
std::string deflatedContents(const CosObj& contents);
// The bytes compressed for FlateDecode.
std::string deflated(std::string_view bytes);

} // namespace host::pde
