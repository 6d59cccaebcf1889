// Finding the image a form XObject shows, with the matrix that places it.
#pragma once

#include "Libraries/Corvale/Pde/CPDEContent.h"
#include "Libraries/Corvale/Pde/CPDEForm.h"
#include "Libraries/Corvale/Utilities/CAcroMatrix.h"

class UAcroFormUtils {
public:
    // True when no image was found; when found, `matrix` is the image's
    // matrix followed by those of the forms between `form` and it (not
    // `form`'s own).
    static unsigned char GetFirstImageInForm(CPDEForm& form, CAcroMatrix& matrix);
    // The same for `form` as a top-level element of the page content,
    // `form`'s own matrix included.
    static unsigned char GetFirstImageInFormOnPage(CPDEContent* pageContent, host::PDEForm form, CAcroMatrix& matrix);
};
