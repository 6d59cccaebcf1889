// Where and how a page element lands on a page: the page, the element's own
// box, a justification against the page's crop box, offsets in points, a
// rotation and a scale become one fixed-point matrix from the element's
// space into the page's user space.
//
// The members are public: writers set the page and the element box
// directly, and the stamp engine sets mIgnorePageRotation from its
// "Ignore page rotations" setting. The matrix never acquires or releases
// its page.
#pragma once

#include <cstdint>

#include "host/fixed.h"
#include "host/pd.h"

class CPDFMatrix {
public:
    // Stored horizontal codes; other values centre.
    static constexpr int32_t kJustifyLeft = 0;
    static constexpr int32_t kJustifyRight = 1;
    // Stored vertical codes; other values centre (middle). SetJustify swaps
    // 0 and 1, so its callers say 0 for top and 1 for bottom.
    static constexpr int32_t kJustifyBottom = 0;
    static constexpr int32_t kJustifyTop = 1;

    CPDFMatrix();
    ~CPDFMatrix() = default;

    void SetSize(double width, double height);
    void SetScale(double x, double y);
    // Horizontal 0 left, 1 right, 2 centre; vertical 0 top, 1 bottom, 2 middle.
    void SetJustify(int horizontal, int vertical);
    void SetPlace(double x, double y);
    // Kept in [0, 360): -90 becomes 270, 450 becomes 90.
    void SetAngle(double degrees);
    void SetCorrection(signed char on);
    void SetBaseMatrix();

    // Computes mPageBox, mCropBox and mMatrix for mPage and mElementRect.
    // False when the host failed while the matrix was composed (mMatrix is
    // then partly computed); a host error while the boxes are read reaches
    // the caller.
    bool CalculateMatrix();
    bool CalculateScaleMatrix(host::ASFixedMatrix* out);
    // True when mElementRect lies inside mCropBox; each side of `overhang`
    // receives how far the box sticks out there (0 where it does not).
    bool InPageCropBox(host::ASFixedRect* overhang);

    // The element's natural size, kept for the caller; the computation does
    // not read it.
    double mWidth;
    double mHeight;
    // When true the rotated element box, not the element's origin, is
    // justified.
    bool mCorrection;
    // The crop box justified against: the page as displayed when page
    // rotation is ignored.
    host::ASFixedRect mPageBox;
    // The crop box in page space.
    host::ASFixedRect mCropBox;
    int32_t mJustifyH;
    int32_t mJustifyV;
    double mScaleX;
    double mScaleY;
    // Offsets in points inwards from a justified edge, rightwards and
    // upwards from the centre and the middle.
    double mPlaceX;
    double mPlaceY;
    // Counter-clockwise, degrees.
    double mAngle;
    // Placement is computed against the page as displayed and mapped back,
    // so the element keeps its place and upright look on rotated pages.
    bool mIgnorePageRotation;
    // The element's box in its own space; only its width and height count.
    host::ASFixedRect mElementRect;
    host::PDPage mPage;
    host::ASFixedMatrix mMatrix;
};
