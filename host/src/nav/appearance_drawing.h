// An annotation's normal appearance drawn into its page's content, as a
// form XObject among the page's resources: what flattening (and any other
// writer that turns annotations into page content) draws with.
#pragma once

#include <string>

#include <qpdf/QPDFObjectHandle.hh>

namespace host::detail {

class AppearanceDrawing {
public:
    // Draws onto `page`, whose /Rotate is `rotation`.
    AppearanceDrawing(QPDFObjectHandle page, int rotation);

    // Puts `annot`'s normal appearance among the page's XObjects and
    // answers the content that draws it where the annotation stands: ""
    // when it shows nothing (no appearance, or hidden or invisible by its
    // flags). An annotation in optional content (/OC) is drawn inside a
    // marked-content span of that same /OC, named among the page's
    // /Properties, so that its layer shows or hides the drawing as it did
    // the annotation.
    std::string draw(QPDFObjectHandle annot);

private:
    QPDFObjectHandle m_page;
    int m_rotation;
    // The page's own resource dictionaries, taken at their first use.
    QPDFObjectHandle m_xobjects;
    QPDFObjectHandle m_properties;
    int m_counter = 0;
};

} // namespace host::detail
