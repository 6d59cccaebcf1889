// Page files written straight from their sources' objects: the pages,
// their annotations and what they reach, source after source, and at the
// end the page tree, the catalog, the information, the xref and trailer.
#include "pd/page_file_writing.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include <qpdf/Buffer.hh>

#include "pd/insert_parts.h"

namespace host::detail {
namespace {

// Attributes a page may take from its ancestors; a page written alone gets
// them on itself.
const std::vector<std::string>& inheritedKeys()
{
    // Only these keys are copied down from ancestors, because writePage gives every page the one
    // flat tree m_tree as its parent.
    static const std::vector<std::string> keys{"/Resources", "/MediaBox", "/CropBox", "/Rotate"};
    return keys;
}
// Direct objects nest only as deep as a parser allows; this bounds the walk.
constexpr int MaxDirectDepth = 256;
// The cross-reference table goes out in pieces of about this size.
constexpr size_t XrefPieceBytes = 1 << 16;

// These characters go out in a name as they are; any other character sends the name through qpdf's
// unparse, which escapes it.
bool isPlainNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '-' || c == '+' || c == '*' || c == ',' || c == ';' || c == '\'' || c == '"' || c == ':' || c == '@' ||
           c == '!' || c == '&' || c == '^' || c == '`' || c == '|' || c == '~' || c == '=' || c == '?' || c == '$';
}

} // namespace

// The fast path needs a leading '/' and at least one more character. Example: "/Font" is written
// as is, while "/A B" or a bare "/" goes through newName(...).unparse().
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

// The catalog and page tree numbers are reserved first, so every page can name m_tree as its
// /Parent and the trailer can name the catalog, though both are written only in finish.
PageFileWriting::PageFileWriting(FileOutput& output) : m_output(output)
{
    put("%PDF-1.3\n%\xbf\xf7\xa2\xfe\n");
    m_catalog = reserve();
    m_tree = reserve();
}

// Every byte out goes through m_written, because xref offsets and startxref are taken from it.
void PageFileWriting::put(const std::string& bytes)
{
    m_output.write(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    m_written += bytes.size();
}

// The offset is recorded before the object header, which is where an xref entry must point.
void PageFileWriting::putObject(int number, const std::string& body)
{
    m_offsets[static_cast<size_t>(number)] = m_written;
    put(std::to_string(number) + " 0 obj\n" + body + "\nendobj\n");
}

// Both ways of leaving out must give the same answer for writePage, writeAnnotations and
// addFormFields, because all three count kept annotations to line up with m_annotNumbers.
bool PageFileWriting::leftOut(size_t slot, int position, QPDFObjectHandle annot) const
{
    // Positions are keyed by the page's index in its source, not by its slot. They count every
    // /Annots entry, non-dictionaries included.
    if (!m_options->leaveOutAnnotsAt.empty()) {
        const auto listed = m_options->leaveOutAnnotsAt.find(m_pageIndices[slot]);
        if (listed != m_options->leaveOutAnnotsAt.end()
            && std::find(listed->second.begin(), listed->second.end(), position) != listed->second.end())
            return true;
    }
    if (m_options->leaveOutAnnotSubtypes.empty())
        return false;
    QPDFObjectHandle subtype = annot.getKey("/Subtype");
    if (!subtype.isName())
        return false;
    // Subtypes to leave out are listed without the slash: "/Link" is matched as "Link".
    const std::string name = subtype.getName().substr(1);
    for (const std::string& out : m_options->leaveOutAnnotSubtypes)
        if (out == name)
            return true;
    return false;
}

// Writes an indirect object as a reference, choosing the number in priority order: this page's
// annotation copies and the page itself, the one layer group, numbers already given, the file's
// fallback font, pages of this file, shared parts, and finally a new number with the object queued
// for drain. In digest mode it writes the digest text instead.
void PageFileWriting::appendReference(std::string& out, QPDFObjectHandle item)
{
    if (m_digestMode) {
        appendDigestReference(out, item);
        return;
    }
    const QPDFObjGen og = item.getObjGen();
    int number = 0;
    if (auto hit = m_overrides.find(og); hit != m_overrides.end()) {
        number = hit->second;
    } else if (layerWrittenAsOne(item)) {
        number = alwaysShownLayerNumber();
    } else if (auto known = m_numbers.find(og); known != m_numbers.end()) {
        number = known->second;
    } else if (const int fallback = fileFallbackFont(item)) {
        number = fallback;
    } else if (item.isDictionary() && ((m_source && m_source->hasPage(og)) || hasName(item, "/Type", "/Page"))) {
        // A page of this file answers for itself; any other page is left out.
        auto page = m_pageNumberOf.find(og);
        // A page that is not among the written pages gets 0, so the reference becomes null and
        // appendEntry drops the entry holding it.
        number = page == m_pageNumberOf.end() ? 0 : page->second;
    } else if (hasName(item, "/Type", "/Pages") || item.isNull()) {
        number = 0;
    } else if (const std::string* digest = m_options && m_options->shareParts ? &digestOf(item, 0) : nullptr;
               digest && !digest->empty()) {
        // A shared part reuses the number of an equal part from an earlier source, and is numbered
        // for this source so later references skip the digest.
        number = sharedNumber(*digest, item);
        numbered(item, number);
    } else {
        // The object is numbered before it is queued, so a cycle back to it finds the number
        // instead of queueing it again.
        number = reserve();
        numbered(item, number);
        m_pending.emplace_back(item, number);
    }
    if (number == 0)
        out += "null";
    else
        out += std::to_string(number) + " 0 R";
}

// Indirect objects become references, while direct ones are written inline.
void PageFileWriting::append(std::string& out, QPDFObjectHandle item, int depth)
{
    if (item.isIndirect())
        appendReference(out, item);
    else
        appendValue(out, item, depth);
}

void PageFileWriting::appendValue(std::string& out, QPDFObjectHandle item, int depth)
{
    // Raising here stops a deeply nested direct object from running the recursion without bound.
    if (depth > MaxDirectDepth)
        raise(errors::CosBadObject, "objects nested too deeply");
    // Even a direct layer group is written as a reference to the file's one always-shown group.
    if (layerWrittenAsOne(item)) {
        appendReference(out, item);
        return;
    }
    switch (item.getTypeCode()) {
    case ::ot_dictionary:
        out += "<<";
        // A copy of the entries in one go: walking qpdf's dictionary items
        // copies its keys and then looks each of them up again. Both give
        // the keys in the same sorted order.
        for (auto& [key, value] : item.getDictAsMap())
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
    // Booleans, reals and strings are written in qpdf's own unparsed form. Any other type, such as
    // null, is written as null.
    case ::ot_boolean:
    case ::ot_real:
    case ::ot_string:
        out += item.unparseResolved();
        return;
    default:
        out += "null";
        return;
    }
}

// Writes " /Key value", or nothing at all when the value is null or comes out as a null reference,
// such as a page left out.
void PageFileWriting::appendEntry(std::string& out, const std::string& key, QPDFObjectHandle value, int depth)
{
    if (value.isNull())
        return;
    const size_t start = out.size();
    out += ' ';
    appendName(out, key);
    out += ' ';
    // Only the value's text is compared with "null", so an entry is dropped exactly when the value
    // itself was written as null.
    const size_t valueStart = out.size();
    append(out, value, depth);
    // A key whose value is null is no entry.
    if (out.compare(valueStart, std::string::npos, "null") == 0)
        out.resize(start);
}

// Writes an object that appendReference queued. Form fields and renamed GoTo actions get their own
// writers, and anything else goes out as a plain value.
void PageFileWriting::writeQueued(QPDFObjectHandle source, int number)
{
    std::string body;
    if (source.isStream()) {
        // Stream data is copied raw, still encoded, so the dictionary keeps its /Filter and
        // /DecodeParms. /Length is replaced by the size of those raw bytes.
        std::shared_ptr<Buffer> data = source.getRawStreamData();
        body += "<<";
        for (auto& [key, value] : source.getDict().getDictAsMap())
            if (key != "/Length")
                appendEntry(body, key, value, 1);
        body += " /Length " + std::to_string(data->getSize()) + " >>\nstream\n";
        // The header and dictionary go out through put, while the data is written directly and
        // counted into m_written by hand so later offsets stay right.
        m_offsets[static_cast<size_t>(number)] = m_written;
        put(std::to_string(number) + " 0 obj\n" + body);
        m_output.write(data->getBuffer(), data->getSize());
        m_written += data->getSize();
        put("\nendstream\nendobj\n");
        return;
    }
    if (!m_fields.empty() && m_fields.count(source.getObjGen())) {
        writeField(source, number);
        return;
    }
    if (!m_renamedActions.empty() && m_renamedActions.count(source.getObjGen()))
        appendAction(body, source, 0);
    else
        appendValue(body, source, 0);
    putObject(number, body);
}

// Writing one object can queue more through appendReference. The loop runs until nothing is left,
// first in first out.
void PageFileWriting::drain()
{
    while (!m_pending.empty()) {
        auto [source, number] = m_pending.front();
        m_pending.pop_front();
        writeQueued(source, number);
    }
}

// Writes the page under the number addPages reserved for its slot.
void PageFileWriting::writePage(size_t slot)
{
    QPDFObjectHandle page = m_pages[slot];
    std::string body = "<<";
    for (auto& [key, value] : page.getDictAsMap()) {
        // /Parent, /Type and /Annots are rewritten below, and /B is not carried.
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
    // Example: a page without /MediaBox or /Rotate, whose parent has /MediaBox and whose
    // grandparent has /Rotate, gets both, each from the nearest node that holds it. The walk stops
    // once nothing is missing or MaxPageTreeDepth is reached.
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
    body += " /Type /Page /Parent " + std::to_string(m_tree) + " 0 R";
    // Annotation numbers are reserved here because the page must name them before they are
    // written. addFormFields and writeAnnotations read them back by counting kept annotations in
    // the same order.
    if (page.getKey("/Annots").isArray()) {
        // Numbers for this page's own copies of its annotations, given now
        // and filled by writeAnnotations.
        body += " /Annots [";
        int position = -1;
        for (auto& annot : page.getKey("/Annots").aitems()) {
            ++position;
            if (!annot.isDictionary() || leftOut(slot, position, annot))
                continue;
            m_annotNumbers[slot].push_back(reserve());
            body += ' ' + std::to_string(m_annotNumbers[slot].back()) + " 0 R";
        }
        body += " ]";
    }
    body += " >>";
    putObject(m_pageNumbers[slot], body);
}

void PageFileWriting::writeAnnotations(size_t slot)
{
    QPDFObjectHandle page = m_pages[slot];
    QPDFObjectHandle annots = page.getKey("/Annots");
    if (!annots.isArray())
        return;
    // Popups, parents and replies among the page's annotations point at the
    // page's own copies; /P at this very page.
    m_overrides.clear();
    // While this page's annotations are written, references to the page or to any of its indirect
    // annotations resolve to this file's copies. A direct annotation still gets its copy, though
    // nothing can refer to it.
    m_overrides[page.getObjGen()] = m_pageNumbers[slot];
    std::vector<std::pair<QPDFObjectHandle, int>> copies;
    int position = -1;
    for (auto& annot : annots.aitems()) {
        ++position;
        if (!annot.isDictionary() || leftOut(slot, position, annot))
            continue;
        // The numbers writePage gave, in the same order.
        const int number = m_annotNumbers[slot][copies.size()];
        if (annot.isIndirect())
            m_overrides[annot.getObjGen()] = number;
        copies.emplace_back(annot, number);
    }
    for (auto& [annot, number] : copies) {
        std::string body = "<<";
        // /P is dropped and rewritten as this page. /Dest and /A follow renamed destinations.
        for (auto& [key, value] : annot.getDictAsMap())
            if (key != "/P")
                appendNavigationEntry(body, key, value);
        body += " /P " + std::to_string(m_pageNumbers[slot]) + " 0 R >>";
        putObject(number, body);
    }
    // drain runs before the overrides are cleared, so objects reached from the annotations that
    // point back at the page or its annotations also get the copies.
    drain();
    m_overrides.clear();
}

// Writes a /Dest or /A entry so it follows the names this source's destinations were given.
// Without renames, or for any other key, it writes a plain entry.
void PageFileWriting::appendNavigationEntry(std::string& out, const std::string& key, QPDFObjectHandle value)
{
    if (m_renames.empty() || (key != "/Dest" && key != "/A")) {
        appendEntry(out, key, value, 1);
        return;
    }
    if (key == "/A") {
        // An indirect GoTo action is only referenced here. Marking it makes writeQueued pass it
        // through appendAction when it is drained.
        if (value.isIndirect() && hasName(value, "/S", "/GoTo"))
            m_renamedActions.insert(value.getObjGen());
        if (value.isIndirect() || !value.isDictionary()) {
            appendEntry(out, key, value, 1);
            return;
        }
        out += " /A ";
        appendAction(out, value, 1);
        return;
    }
    // Only destinations whose names changed are rewritten: strings are looked up by their UTF-8
    // text and names by their name. The rest are written as they were.
    if (value.isString()) {
        const auto found = m_renames.strings.find(value.getUTF8Value());
        if (found != m_renames.strings.end()) {
            out += " /Dest " + QPDFObjectHandle::newUnicodeString(found->second).unparse();
            return;
        }
    } else if (value.isName()) {
        const auto found = m_renames.names.find(value.getName());
        if (found != m_renames.names.end()) {
            out += " /Dest ";
            appendName(out, found->second);
            return;
        }
    }
    appendEntry(out, key, value, 1);
}

// Rewrites a GoTo action's /D through the /Dest rules. Any other action, or a dictionary without
// /S /GoTo, is written unchanged.
void PageFileWriting::appendAction(std::string& out, QPDFObjectHandle action, int depth)
{
    if (!hasName(action, "/S", "/GoTo")) {
        appendValue(out, action, depth);
        return;
    }
    out += "<<";
    for (auto& [key, value] : action.getDictAsMap()) {
        if (key != "/D") {
            appendEntry(out, key, value, depth + 1);
            continue;
        }
        // The action's destination is what a bookmark's /Dest is.
        static const std::string Dest = " /Dest";
        // The entry comes back as " /Dest value", and its prefix is swapped for " /D". Example: "
        // /Dest (a_2)" becomes " /D (a_2)". An empty entry means the destination was null and is
        // left out.
        std::string entry;
        appendNavigationEntry(entry, "/Dest", value);
        if (!entry.empty())
            out += " /D" + entry.substr(Dest.size());
    }
    out += " >>";
}

// Writes the given pages of one source and everything they reach, leaving only state for finish.
// Calls must come one source after another, because the per-source maps are cleared at the end.
void PageFileWriting::addPages(DocState& source, const std::vector<int>& pages,
                               const PageFileWriter::SourceOptions& options)
{
    m_source = &source;
    m_qpdf = &source.document();
    m_options = &options;
    m_layersAsOne = layersCopiedAsOne(*m_qpdf);
    const std::vector<QPDFObjectHandle>& all = source.pages();
    // Names this source gives up are known before its links are written.
    if (options.namedDestinations)
        addNamedDestinations();
    // Every page number is reserved before any page is written, so links from one page to a later
    // one already find its number through m_pageNumberOf.
    for (int index : pages) {
        m_pages.push_back(all[static_cast<size_t>(index)]);
        m_pageIndices.push_back(index);
        m_pageNumbers.push_back(reserve());
        // A page listed twice is answered by its last copy.
        m_pageNumberOf[m_pages.back().getObjGen()] = m_pageNumbers.back();
    }
    m_annotNumbers.resize(m_pages.size());
    for (size_t slot = 0; slot < m_pages.size(); ++slot)
        writePage(slot);
    // Form fields come after writePage, because addFormFields reads the annotation numbers
    // writePage reserved.
    if (options.formFields) {
        addFormFields();
        addFormDefaults();
    }
    if (options.documentScripts)
        addDocumentScripts();
    // The queue is drained before the annotations so the objects of pages and fields are written
    // first. writeAnnotations drains again with its overrides in place.
    drain();
    for (size_t slot = 0; slot < m_pages.size(); ++slot)
        writeAnnotations(slot);
    if (options.sourceBookmarks)
        addSourceOutline(pages);
    addGivenOutline(options.outline);
    drain();
    if (options.namedDestinations) {
        writeNamedDestinationValues();
        drain();
    }
    // The layers of the source that what was written refers to.
    QPDFObjectHandle layers;
    // Only layer groups that were given a number for this source are mapped. The lambda returns 0
    // for the rest.
    if (readLayers(catalogOf(*m_qpdf), &layers) == LayersRead::Sound)
        m_layers.add(layers, [&](QPDFObjectHandle group) {
            const auto number = m_numbers.find(group.getObjGen());
            return number == m_numbers.end() ? 0 : number->second;
        });
    if (m_alwaysShownLayer)
        m_layers.addShown(m_alwaysShownLayer);

    // Page numbers go into the page tree's kids in the order they were written, across all
    // sources.
    m_kids.insert(m_kids.end(), m_pageNumbers.begin(), m_pageNumbers.end());
    // Nothing of the source is held past its pages.
    m_pages.clear();
    m_pageIndices.clear();
    m_pageNumbers.clear();
    m_numbers.clear();
    m_layersAsOne = false;
    m_pageNumberOf.clear();
    m_overrides.clear();
    m_annotNumbers.clear();
    m_renames = {};
    m_renamedActions.clear();
    m_fields.clear();
    m_digests.clear();
    m_digesting.clear();
    m_fallbackTaken.clear();
    // Parts no source has used for SourcesKeepingAPart sources in a row are dropped before
    // m_sources moves on.
    if (options.shareParts)
        forgetUnusedParts();
    ++m_sources;
    m_source = nullptr;
    m_qpdf = nullptr;
    m_options = nullptr;
}

void PageFileWriting::numbered(QPDFObjectHandle item, int number) { m_numbers[item.getObjGen()] = number; }

int PageFileWriting::alwaysShownLayerNumber()
{
    if (!m_alwaysShownLayer) {
        m_alwaysShownLayer = reserve();
        putObject(m_alwaysShownLayer, alwaysShownLayer().unparse());
    }
    return m_alwaysShownLayer;
}

// Ends the file. The outline, name trees, form and layers are written before the catalog because
// the catalog refers to them, then the info dictionary, then the xref table and trailer.
void PageFileWriting::finish(const std::vector<std::pair<std::string, std::string>>& info)
{
    std::string kids;
    for (int number : m_kids)
        kids += ' ' + std::to_string(number) + " 0 R";
    putObject(m_tree, "<< /Count " + std::to_string(m_kids.size()) + " /Kids [" + kids + " ] /Type /Pages >>");
    // Fallback fonts are written only now, after every source has added its glyphs to them.
    writeFallbackFonts();
    const int outline = writeOutline();
    const std::string names = writeNames();
    const std::string form = writeForm();
    const std::string outlines = outline ? " /Outlines " + std::to_string(outline) + " 0 R" : std::string();
    const std::string layers =
        m_layers.empty()
            ? std::string()
            : " /OCProperties " + m_layers.text([](int number) { return std::to_string(number) + " 0 R"; });
    putObject(m_catalog, "<<" + form + names + layers + outlines + " /Pages " + std::to_string(m_tree)
                             + " 0 R /Type /Catalog /Version /1.7 >>");
    int infoNumber = 0;
    // Keys are sorted through the map, and when a key is given twice the later text wins. Each key
    // gets a leading slash: "Title" becomes "/Title".
    if (!info.empty()) {
        std::map<std::string, std::string> entries;
        for (const auto& [key, text] : info)
            entries["/" + key] = text;
        std::string body = "<<";
        for (const auto& [key, text] : entries) {
            body += ' ';
            appendName(body, key);
            body += ' ' + QPDFObjectHandle::newString(text).unparse();
        }
        infoNumber = reserve();
        putObject(infoNumber, body + " >>");
    }

    // The file's identifier: sixteen random bytes, both halves alike as
    // for a file written the first time.
    thread_local std::mt19937_64 random{std::random_device{}()};
    // 33 bytes hold 32 hex digits from two 64-bit values plus the terminator.
    char hex[33];
    std::snprintf(hex, sizeof hex, "%016llx%016llx", static_cast<unsigned long long>(random()),
                  static_cast<unsigned long long>(random()));
    const std::string id = std::string("<") + hex + ">";
    const size_t xref = m_written;
    // Entry 0 is the free head of the list. Every number after it gets an in-use line at its
    // recorded offset, so /Size is m_offsets.size().
    std::string table = "xref\n0 " + std::to_string(m_offsets.size()) + "\n0000000000 65535 f \n";
    char line[24];
    // Written in pieces: the table of a file of a million objects would be
    // twenty megabytes held at once.
    for (size_t number = 1; number < m_offsets.size(); ++number) {
        // Each line is exactly 20 bytes: a ten-digit offset, a space, generation 00000, " n " and
        // a newline.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", m_offsets[number]);
        table += line;
        if (table.size() >= XrefPieceBytes) {
            put(table);
            table.clear();
        }
    }
    table += "trailer\n<< /Root " + std::to_string(m_catalog) + " 0 R /Size " + std::to_string(m_offsets.size());
    if (infoNumber)
        table += " /Info " + std::to_string(infoNumber) + " 0 R";
    table += " /ID [" + id + id + "] >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    put(table);
}

// Returns true when this source's pages cannot go through this writer: the source is encrypted, a
// given page has beads while the catalog has /Threads, or form fields are not carried but a given
// page holds a widget.
bool PageFileWriting::needsGeneralWay(DocState& source, const std::vector<int>& pages, bool formFields)
{
    QPDF& qpdf = source.document();
    const std::vector<QPDFObjectHandle>& all = source.pages();
    if (qpdf.isEncrypted())
        return true;
    const bool threads = catalogOf(qpdf).getKey("/Threads").isArray();
    for (int index : pages) {
        QPDFObjectHandle page = all[static_cast<size_t>(index)];
        QPDFObjectHandle beads = page.getKey("/B");
        if (threads && beads.isArray() && beads.getArrayNItems() > 0)
            return true;
        QPDFObjectHandle annots = page.getKey("/Annots");
        // When form fields are carried, widgets are handled by addFormFields, so annotations need
        // no check.
        if (formFields || !annots.isArray())
            continue;
        for (auto& annot : annots.aitems())
            if (isWidget(annot))
                return true;
    }
    return false;
}

} // namespace host::detail
