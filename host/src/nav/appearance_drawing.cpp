#include "nav/appearance_drawing.h"

#include <qpdf/QPDFAnnotationObjectHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include "cos/cos_helpers.h"

namespace host::detail {
namespace {

// The page's own resource dictionary `key` (/XObject, /Properties): an
// inherited or shared one is copied first, so that no other page sees the
// new names.
QPDFObjectHandle ownResources(QPDFObjectHandle page, const char* key)
{
    QPDFObjectHandle resources = QPDFPageObjectHelper(page).getAttribute("/Resources", true);
    if (!resources.isDictionary()) {
        resources = QPDFObjectHandle::newDictionary();
        page.replaceKey("/Resources", resources);
    } else if (resources.isIndirect()) {
        resources = resources.shallowCopy();
        page.replaceKey("/Resources", resources);
    }
    QPDFObjectHandle entries = resources.getKey(key);
    entries = entries.isDictionary() ? entries.shallowCopy() : QPDFObjectHandle::newDictionary();
    resources.replaceKey(key, entries);
    return entries;
}

std::string freeName(QPDFObjectHandle entries, const std::string& stem, int& counter)
{
    std::string name;
    do {
        name = stem + std::to_string(++counter);
    } while (entries.hasKey(name));
    return name;
}

// The name `properties` gives `content`: the one it has already, or a new
// one.
std::string propertyName(QPDFObjectHandle properties, QPDFObjectHandle content, int& counter)
{
    for (const auto& [name, value] : properties.getDictAsMap())
        if (sameHandle(value, content))
            return name;
    const std::string name = freeName(properties, "/FlatOC", counter);
    properties.replaceKey(name, content);
    return name;
}

} // namespace

AppearanceDrawing::AppearanceDrawing(QPDFObjectHandle page, int rotation)
    : m_page(page), m_rotation(rotation), m_xobjects(QPDFObjectHandle::newNull()),
      m_properties(QPDFObjectHandle::newNull())
{
}

std::string AppearanceDrawing::draw(QPDFObjectHandle annot)
{
    QPDFAnnotationObjectHelper helper(annot);
    QPDFObjectHandle appearance = helper.getAppearanceStream("/N");
    if (!appearance.isStream())
        return std::string();
    if (m_xobjects.isNull())
        m_xobjects = ownResources(m_page, "/XObject");
    const std::string name = freeName(m_xobjects, "/FlatField", m_counter);
    std::string drawing = helper.getPageContentForAppearance(name, m_rotation);
    if (drawing.empty())
        return drawing;
    QPDFObjectHandle dict = appearance.getDict();
    dict.replaceKey("/Type", nameObject("XObject"));
    dict.replaceKey("/Subtype", nameObject("Form"));
    m_xobjects.replaceKey(name, appearance);
    // A group or a membership dictionary; anything else a viewer ignores
    // on the annotation, and it is left out here too.
    QPDFObjectHandle content = annot.getKey("/OC");
    if (!content.isDictionary())
        return drawing;
    if (m_properties.isNull())
        m_properties = ownResources(m_page, "/Properties");
    return "/OC " + propertyName(m_properties, content, m_counter) + " BDC\n" + drawing + "EMC\n";
}

} // namespace host::detail
