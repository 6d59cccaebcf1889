// A link annotation: the annotation wrapper with the link's action,
// highlight mode and border.
//
// SetAction, SetBorderWidth and SetBorderDash catch host errors (keeping
// the host's text of the error) and answer false; the other link
// operations let them reach the caller.
#pragma once

#include <array>
#include <cstdint>

#include "Libraries/Pdf/Pdf/CPDFAnnot.h"

class CPDFLinkAnnot : public CPDFAnnot {
public:
    // Dash codes 0 to 5: the dash entries of the link's border.
    struct DashPattern {
        int32_t count;
        std::array<int32_t, 2> lengths;
    };
    static constexpr std::array<DashPattern, 6> kDashPatterns = {{
        {0, {0, 0}}, // solid
        {1, {3, 0}},
        {1, {2, 0}},
        {2, {2, 1}},
        {2, {3, 5}},
        {2, {2, 3}},
    }};

    // Border styles 0 to 4. Solid and dashed set the dash pattern; the
    // others name the style in the link's border-style dictionary.
    enum EBorderStyle : int32_t {
        kSolid = 0,
        kDashed = 1,
        kUnderline = 2,
        kBeveled = 3,
        kInset = 4,
    };
    // The dash code of a dashed border.
    static constexpr int32_t kDashedBorderCode = 2;

    explicit CPDFLinkAnnot(const host::CosObj& annot);
    explicit CPDFLinkAnnot(const host::PDAnnot& annot);
    // A new link for the page, with the tiny starting rectangle: the caller
    // sets its rectangle and adds it to the page.
    explicit CPDFLinkAnnot(const host::PDPage& page);

    host::PDAction GetAction() const;
    bool SetAction(const host::PDAction& action);
    // Modes 0 to 3 write /H /N, /I, /O, /P; any other mode removes /H.
    void SetHiliteStyle(int32_t mode);
    int32_t GetBorderWidth() const;
    // No range check.
    bool SetBorderWidth(int32_t width);
    // False, border untouched, for a code outside 0 to 5. Dash entries past
    // the new count keep what the border held.
    bool SetBorderDash(int32_t code);
    // Resets the dash to solid first. Underline, beveled and inset need the
    // link's border-style dictionary: without one a host error reaches the
    // caller. Other styles do nothing more. True unless an error passes.
    bool SetBorderStyle(int32_t style);
};
