// Named destinations of a page file: each source's, under a name of its
// own in the file (a name an earlier source took gets "_2", "_3" ...), as
// page insertion carries them. The names are known before the source's
// links are written, which follow the new names; the values are written
// while the source is at hand, the name tree and /Dests at the end.
#include "pd/insert_parts.h"
#include "pd/page_file_writing.h"

namespace host::detail {

void PageFileWriting::addNamedDestinations()
{
    QPDFObjectHandle catalog = catalogOf(*m_qpdf);
    QPDFObjectHandle names = catalog.getKey("/Names");
    const bool hasTree = names.isDictionary() && names.getKey("/Dests").isDictionary();
    const bool hasDests = catalog.getKey("/Dests").isDictionary();
    if (!hasTree && !hasDests)
        return;
    m_names.any = true;
    m_names.anyDests = m_names.anyDests || hasDests;
    m_renames = takeNamedDestinations(
        *m_qpdf,
        [this](const std::string& name) {
            return m_names.tree.count(name) > 0 || m_names.dests.count("/" + name) > 0;
        },
        [this](bool inTree, const std::string& name, QPDFObjectHandle value) {
            (inTree ? m_names.tree : m_names.dests)[name];
            m_pendingNames.push_back({inTree, name, value});
        });
}

void PageFileWriting::writeNamedDestinationValues()
{
    for (const PendingName& pending : m_pendingNames) {
        std::string value;
        append(value, pending.value, 1);
        (pending.inTree ? m_names.tree : m_names.dests)[pending.name] = std::move(value);
    }
    m_pendingNames.clear();
}

std::string PageFileWriting::writeNames()
{
    if (!m_names.any)
        return {};
    const int tree = reserve();
    std::string body = "<< /Names [";
    for (const auto& [name, value] : m_names.tree)
        body += ' ' + QPDFObjectHandle::newUnicodeString(name).unparse() + ' ' + value;
    putObject(tree, body + " ] >>");
    std::string entries = " /Names << /Dests " + std::to_string(tree) + " 0 R >>";
    if (m_names.anyDests) {
        const int dests = reserve();
        body = "<<";
        for (const auto& [name, value] : m_names.dests) {
            body += ' ';
            appendName(body, name);
            body += ' ' + value;
        }
        putObject(dests, body + " >>");
        entries = " /Dests " + std::to_string(dests) + " 0 R" + entries;
    }
    return entries;
}

} // namespace host::detail
