/*
 * Builds form elements from a content stream or an existing form XObject, and inspects their
 * content for images. CreateForm, and the constructor through it, replace the held object with a
 * newly created form. The queries all start from GetContent, which yields null on any host error.
 * Each nested form is wrapped in a temporary holding CPDEForm so the query can recurse into it.
 * IsNonSingleImageForm recurses directly, while GetFirstImage and GetOwningFormOfFirstImage share
 * the walker lastImageOrForm.
 */
#include "Libraries/Corvale/Pde/CPDEForm.h"

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "Libraries/Corvale/Pde/CPDEContent.h"

CPDEForm::CPDEForm(const host::CosObj& contents, const host::CosObj& resources, host::ASFixedMatrix* matrix)
{
    CreateForm(contents, resources, matrix);
}

void CPDEForm::CreateForm(const host::CosObj& contents, const host::CosObj& resources, host::ASFixedMatrix* matrix)
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditWriteVersion >=PDFEditWriteHFT_VERSION_4");
    host::ASFixedMatrix identity;
    if (!matrix) {
        // The identity is made by the support table of hosts from 7.0 on.
        ORV_REQUIRE_HOST(host::Area::View, 7, 0, "gAcroSupportVersion>=0x00070000");
        // Fixed-point identity [1 0 0 1 0 0]. `identity` lives to the end of the function, so the
        // pointer stays valid through the create call below.
        identity = {host::fixedFromDouble(1.0), 0, 0, host::fixedFromDouble(1.0), 0, 0};
        matrix = &identity;
    }
    // Only a stream can carry a Subtype. Anything else leaves `subtype` null, so isForm is false
    // and the content is wrapped in a new form.
    const host::CosObj subtype = host::cosType(contents) == host::CosType::Stream ? host::cosDictGet(contents, "Subtype")
                                                                                  : host::CosObj();
    const bool isForm = host::cosType(subtype) == host::CosType::Name &&
                        std::string(host::atomToString(host::cosNameValue(subtype))) == "Form";
    // An existing form XObject is placed as it is, and `resources` is not passed. Otherwise the
    // form is built in the document that owns `contents`.
    host::PDEForm made = isForm ? host::pdeFormCreateFromCosObj(contents, *matrix)
                                : host::pdeFormCreate(host::cosDocOf(contents), contents, resources, *matrix);
    // The new form is made before the old object is given back, so a failing create leaves the
    // wrapper holding what it had.
    Release();
    OverwritePDEObject(made);
}

host::CosObj CPDEForm::GetCosObj()
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditReadVersion >=PDFEditReadHFT_VERSION_4");
    return host::pdeFormGetCosObj(*this);
}

host::PDEContent CPDEForm::GetContent()
{
    try {
        ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditReadVersion >=PDFEditReadHFT_VERSION_4");
        return host::pdeFormGetContent(*this);
    } catch (const host::HostError&) {
        return nullptr;
    }
}

unsigned char CPDEForm::IsNonSingleImageForm()
{
    host::PDEContent inner = GetContent();
    // No content, or an error reading it, counts as non-single.
    if (!inner)
        return 1;
    CPDEContent content(inner);
    // Zero elements or several elements mean it is not a lone image; for example, an image plus a
    // path answers 1.
    if (content.GetNumElems() != 1)
        return 1;
    host::PDEElement only = content.GetElem(0);
    const int32_t type = host::pdeGetType(only);
    if (type == host::pdetype::Image)
        return 0;
    // A nested form is recursed into through a holding wrapper, so form, then form, then image
    // answers 0.
    if (type == host::pdetype::Form)
        return CPDEForm(only, 1).IsNonSingleImageForm();
    return 1;
}

// Walks the form's content to the end: the last image, or the answer of the
// last inner form, decides.
template <typename Answer, typename OnImage, typename OnForm>
static Answer lastImageOrForm(CPDEForm& form, OnImage onImage, OnForm onForm)
{
    Answer found = nullptr;
    host::PDEContent inner = form.GetContent();
    if (!inner)
        return nullptr;
    CPDEContent content(inner);
    for (long i = 0; i < content.GetNumElems(); ++i) {
        host::PDEElement element = content.GetElem(i);
        const int32_t type = host::pdeGetType(element);
        if (type == host::pdetype::Image)
            found = onImage(element);
        else if (type == host::pdetype::Form)
            found = onForm(element);
    }
    return found;
}

host::PDEElement CPDEForm::GetFirstImage()
{
    return lastImageOrForm<host::PDEElement>(
        *this, [](host::PDEElement image) { return image; },
        [](host::PDEElement inner) { return CPDEForm(inner, 1).GetFirstImage(); });
}

host::PDEForm CPDEForm::GetOwningFormOfFirstImage()
{
    // The image branch answers this form itself, so the result is the form that directly contains
    // the image found last.
    return lastImageOrForm<host::PDEForm>(
        *this, [this](host::PDEElement) { return static_cast<host::PDEForm>(*this); },
        [](host::PDEElement inner) { return CPDEForm(inner, 1).GetOwningFormOfFirstImage(); });
}
