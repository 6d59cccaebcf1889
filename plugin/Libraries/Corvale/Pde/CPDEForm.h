// A form XObject placed on a page: made from a content stream, its
// resources and a matrix, and searched for the image it may wrap.
#pragma once

#include "Libraries/Corvale/Pde/CPDEElement.h"

class CPDEForm : public CPDEElement {
public:
    CPDEForm(host::PDEObject form, unsigned char hold) : CPDEElement(static_cast<host::PDEElement>(form), hold) {}
    CPDEForm(host::PDEElement form, unsigned char hold) : CPDEElement(form, hold) {}
    // A new form; its creation reference belongs to the wrapper.
    CPDEForm(const host::CosObj& contents, const host::CosObj& resources, host::ASFixedMatrix* matrix);

    // `contents` is a content stream, or a form XObject placed as it is;
    // a null matrix places the form with the identity.
    void CreateForm(const host::CosObj& contents, const host::CosObj& resources, host::ASFixedMatrix* matrix);
    host::CosObj GetCosObj() override;
    // Any error gives null.
    virtual host::PDEContent GetContent();
    // False when the content, through any depth of one-element forms, is
    // exactly one image.
    virtual unsigned char IsNonSingleImageForm();
    // The last image or form-held image of the content, or null.
    virtual host::PDEElement GetFirstImage();
    virtual host::PDEForm GetOwningFormOfFirstImage();
};
