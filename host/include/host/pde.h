// Page content as elements: what a page (or a form XObject) draws, read
// from its content stream into a list of elements that can be walked,
// edited and written back.
//
// Objects are reference counted. Every creation and every acquire returns
// one reference that the caller drops with pdeRelease; getters ("Get", no
// acquire in the name) return an object without a reference, valid while
// its owner holds it. A content holds one reference of each of its
// elements, an element one of its clip, fonts and colour spaces.
//
// Coordinates: an element's matrix maps its own space into the space of
// the content it belongs to (the page's user space for page content).
// Boxes are answered in the content's space.
//
// Reading never fails on a damaged stream: what parses becomes elements,
// the rest (from the operator that failed) is kept unchanged as one
// element of type Unparsed, so a read and write-back without edits loses
// nothing. Unknown operators are kept in place the same way.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core.h"
#include "host/cos.h"
#include "host/fixed.h"
#include "host/pd.h"
#include "host/pde_fonts.h"
#include "host/words.h"

namespace host {

// Element and object types, as pdeGetType answers them.
namespace pdetype {
constexpr int32_t Text = 1;
constexpr int32_t Path = 2;
constexpr int32_t Image = 3;
constexpr int32_t Form = 4;
constexpr int32_t Clip = 5;
constexpr int32_t Font = 6;
constexpr int32_t ColorSpace = 7;
constexpr int32_t Content = 8;
constexpr int32_t Place = 9;     // a marked-content point (MP, DP)
constexpr int32_t Unparsed = 10; // bytes kept as they were read
constexpr int32_t Shading = 11;  // a shading painted with sh
constexpr int32_t Container = 12; // a marked-content sequence (BMC/BDC ... EMC)
} // namespace pdetype

struct PDEObjectRec {
    explicit PDEObjectRec(int32_t objectType) : type(objectType) {}
    virtual ~PDEObjectRec() = default;
    PDEObjectRec(const PDEObjectRec&) = delete;
    PDEObjectRec& operator=(const PDEObjectRec&) = delete;
    const int32_t type;
    int32_t references = 1;
};
struct PDEElementRec : PDEObjectRec {
    using PDEObjectRec::PDEObjectRec;
};
struct PDEClipRec : PDEObjectRec {
    using PDEObjectRec::PDEObjectRec;
};
struct PDEFontRec : PDEObjectRec {
    using PDEObjectRec::PDEObjectRec;
};
struct PDEColorSpaceRec : PDEObjectRec {
    using PDEObjectRec::PDEObjectRec;
};
struct PDEContentRec : PDEObjectRec {
    using PDEObjectRec::PDEObjectRec;
};

using PDEObject = PDEObjectRec*;
using PDEElement = PDEElementRec*;
// The kinds of element share one handle type; pdeGetType tells them apart.
using PDEText = PDEElement;
using PDEPath = PDEElement;
using PDEImage = PDEElement;
using PDEForm = PDEElement;
using PDEContainer = PDEElement;
using PDEClip = PDEClipRec*;
using PDEFontElement = PDEFontRec*;
using PDEColorSpace = PDEColorSpaceRec*;
using PDEContent = PDEContentRec*;

// ---- Objects ------------------------------------------------------------------

int32_t pdeGetType(PDEObject object);
void pdeAcquire(PDEObject object);
// Drops one reference; the last one frees the object. Null is ignored.
void pdeRelease(PDEObject object);
// Tags: a pointer kept on the object under an owner id and a tag number.
void pdeAddTag(PDEObject object, int32_t owner, uint32_t tag, void* data);
void* pdeGetTag(PDEObject object, int32_t owner, uint32_t tag);
void pdeRemoveTag(PDEObject object, int32_t owner, uint32_t tag);
// A textual description, one line at a time, `level` deep into children.
void pdeDump(PDEObject object, int level, const std::function<void(const std::string& line)>& line);

// ---- Colour spaces and graphic state -------------------------------------------

// A colour space by family name ("DeviceGray", "DeviceRGB", "DeviceCMYK",
// "Pattern") or from a Cos object (a name or an array, such as
// [/Separation /All /DeviceCMYK ...]).
PDEColorSpace pdeColorSpaceCreateFromName(ASAtom family);
PDEColorSpace pdeColorSpaceCreate(const CosObj& space);
int pdeColorSpaceComponents(PDEColorSpace space);
// The components of the base space of an Indexed, Separation or DeviceN
// space; raises BadParameter for a space without one.
int pdeColorSpaceBaseComponents(PDEColorSpace space);
// The space as written: a name, or the array.
CosObj pdeColorSpaceCosObj(PDEColorSpace space);

struct PDEColorValue {
    ASFixed color[8]{};
};
struct PDEColorSpec {
    PDEColorSpace space = nullptr; // null: DeviceGray
    PDEColorValue value;
    CosObj pattern; // the pattern of a Pattern space
};
struct PDEDash {
    ASFixed phase = 0;
    int32_t count = 0;
    ASFixed dashes[11]{};
};
// The graphic state of an element. All-zero records are what callers fill
// before setting what they need; read as: DeviceGray black, line width 0
// (the thinnest line), caps and joins 0, miter limit 10 when 0.
struct PDEGraphicState {
    PDEColorSpec fillColorSpec;
    PDEColorSpec strokeColorSpec;
    ASFixed lineWidth = FixedOne;
    int32_t lineCap = 0;
    int32_t lineJoin = 0;
    ASFixed miterLimit = 10 * FixedOne;
    ASFixed flatness = 0;
    PDEDash dash;
    ASAtom renderIntent = NullAtom;
    CosObj extGState; // an ExtGState dictionary, applied before the rest
};

// The text state of a run. An all-zero record means: spacing 0,
// horizontal scale 100 %, rise 0, fill mode, font size 1 (the size may then
// live in the text matrix).
struct PDETextState {
    ASFixed charSpacing = 0;
    ASFixed wordSpacing = 0;
    ASFixed horizontalScale = 0; // percent; 0 reads as 100
    ASFixed leading = 0;
    ASFixed textRise = 0;
    ASFixed fontSize = 0; // 0 reads as 1
    int32_t renderMode = 0;
};

// ---- Fonts ---------------------------------------------------------------------

// A font element from a font dictionary of any kind (simple, Type 3, Type 0
// with one- or two-byte codes); its metrics come from the dictionary.
PDEFontElement pdeFontCreateFromCosObj(const CosObj& fontDictionary);
// A font element for a font made by createStandardFont/createSystemFont.
PDEFontElement pdeFontCreate(const PDEFont& font);
CosObj pdeFontCosObj(PDEFontElement font);
// The byte length of the character code starting `bytes`.
int pdeFontCodeLength(PDEFontElement font, std::string_view bytes);

// ---- Elements ------------------------------------------------------------------

ASFixedMatrix pdeElementGetMatrix(PDEElement element);
void pdeElementSetMatrix(PDEElement element, const ASFixedMatrix& matrix);
// The element's bounds in the content's space.
ASFixedRect pdeElementGetBBox(PDEElement element);
// Null when the element is not clipped.
PDEClip pdeElementGetClip(PDEElement element);
void pdeElementSetClip(PDEElement element, PDEClip clip);
// Elements without a graphic state (images, forms, containers) answer and
// take the defaults.
PDEGraphicState pdeElementGetGState(PDEElement element);
void pdeElementSetGState(PDEElement element, const PDEGraphicState& state);
// A copy that shares nothing editable with the element.
PDEElement pdeElementCopy(PDEElement element);
// Whether the point (content space) lies inside the element's bounds.
bool pdeElementIsAtPoint(PDEElement element, const ASFixedPoint& point);
bool pdeElementIsAtRect(PDEElement element, const ASFixedRect& rect);

// ---- Clips ---------------------------------------------------------------------

PDEClip pdeClipCreate();
PDEClip pdeClipCopy(PDEClip clip);
int pdeClipGetNumElems(PDEClip clip);
PDEElement pdeClipGetElem(PDEClip clip, int index);
// Paths and text clip; any other element raises BadParameter.
void pdeClipAddElem(PDEClip clip, int index, PDEElement element);
void pdeClipRemoveElems(PDEClip clip, int first, int count);

// ---- Paths ---------------------------------------------------------------------

namespace pdesegment {
constexpr uint32_t MoveTo = 0;
constexpr uint32_t LineTo = 1;
constexpr uint32_t CurveTo = 2;
constexpr uint32_t CurveToV = 3; // first control point at the current point
constexpr uint32_t CurveToY = 4; // second control point at the end
constexpr uint32_t Rect = 5;     // x, y, width, height
constexpr uint32_t ClosePath = 6;
} // namespace pdesegment
namespace pdepaint {
constexpr uint32_t Stroke = 1;
constexpr uint32_t Fill = 2;
constexpr uint32_t EoFill = 4;
} // namespace pdepaint

PDEPath pdePathCreate();
void pdePathAddSegment(PDEPath path, uint32_t op, ASFixed x1, ASFixed y1, ASFixed x2, ASFixed y2, ASFixed x3,
                       ASFixed y3);
// Stroke, Fill, EoFill or a combination; 0 paints nothing (a clip path).
void pdePathSetPaintOp(PDEPath path, uint32_t op);
uint32_t pdePathGetPaintOp(PDEPath path);

// ---- Text ----------------------------------------------------------------------

// Which parts pdeTextGetNumItems, pdeTextGetBBox and pdeTextIsAtRect count.
namespace pdetextkind {
constexpr uint32_t Run = 1;
constexpr uint32_t Char = 2;
} // namespace pdetextkind

PDEText pdeTextCreate();
// Adds a run of `bytes` (character codes of `font`) before run `index`
// (past the end: at the end). The text matrix maps text space into the
// element's space. A null state reads as the defaults of PDEGraphicState.
void pdeTextAdd(PDEText text, int index, std::string_view bytes, PDEFontElement font, const PDEGraphicState* state,
                const PDETextState* textState, const ASFixedMatrix& textMatrix);
int pdeTextGetNumItems(PDEText text, uint32_t kind);
// The box of run or character `index` in the content's space, as the word
// finder boxes characters: along the advance (spacing included), from the
// font's descent to its ascent.
ASFixedRect pdeTextGetBBox(PDEText text, uint32_t kind, int index);
// The four corners of the same box, as the word finder gives a
// character's quad (top is the ascent side; a box may be turned).
Quad pdeTextGetQuad(PDEText text, uint32_t kind, int index);
bool pdeTextIsAtRect(PDEText text, uint32_t kind, int index, const ASFixedRect& rect);
// The run a character belongs to.
int pdeTextRunOfChar(PDEText text, int charIndex);
// The character's code bytes (one or two for the fonts in use).
std::string pdeTextGetCharBytes(PDEText text, int charIndex);
// The run's bytes.
std::string pdeTextGetRunBytes(PDEText text, int runIndex);
PDEFontElement pdeTextRunGetFont(PDEText text, int runIndex);
PDETextState pdeTextRunGetTextState(PDEText text, int runIndex);
ASFixedMatrix pdeTextRunGetTextMatrix(PDEText text, int runIndex);
PDEGraphicState pdeTextRunGetGState(PDEText text, int runIndex);
void pdeTextRunSetGState(PDEText text, int runIndex, const PDEGraphicState& state);
// Splits the run holding character `charIndex` so that this character
// starts a run of its own; nothing moves on the page. No-op when it starts
// one already.
void pdeTextSplitRunAt(PDEText text, int charIndex);

// ---- Images, forms, containers, unparsed bytes ---------------------------------

// An image XObject (a stream of subtype Image) placed by `matrix` (the unit
// square onto the page).
PDEImage pdeImageCreateFromCosObj(const CosObj& image, const ASFixedMatrix& matrix);
// The XObject; null for an inline image.
CosObj pdeImageGetCosObj(PDEImage image);
bool pdeImageIsCosObj(PDEImage image);
// Width, height and bits per component as the image's dictionary gives them
// (inline images included).
struct PDEImageAttrs {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerComponent = 0;
    bool imageMask = false;
};
PDEImageAttrs pdeImageGetAttrs(PDEImage image);
// The colour space (no reference): null for a mask or when none is named.
PDEColorSpace pdeImageGetColorSpace(PDEImage image);
// The image data, decoded (inline images: as stored).
std::string pdeImageGetData(PDEImage image);

// The filters an image's data is stored under, outermost first.
struct PDEFilterArray {
    std::vector<ASAtom> filters;
};
// A new image XObject in `doc` of `samples` (uncompressed, rows of
// width × components × bits per component, each row padded to a byte)
// placed by `matrix`. With FlateDecode among `filters` the samples are
// stored compressed; other filters take `samples` as already encoded by
// them. A null colour space makes an image mask.
PDEImage pdeImageCreate(const CosDoc& doc, const PDEImageAttrs& attrs, const ASFixedMatrix& matrix,
                        PDEColorSpace space, std::string_view samples, const PDEFilterArray* filters);
// Replaces the image's samples; the stream keeps its filters only when
// they are FlateDecode alone (the samples are compressed again).
void pdeImageSetData(PDEImage image, std::string_view samples);
PDEFilterArray pdeImageGetFilters(PDEImage image);

// A form XObject element for `form` (a stream of subtype Form) placed by
// `matrix`.
PDEForm pdeFormCreateFromCosObj(const CosObj& form, const ASFixedMatrix& matrix);
// A new form XObject in `doc` from a content stream and its resources,
// placed by `matrix`.
PDEForm pdeFormCreate(const CosDoc& doc, const CosObj& contents, const CosObj& resources,
                      const ASFixedMatrix& matrix);
CosObj pdeFormGetCosObj(PDEForm form);
// The form's content, read on first use (no reference; kept by the form).
PDEContent pdeFormGetContent(PDEForm form);

// A marked-content sequence around the elements of its own content.
// `properties` is the BDC operand as it is to be written (a resource name
// such as "/MC0" or a dictionary such as "<< /ActualText (x) >>"); empty
// writes BMC. Its content starts empty.
PDEContainer pdeContainerCreate(ASAtom tag, std::string_view properties);
ASAtom pdeContainerGetTag(PDEContainer container);
PDEContent pdeContainerGetContent(PDEContainer container);

// The bytes of an Unparsed element, or of a Place element as written.
std::string pdeElementGetRawBytes(PDEElement element);

// ---- Content -------------------------------------------------------------------

// Takes a page's content (one reference for the caller, to give back with
// pdePageReleaseContent or pdeRelease). While any reference of it is held,
// every acquire of the page answers the same content.
PDEContent pdePageAcquireContent(const PDPage& page);
void pdePageReleaseContent(const PDPage& page, PDEContent content);
// Writes the content back into its page: a new content stream and
// resources dictionary (names never clash with names in use), and tells
// the document that the page changed.
void pdePageSetContent(const PDPage& page, PDEContent content);

// A content read from a content stream (or an array of them) and the
// resources dictionary its names refer to.
PDEContent pdeContentCreateFromCosObj(const CosObj& contents, const CosObj& resources);
PDEContent pdeContentCreate();
int pdeContentGetNumElems(PDEContent content);
PDEElement pdeContentGetElem(PDEContent content, int index);
// Inserts before `index`; -1 or past the end appends. The content takes a
// reference.
void pdeContentAddElem(PDEContent content, int index, PDEElement element);
void pdeContentRemoveElem(PDEContent content, int index);

// What the content was read from or will be written as.
struct PDEContentAttrs {
    bool isForm = false;
    ASFixedRect bbox;       // of a form; a page's crop box for page content
    ASFixedMatrix matrix;   // of a form
};
PDEContentAttrs pdeContentGetAttrs(PDEContent content);

// The objects of one resource type the content uses, in order of first use
// (no references): pdetype::Font, ColorSpace, Image or Form.
std::vector<PDEObject> pdeContentGetResources(PDEContent content, int32_t type);

// The content as a content stream and a resources dictionary of `doc`.
// Objects of another document (fonts, images, forms the content uses) are
// copied in once per source and target document, so every conversion into
// one target shares them.
struct PDEConvertedContent {
    CosObj contents;  // a stream; FlateDecode when `compress`
    CosObj resources; // a direct dictionary
};
// With `form`, the stream is a form XObject: /BBox and /Matrix from the
// attributes (an empty box: the bounds of what the content draws) and the
// resources as its /Resources.
PDEConvertedContent pdeContentConvertToCosObj(PDEContent content, const CosDoc& doc, bool compress,
                                              const PDEContentAttrs* form = nullptr);
// The page's content as a form XObject of `doc`: its content stream
// (compressed) with /BBox the page's crop box, its resources (inherited
// ones resolved) copied into `doc` sharing what earlier conversions
// copied.
CosObj pdePageToFormXObject(const PDPage& page, const CosDoc& doc);

} // namespace host
