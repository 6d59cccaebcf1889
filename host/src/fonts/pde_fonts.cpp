// Font objects kept in a document of their own.
#include "host/pde_fonts.h"

#include <functional>

#include "host/pd.h"

namespace host {

// Shared by the copies of a PDEFont. The dictionary lives in the document home, which is closed
// when the last copy releases this.
struct PDEFont::Data {
    PDDoc home;
    CosObj dictionary;
    FontMetrics metrics;

    ~Data() { closeDocument(home); }
};

namespace {

PDEFont makeFont(const std::function<CosObj(const CosDoc&)>& makeDictionary)
{
    // If building the dictionary or reading its metrics raises, data is released and its
    // destructor closes the new document.
    auto data = std::make_shared<PDEFont::Data>();
    data->home = createDocument();
    data->dictionary = makeDictionary(cosDocOf(data->home));
    // The metrics are read once here, so metrics() never parses the dictionary again.
    data->metrics = fontMetricsOf(data->dictionary);
    return PDEFont(std::move(data));
}

} // namespace

// A default-constructed font yields a null CosObj here, where metrics() raises instead.
CosObj PDEFont::cosObj() const { return m_data ? m_data->dictionary : CosObj(); }

const FontMetrics& PDEFont::metrics() const
{
    if (!m_data)
        raise(errors::BadParameter, "no font");
    return m_data->metrics;
}

PDEFont createStandardFont(std::string_view spelling, bool winAnsi)
{
    return makeFont([&](const CosDoc& doc) {
        const CosObj font = makeStandardFontDictionary(doc, spelling);
        // With winAnsi false the /Encoding key is removed, so the font uses its built-in encoding.
        if (winAnsi)
            cosDictPut(font, "Encoding", cosNewName(doc, false, atomFromString("WinAnsiEncoding")));
        else
            cosDictRemove(font, "Encoding");
        return font;
    });
}

PDEFont createSystemFont(const SystemFont& font, bool embed)
{
    return makeFont([&](const CosDoc& doc) { return makeSystemFontDictionary(doc, font, embed); });
}

ASFixedRect textRunBox(const PDEFont& font, std::string_view bytes, double size)
{
    return textRunBox(font.metrics(), bytes, size);
}

} // namespace host
