// Named destinations of a page file: each source's, under a name of its
// own in the file (a name an earlier source took gets "_2", "_3" ...), as
// page insertion carries them; and the document-level scripts asked for.
// The names are known before the source's links are written, which follow
// the new names; the values are written while the source is at hand, the
// name tree and /Dests at the end.
#include <qpdf/QPDFNameTreeObjectHelper.hh>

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

void PageFileWriting::addDocumentScripts()
{
    QPDFObjectHandle names = catalogOf(*m_qpdf).getKey("/Names");
    QPDFObjectHandle scripts = names.isDictionary() ? names.getKey("/JavaScript") : QPDFObjectHandle::newNull();
    if (!scripts.isDictionary())
        return;
    for (auto& [name, action] : QPDFNameTreeObjectHelper(scripts, *m_qpdf)) {
        if (m_names.scripts.count(name))
            continue;
        std::string value;
        append(value, action, 1);
        m_names.scripts[name] = std::move(value);
    }
}

namespace {

// A name tree of one node holding `values` as written.
std::string nameTreeBody(const std::map<std::string, std::string>& values)
{
    std::string body = "<< /Names [";
    for (const auto& [name, value] : values)
        body += ' ' + QPDFObjectHandle::newUnicodeString(name).unparse() + ' ' + value;
    return body + " ] >>";
}

} // namespace

std::string PageFileWriting::writeNames()
{
    std::string trees;
    if (!m_names.scripts.empty()) {
        const int scripts = reserve();
        putObject(scripts, nameTreeBody(m_names.scripts));
        trees = " /JavaScript " + std::to_string(scripts) + " 0 R";
    }
    if (!m_names.any)
        return trees.empty() ? std::string() : " /Names <<" + trees + " >>";
    const int tree = reserve();
    putObject(tree, nameTreeBody(m_names.tree));
    std::string entries = " /Names << /Dests " + std::to_string(tree) + " 0 R" + trees + " >>";
    std::string body;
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
