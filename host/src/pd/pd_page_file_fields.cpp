// Form fields of a page file: the widgets of each source's pages with the
// fields above them, as page insertion carries them; the file's form, which
// names every top field, is written at the end from the fields' numbers.
#include "pd/insert_parts.h"
#include "pd/page_file_writing.h"

namespace host::detail {
namespace {

// The form's field list goes out in pieces of about this size.
constexpr size_t FieldsPieceBytes = 1 << 16;

} // namespace

void PageFileWriting::addFormFields()
{
    for (size_t slot = 0; slot < m_pages.size(); ++slot) {
        QPDFObjectHandle annots = m_pages[slot].getKey("/Annots");
        if (!annots.isArray())
            continue;
        // The annotations writePage gave numbers, in the same order.
        size_t copy = 0;
        int position = -1;
        for (auto& annot : annots.aitems()) {
            ++position;
            if (!annot.isDictionary() || leftOut(slot, position, annot))
                continue;
            const int number = m_annotNumbers[slot][copy++];
            // A widget listed again (on another page) is its first copy.
            if (!isWidget(annot) || !annot.isIndirect() || !m_numbers.try_emplace(annot.getObjGen(), number).second)
                continue;
            // Up to the top field, or to a field another widget reached.
            int top = isField(annot) ? number : 0;
            QPDFObjectHandle node = annot;
            for (int depth = 0; depth < MaxFieldDepth; ++depth) {
                QPDFObjectHandle parent = node.getKey("/Parent");
                if (!parent.isDictionary() || !parent.isIndirect())
                    break;
                if (m_numbers.count(parent.getObjGen())) {
                    top = 0;
                    break;
                }
                const int field = reserve();
                m_numbers[parent.getObjGen()] = field;
                m_fields.insert(parent.getObjGen());
                m_pending.emplace_back(parent, field);
                top = field;
                node = parent;
            }
            if (top != 0)
                m_form.fields.push_back(top);
        }
    }
}

bool PageFileWriting::carriedField(QPDFObjectHandle item) const
{
    return m_fields.count(item.getObjGen()) > 0;
}

void PageFileWriting::writeField(QPDFObjectHandle field, int number)
{
    std::string body = "<<";
    for (auto& [key, value] : field.getDictAsMap())
        if (key != "/Kids")
            appendEntry(body, key, value, 1);
    QPDFObjectHandle kids = field.getKey("/Kids");
    if (kids.isArray()) {
        // Only the kids that lead to widgets of the pages written.
        body += " /Kids [";
        for (auto& kid : kids.aitems()) {
            if (!kid.isIndirect())
                continue;
            const auto known = m_numbers.find(kid.getObjGen());
            if (known != m_numbers.end() && (carriedField(kid) || isWidget(kid)))
                body += ' ' + std::to_string(known->second) + " 0 R";
        }
        body += " ]";
    }
    putObject(number, body + " >>");
}

void PageFileWriting::addFormDefaults()
{
    QPDFObjectHandle form = catalogOf(*m_qpdf).getKey("/AcroForm");
    if (!form.isDictionary())
        return;
    m_form.any = true;
    if (m_form.da.empty() && form.hasKey("/DA")) {
        std::string value;
        append(value, form.getKey("/DA"), 1);
        if (value != "null")
            m_form.da = std::move(value);
    }
    QPDFObjectHandle needAppearances = form.getKey("/NeedAppearances");
    if (needAppearances.isBool() && needAppearances.getBoolValue())
        m_form.needAppearances = true;
    QPDFObjectHandle fonts = form.getKey("/DR").getKey("/Font");
    if (!fonts.isDictionary())
        return;
    for (auto& [name, font] : fonts.getDictAsMap()) {
        if (m_form.fonts.count(name))
            continue;
        std::string value;
        append(value, font, 1);
        if (value != "null")
            m_form.fonts[name] = std::move(value);
    }
}

std::string PageFileWriting::writeForm()
{
    if (!m_form.any && m_form.fields.empty())
        return {};
    const int number = reserve();
    m_offsets[static_cast<size_t>(number)] = m_written;
    std::string piece = std::to_string(number) + " 0 obj\n<<";
    if (!m_form.da.empty())
        piece += " /DA " + m_form.da;
    if (!m_form.fonts.empty()) {
        piece += " /DR << /Font <<";
        for (const auto& [name, font] : m_form.fonts) {
            piece += ' ';
            appendName(piece, name);
            piece += ' ' + font;
        }
        piece += " >> >>";
    }
    piece += " /Fields [";
    for (int field : m_form.fields) {
        piece += ' ' + std::to_string(field) + " 0 R";
        if (piece.size() >= FieldsPieceBytes) {
            put(piece);
            piece.clear();
        }
    }
    piece += " ]";
    if (m_form.needAppearances)
        piece += " /NeedAppearances true";
    put(piece + " >>\nendobj\n");
    return " /AcroForm " + std::to_string(number) + " 0 R";
}

} // namespace host::detail
