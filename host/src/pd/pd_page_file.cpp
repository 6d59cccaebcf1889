// Page files written straight from the source's objects (see
// host/page_files.h). The objects are numbered as they are first reached,
// in the order page insertion copies them: the pages, what their entries
// reach, then page by page the annotations and what they reach.
#include "host/page_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <random>
#include <stdexcept>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFExc.hh>

#include "cos/cos_helpers.h"
#include "nav/nav_util.h"
#include "pd/insert_parts.h"
#include "pd/save_files.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using namespace detail;

// Attributes a page may take from its ancestors; a page written alone gets
// them on itself.
const std::vector<std::string>& inheritedKeys()
{
    static const std::vector<std::string> keys{"/Resources", "/MediaBox", "/CropBox", "/Rotate"};
    return keys;
}
// Direct objects nest only as deep as a parser allows; this bounds the walk.
constexpr int MaxDirectDepth = 256;

bool isPlainNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '-' || c == '+' || c == '*' || c == ',' || c == ';' || c == '\'' || c == '"' || c == ':' || c == '@' ||
           c == '!' || c == '&' || c == '^' || c == '`' || c == '|' || c == '~' || c == '=' || c == '?' || c == '$';
}

// A name (with its slash) as a file writes it.
void appendName(std::string& out, const std::string& name)
{
    bool plain = name.size() > 1 && name[0] == '/';
    for (size_t i = 1; plain && i < name.size(); ++i)
        plain = isPlainNameChar(name[i]);
    if (plain)
        out += name;
    else
        out += QPDFObjectHandle::newName(name).unparse();
}

// One output file in the making: the numbers given, the objects still to
// write, and the bytes written so far.
class PageFileWriter {
public:
    PageFileWriter(DocState& source, const std::vector<int>& pages, const PageFileOptions& options, FileOutput& output)
        : m_source(source), m_qpdf(source.document()), m_pageIndices(pages), m_options(options), m_output(output)
    {
    }

    void write();

private:
    int reserve()
    {
        m_offsets.push_back(0);
        return static_cast<int>(m_offsets.size()) - 1;
    }
    void put(const std::string& bytes)
    {
        m_output.write(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        m_written += bytes.size();
    }
    void putObject(int number, const std::string& body)
    {
        m_offsets[static_cast<size_t>(number)] = m_written;
        put(std::to_string(number) + " 0 obj\n" + body + "\nendobj\n");
    }

    // Appends `item` as the file writes it; references become this file's
    // numbers (reached objects are queued).
    void append(std::string& out, QPDFObjectHandle item, int depth);
    // The same for the object itself, indirect or not.
    void appendValue(std::string& out, QPDFObjectHandle item, int depth);
    void appendReference(std::string& out, QPDFObjectHandle item);
    // Appends "key value" unless the value comes out null.
    void appendEntry(std::string& out, const std::string& key, QPDFObjectHandle value, int depth);
    void writeQueued(QPDFObjectHandle source, int number);
    void drain();
    void writePage(size_t slot);
    void writeAnnotations(size_t slot);
    // The outline's root and items; answers the root's number.
    int writeOutline();
    bool leftOut(QPDFObjectHandle annot) const;

    DocState& m_source;
    QPDF& m_qpdf;
    const std::vector<int>& m_pageIndices;
    const PageFileOptions& m_options;
    FileOutput& m_output;
    size_t m_written = 0;
    // Offsets by object number; number 0 is the free head.
    std::vector<size_t> m_offsets{0};
    std::vector<QPDFObjectHandle> m_pages;
    std::vector<int> m_pageNumbers;
    ObjGenMap<int> m_numbers;
    ObjGenMap<int> m_pageNumberOf;
    ObjGenMap<int> m_overrides;
    // Per page, the numbers of its annotations' copies.
    std::vector<std::vector<int>> m_annotNumbers;
    std::deque<std::pair<QPDFObjectHandle, int>> m_pending;
};

bool PageFileWriter::leftOut(QPDFObjectHandle annot) const
{
    if (m_options.leaveOutAnnotSubtypes.empty())
        return false;
    QPDFObjectHandle subtype = annot.getKey("/Subtype");
    if (!subtype.isName())
        return false;
    const std::string name = subtype.getName().substr(1);
    for (const std::string& out : m_options.leaveOutAnnotSubtypes)
        if (out == name)
            return true;
    return false;
}

void PageFileWriter::appendReference(std::string& out, QPDFObjectHandle item)
{
    const QPDFObjGen og = item.getObjGen();
    int number = 0;
    if (auto hit = m_overrides.find(og); hit != m_overrides.end()) {
        number = hit->second;
    } else if (auto known = m_numbers.find(og); known != m_numbers.end()) {
        number = known->second;
    } else if (item.isDictionary() && (m_source.hasPage(og) || hasName(item, "/Type", "/Page"))) {
        // A page of this file answers for itself; any other page is left out.
        auto page = m_pageNumberOf.find(og);
        number = page == m_pageNumberOf.end() ? 0 : page->second;
    } else if (hasName(item, "/Type", "/Pages") || item.isNull()) {
        number = 0;
    } else {
        number = reserve();
        m_numbers[og] = number;
        m_pending.emplace_back(item, number);
    }
    if (number == 0)
        out += "null";
    else
        out += std::to_string(number) + " 0 R";
}

void PageFileWriter::append(std::string& out, QPDFObjectHandle item, int depth)
{
    if (item.isIndirect())
        appendReference(out, item);
    else
        appendValue(out, item, depth);
}

void PageFileWriter::appendValue(std::string& out, QPDFObjectHandle item, int depth)
{
    if (depth > MaxDirectDepth)
        raise(errors::CosBadObject, "objects nested too deeply");
    switch (item.getTypeCode()) {
    case ::ot_dictionary:
        out += "<<";
        for (auto& [key, value] : item.ditems())
            appendEntry(out, key, value, depth + 1);
        out += " >>";
        return;
    case ::ot_array: {
        out += "[";
        for (auto& value : item.aitems()) {
            out += ' ';
            append(out, value, depth + 1);
        }
        out += " ]";
        return;
    }
    case ::ot_name:
        appendName(out, item.getName());
        return;
    case ::ot_integer:
        out += std::to_string(item.getIntValue());
        return;
    case ::ot_boolean:
    case ::ot_real:
    case ::ot_string:
        out += item.unparse();
        return;
    default:
        out += "null";
        return;
    }
}

void PageFileWriter::appendEntry(std::string& out, const std::string& key, QPDFObjectHandle value, int depth)
{
    if (value.isNull())
        return;
    const size_t start = out.size();
    out += ' ';
    appendName(out, key);
    out += ' ';
    const size_t valueStart = out.size();
    append(out, value, depth);
    // A key whose value is null is no entry.
    if (out.compare(valueStart, std::string::npos, "null") == 0)
        out.resize(start);
}

void PageFileWriter::writeQueued(QPDFObjectHandle source, int number)
{
    std::string body;
    if (source.isStream()) {
        std::shared_ptr<Buffer> data = source.getRawStreamData();
        body += "<<";
        for (auto& [key, value] : source.getDict().ditems())
            if (key != "/Length")
                appendEntry(body, key, value, 1);
        body += " /Length " + std::to_string(data->getSize()) + " >>\nstream\n";
        m_offsets[static_cast<size_t>(number)] = m_written;
        put(std::to_string(number) + " 0 obj\n" + body);
        m_output.write(data->getBuffer(), data->getSize());
        m_written += data->getSize();
        put("\nendstream\nendobj\n");
        return;
    }
    appendValue(body, source, 0);
    putObject(number, body);
}

void PageFileWriter::drain()
{
    while (!m_pending.empty()) {
        auto [source, number] = m_pending.front();
        m_pending.pop_front();
        writeQueued(source, number);
    }
}

void PageFileWriter::writePage(size_t slot)
{
    QPDFObjectHandle page = m_pages[slot];
    std::string body = "<<";
    for (auto& [key, value] : page.ditems()) {
        if (key == "/Parent" || key == "/Annots" || key == "/B" || key == "/Type")
            continue;
        appendEntry(body, key, value, 1);
    }
    // The attributes the page does not have, taken from its nearest
    // ancestor that has them, in one walk up the tree.
    std::vector<const std::string*> missing;
    for (const std::string& key : inheritedKeys())
        if (page.getKey(key).isNull())
            missing.push_back(&key);
    QPDFObjectHandle node = page.getKey("/Parent");
    for (int depth = 1; !missing.empty() && depth < MaxPageTreeDepth && node.isDictionary(); ++depth) {
        for (auto key = missing.begin(); key != missing.end();) {
            QPDFObjectHandle value = node.getKey(**key);
            if (value.isNull()) {
                ++key;
                continue;
            }
            appendEntry(body, **key, value, 1);
            key = missing.erase(key);
        }
        node = node.getKey("/Parent");
    }
    body += " /Type /Page /Parent 2 0 R";
    if (page.getKey("/Annots").isArray()) {
        // Numbers for this page's own copies of its annotations, given now
        // and filled by writeAnnotations.
        body += " /Annots [";
        for (auto& annot : page.getKey("/Annots").aitems()) {
            if (!annot.isDictionary() || leftOut(annot))
                continue;
            m_annotNumbers[slot].push_back(reserve());
            body += ' ' + std::to_string(m_annotNumbers[slot].back()) + " 0 R";
        }
        body += " ]";
    }
    body += " >>";
    putObject(m_pageNumbers[slot], body);
}

void PageFileWriter::writeAnnotations(size_t slot)
{
    QPDFObjectHandle page = m_pages[slot];
    QPDFObjectHandle annots = page.getKey("/Annots");
    if (!annots.isArray())
        return;
    // Popups, parents and replies among the page's annotations point at the
    // page's own copies; /P at this very page.
    m_overrides.clear();
    m_overrides[page.getObjGen()] = m_pageNumbers[slot];
    std::vector<std::pair<QPDFObjectHandle, int>> copies;
    for (auto& annot : annots.aitems()) {
        if (!annot.isDictionary() || leftOut(annot))
            continue;
        // The numbers writePage gave, in the same order.
        const int number = m_annotNumbers[slot][copies.size()];
        if (annot.isIndirect())
            m_overrides[annot.getObjGen()] = number;
        copies.emplace_back(annot, number);
    }
    for (auto& [annot, number] : copies) {
        std::string body = "<<";
        for (auto& [key, value] : annot.ditems())
            if (key != "/P")
                appendEntry(body, key, value, 1);
        body += " /P " + std::to_string(m_pageNumbers[slot]) + " 0 R >>";
        putObject(number, body);
    }
    drain();
    m_overrides.clear();
}

void PageFileWriter::write()
{
    const std::vector<QPDFObjectHandle>& all = m_source.pages();
    put("%PDF-1.3\n%\xbf\xf7\xa2\xfe\n");
    const int catalog = reserve();
    const int tree = reserve();
    for (int index : m_pageIndices) {
        m_pages.push_back(all[static_cast<size_t>(index)]);
        m_pageNumbers.push_back(reserve());
        // A page listed twice is answered by its last copy.
        m_pageNumberOf[m_pages.back().getObjGen()] = m_pageNumbers.back();
    }
    m_annotNumbers.resize(m_pages.size());
    for (size_t slot = 0; slot < m_pages.size(); ++slot)
        writePage(slot);
    drain();
    for (size_t slot = 0; slot < m_pages.size(); ++slot)
        writeAnnotations(slot);

    std::string kids;
    for (int number : m_pageNumbers)
        kids += ' ' + std::to_string(number) + " 0 R";
    putObject(tree, "<< /Count " + std::to_string(m_pageNumbers.size()) + " /Kids [" + kids + " ] /Type /Pages >>");
    const int outline = m_options.outline.empty() ? 0 : writeOutline();
    putObject(catalog, (outline ? "<< /Outlines " + std::to_string(outline) + " 0 R" : std::string("<<")) + " /Pages " +
                           std::to_string(tree) + " 0 R /Type /Catalog /Version /1.7 >>");
    int info = 0;
    if (!m_options.info.empty()) {
        std::map<std::string, std::string> entries;
        for (const auto& [key, text] : m_options.info)
            entries["/" + key] = text;
        std::string body = "<<";
        for (const auto& [key, text] : entries) {
            body += ' ';
            appendName(body, key);
            body += ' ' + QPDFObjectHandle::newString(text).unparse();
        }
        info = reserve();
        putObject(info, body + " >>");
    }

    // The file's identifier: sixteen random bytes, both halves alike as
    // for a file written the first time.
    thread_local std::mt19937_64 random{std::random_device{}()};
    char hex[33];
    std::snprintf(hex, sizeof hex, "%016llx%016llx", static_cast<unsigned long long>(random()),
                  static_cast<unsigned long long>(random()));
    const std::string id = std::string("<") + hex + ">";
    const size_t xref = m_written;
    std::string table = "xref\n0 " + std::to_string(m_offsets.size()) + "\n0000000000 65535 f \n";
    char line[24];
    for (size_t number = 1; number < m_offsets.size(); ++number) {
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", m_offsets[number]);
        table += line;
    }
    table += "trailer\n<< /Root " + std::to_string(catalog) + " 0 R /Size " + std::to_string(m_offsets.size());
    if (info)
        table += " /Info " + std::to_string(info) + " 0 R";
    table += " /ID [" + id + id + "] >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    put(table);
}

int PageFileWriter::writeOutline()
{
    const std::vector<PageFileBookmark>& items = m_options.outline;
    const size_t count = items.size();
    const int root = reserve();
    std::vector<int> numbers(count);
    for (int& number : numbers)
        number = reserve();
    // Children in order, per item; the root's at the end.
    std::vector<std::vector<size_t>> children(count + 1);
    for (size_t index = 0; index < count; ++index) {
        const int parent = items[index].parent;
        if (parent >= static_cast<int>(index))
            raise(errors::BadParameter, "an outline item's parent comes after it");
        children[parent < 0 ? count : static_cast<size_t>(parent)].push_back(index);
    }
    // What each item shows when open: its children and what its open
    // children show (children come after their parents, so backwards; the
    // root last).
    std::vector<int> shown(count + 1, 0);
    const auto tally = [&](size_t index) {
        for (size_t child : children[index])
            shown[index] += 1 + (items[child].open ? shown[child] : 0);
    };
    for (size_t index = count; index-- > 0;)
        tally(index);
    tally(count);
    // Each item's place among its siblings.
    std::vector<size_t> places(count);
    for (const std::vector<size_t>& siblings : children)
        for (size_t place = 0; place < siblings.size(); ++place)
            places[siblings[place]] = place;
    const auto ref = [](int number) { return " " + std::to_string(number) + " 0 R"; };
    const auto links = [&](size_t index) {
        std::string text;
        if (!children[index].empty())
            text += " /First" + ref(numbers[children[index].front()]) + " /Last" + ref(numbers[children[index].back()]);
        return text;
    };
    for (size_t index = 0; index < count; ++index) {
        const PageFileBookmark& item = items[index];
        std::string body = "<<";
        QPDFObjectHandle action = item.action.handle();
        if (action.isArray()) {
            body += " /A << /D ";
            append(body, action, 1);
            body += " /S /GoTo >>";
        } else if (action.isDictionary()) {
            appendEntry(body, "/A", action, 1);
        } else if (action.isString() || action.isName()) {
            appendEntry(body, "/Dest", action, 1);
        }
        if (item.hasColor) {
            body += " /C ";
            append(body, rgbColorArray(item.color), 1);
        }
        if (shown[index] != 0)
            body += " /Count " + std::to_string(item.open ? shown[index] : -shown[index]);
        if (item.style != 0)
            body += " /F " + std::to_string(item.style);
        body += links(index);
        const std::vector<size_t>& siblings = children[item.parent < 0 ? count : static_cast<size_t>(item.parent)];
        const size_t place = places[index];
        if (place + 1 < siblings.size())
            body += " /Next" + ref(numbers[siblings[place + 1]]);
        body += " /Parent" + ref(item.parent < 0 ? root : numbers[static_cast<size_t>(item.parent)]);
        if (place > 0)
            body += " /Prev" + ref(numbers[siblings[place - 1]]);
        body += " /Title " + QPDFObjectHandle::newString(item.title).unparse() + " >>";
        putObject(numbers[index], body);
    }
    drain();
    putObject(root, "<< /Count " + std::to_string(shown[count]) + links(count) + " /Type /Outlines >>");
    return root;
}

// Whether the pages need more than this writer does.
bool needsGeneralWay(QPDF& qpdf, const std::vector<QPDFObjectHandle>& all, const std::vector<int>& pages)
{
    if (qpdf.isEncrypted())
        return true;
    const bool threads = catalogOf(qpdf).getKey("/Threads").isArray();
    for (int index : pages) {
        QPDFObjectHandle page = all[static_cast<size_t>(index)];
        QPDFObjectHandle beads = page.getKey("/B");
        if (threads && beads.isArray() && beads.getArrayNItems() > 0)
            return true;
        QPDFObjectHandle annots = page.getKey("/Annots");
        if (!annots.isArray())
            continue;
        for (auto& annot : annots.aitems())
            if (isWidget(annot))
                return true;
    }
    return false;
}

} // namespace

PageFileResult writePageFile(const PDDoc& source, const std::vector<int>& pages, const ASPathName& path,
                             const PageFileOptions& options)
{
    DocState& state = openState(source);
    QPDF& qpdf = state.document();
    const int count = static_cast<int>(translateErrors(errors::PDBadObject, [&] { return state.pages().size(); }));
    for (int index : pages)
        if (index < 0 || index >= count)
            raise(errors::PDPageRange, "source page " + std::to_string(index) + " of " + std::to_string(count));
    if (translateErrors(errors::PDBadObject, [&] { return needsGeneralWay(qpdf, state.pages(), pages); }))
        return PageFileResult::NotDirect;
    if (path.isNull())
        raise(errors::PDDocSave, "no path");
    fs::path target(path.path());
    if (target.is_relative())
        target = fs::absolute(target);
    // A folder that is missing fails the temporary file's creation below.
    struct stat status {};
    if (::lstat(target.c_str(), &status) == 0)
        return PageFileResult::NameTaken;

    std::string temporary = (target.parent_path() / ("." + target.filename().string() + ".saving-XXXXXX")).string();
    const int descriptor = createTemporary(temporary, 0666);
    if (descriptor < 0)
        raise(errors::PDDocSave, target.string() + ": " + std::strerror(errno));
    try {
        try {
            FileOutput output(descriptor);
            PageFileWriter writer(state, pages, options, output);
            writer.write();
            output.flush();
        } catch (...) {
            ::close(descriptor);
            throw;
        }
        if (::close(descriptor) != 0)
            raise(errors::PDDocSave, target.string() + ": " + std::strerror(errno));
    } catch (const HostError&) {
        ::unlink(temporary.c_str());
        throw;
    } catch (const std::exception& failure) {
        ::unlink(temporary.c_str());
        // What qpdf could not read is the source's fault; the rest the file's.
        if (dynamic_cast<const QPDFExc*>(&failure) || dynamic_cast<const std::logic_error*>(&failure))
            raise(errors::PDBadObject, failure.what());
        raise(errors::PDDocSave, target.string() + ": " + failure.what());
    }
    if (!placeWithoutReplacing(temporary, target.string()))
        return PageFileResult::NameTaken;
    return PageFileResult::Written;
}

} // namespace host
