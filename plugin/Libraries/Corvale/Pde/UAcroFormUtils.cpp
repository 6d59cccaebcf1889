/*
 * Searches a form's content depth first for its first image and builds the matrix from that image
 * up through the enclosing forms. Both methods answer 0 when an image is found and 1 otherwise.
 * The search itself writes `matrix` only when it succeeds.
 */
#include "Libraries/Corvale/Pde/UAcroFormUtils.h"

unsigned char UAcroFormUtils::GetFirstImageInForm(CPDEForm& form, CAcroMatrix& matrix)
{
    bool found = false;
    host::PDEContent inner = form.GetContent();
    // No content answers not found.
    if (!inner)
        return 1;
    CPDEContent content(inner);
    // Stops at the first image, or at the first inner form that holds one, unlike
    // CPDEForm::GetFirstImage, which keeps the last.
    for (long i = 0; i < content.GetNumElems() && !found; ++i) {
        host::PDEElement element = content.GetElem(i);
        const int32_t type = host::pdeGetType(element);
        if (type == host::pdetype::Image) {
            matrix = CAcroMatrix(host::pdeElementGetMatrix(element));
            found = true;
        } else if (type == host::pdetype::Form) {
            CPDEForm innerForm(element, 1);
            // A failed recursion leaves `matrix` alone, so the loop can go on to the next element.
            if (!GetFirstImageInForm(innerForm, matrix)) {
                // The inner form's matrix is concatenated after the matrix the recursion built
                // from the image up to that form.
                matrix.Concat(CAcroMatrix(*innerForm.GetMatrix()));
                found = true;
            }
        }
    }
    return found ? 0 : 1;
}

unsigned char UAcroFormUtils::GetFirstImageInFormOnPage(CPDEContent* pageContent, host::PDEForm form, CAcroMatrix& matrix)
{
    // Identity is set first, so a form with no image leaves the caller an identity matrix.
    matrix.SetIdentity();
    bool notFound = true;
    for (long i = 0; i < pageContent->GetNumElems() && notFound; ++i) {
        host::PDEElement element = pageContent->GetElem(i);
        // Only top-level elements are compared with `form`, and by handle.
        if (host::pdeGetType(element) != host::pdetype::Form || element != form)
            continue;
        CPDEForm placed(element, 1);
        notFound = GetFirstImageInForm(placed, matrix) != 0;
        if (!notFound)
            matrix.Concat(CAcroMatrix(*placed.GetMatrix()));
    }
    return notFound ? 1 : 0;
}
