/*
 * Builds the set of troublesome PDFs the sweep tests open. Most of them start as the fixture's
 * three plain text pages, are loaded into qpdf, reshaped by one of the graph builders below and
 * written back out as bytes. Damage that a writer would undo, such as a wrong cross-reference
 * offset or garbled stream data, is applied afterwards to those bytes. writeHostilePdfs puts them
 * in a scratch folder beside cut or damaged copies of the file latexManual() names.
 * copyRepositoryPdfs gathers the PDFs kept in the source tree. Both answer the file names the
 * sweeps then open.
 */
#include "HostilePdfs.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "DamagedPdf.h"
#include "PdfFixtures.h"

namespace testsupport {
namespace {

std::string bytesOf(QPDF& pdf)
{
    // The writer lays every object out afresh, so the cross-reference table of the result matches
    // the objects as changed.
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.write();
    std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

// A document of the fixture's text pages, changed by `change`; its bytes.
std::string changed(const std::function<void(QPDF&)>& change)
{
    // Fresh bytes on each call, so every variant starts from the same untouched three pages and no
    // change leaks into the next one.
    const std::string plain = testsupport::PdfBuilder().pages(3).bytes();
    QPDF pdf;
    pdf.processMemoryFile("plain", plain.data(), plain.size());
    change(pdf);
    return bytesOf(pdf);
}

// The cross-reference table's offset made wrong: readers rebuild the table.
std::string withWrongCrossReferenceOffset(std::string bytes)
{
    // 10 is the length of "startxref\n". The digits after it, up to the next newline, become 17:
    // "startxref\n1234\n%%EOF" turns into "startxref\n17\n%%EOF". rfind takes the last such
    // keyword, the one a reader starts from. This relies on the writer ending that line with a
    // bare newline.
    const size_t at = bytes.rfind("startxref\n");
    const size_t end = bytes.find('\n', at + 10);
    return bytes.replace(at + 10, end - at - 10, "17");
}

// The middle of the first compressed stream overwritten.
std::string withGarbledStream(std::string bytes)
{
    // The first "stream\n" after the first /FlateDecode is taken as the start of that stream's
    // data; 7 is the length of the keyword with its newline.
    const size_t stream = bytes.find("stream\n", bytes.find("/FlateDecode"));
    const size_t end = bytes.find("endstream", stream);
    // Up to eight bytes are overwritten, starting a third of the way into the data and stopping at
    // endstream. With "stream\n" at 100 and "endstream" at 400, the data runs from 107 and is 293
    // bytes long. A third of that is 97, so bytes 204 to 211 become 'x'.
    const size_t middle = stream + 7 + (end - stream - 7) / 3;
    for (size_t at = middle; at < middle + 8 && at < end; ++at)
        bytes[at] = 'x';
    return bytes;
}

// A chain of `depth` nodes each of which names the next one twice: a walk
// that does not remember where it has been visits 2^depth nodes. The last
// node is made by `leaf`.
QPDFObjectHandle sharedChain(QPDF& pdf, int depth, const std::string& leaf)
{
    // The leaf is made indirect so that both /Kids entries of the first parent name one object
    // rather than two copies.
    QPDFObjectHandle node = pdf.makeIndirectObject(QPDFObjectHandle::parse(leaf));
    for (int level = 0; level < depth; ++level) {
        QPDFObjectHandle parent = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        QPDFObjectHandle kids = QPDFObjectHandle::newArray();
        kids.appendItem(node);
        kids.appendItem(node);
        parent.replaceKey("/Kids", kids);
        // Each node gets one /Parent, the level just above it, so a walk upward is short. A walk
        // downward through /Kids doubles at each level: depth 40 gives 2^40, about 1.1 trillion,
        // leaf visits.
        node.replaceKey("/Parent", parent);
        node = parent;
    }
    // The top node has no /Parent; callers hang it under a form's field list or a page's
    // annotations.
    return node;
}

void formOfSharedFields(QPDF& pdf)
{
    QPDFObjectHandle fields = QPDFObjectHandle::newArray();
    // The whole 40-level chain hangs under one entry of /Fields. /NeedAppearances true asks a
    // viewer to build the fields' appearances, which means reaching each field.
    fields.appendItem(sharedChain(pdf, 40, "<< /T (leaf) /FT /Tx >>"));
    pdf.getRoot().replaceKey("/AcroForm", QPDFObjectHandle::parse("<< /NeedAppearances true >>"));
    pdf.getRoot().getKey("/AcroForm").replaceKey("/Fields", fields);
}

void widgetOverSharedFields(QPDF& pdf)
{
    // The leaf is already a complete text-field widget. The top node also becomes a widget with a
    // rectangle, so the chain is reached from page 1's annotations, whose list it replaces, with
    // no form dictionary at all.
    QPDFObjectHandle top = sharedChain(pdf, 40, "<< /T (leaf) /FT /Tx /Type /Annot /Subtype /Widget /Rect [0 0 50 20] >>");
    top.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
    top.replaceKey("/Subtype", QPDFObjectHandle::newName("/Widget"));
    top.replaceKey("/Rect", QPDFObjectHandle::parse("[0 0 50 20]"));
    QPDFObjectHandle annots = QPDFObjectHandle::newArray();
    annots.appendItem(top);
    QPDFObjectHandle page = pdf.getAllPages().at(0);
    page.replaceKey("/Annots", annots);
}

void circularFields(QPDF& pdf)
{
    // Two fields, each the other's only kid and its parent, with /Fields naming only a. A walk
    // down /Kids or up /Parent comes back to its start after two steps and never reaches an end.
    QPDFObjectHandle a = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /T (a) >>"));
    QPDFObjectHandle b = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /T (b) >>"));
    QPDFObjectHandle kidsOfA = QPDFObjectHandle::newArray();
    kidsOfA.appendItem(b);
    QPDFObjectHandle kidsOfB = QPDFObjectHandle::newArray();
    kidsOfB.appendItem(a);
    a.replaceKey("/Kids", kidsOfA);
    b.replaceKey("/Kids", kidsOfB);
    b.replaceKey("/Parent", a);
    a.replaceKey("/Parent", b);
    QPDFObjectHandle fields = QPDFObjectHandle::newArray();
    fields.appendItem(a);
    pdf.getRoot().replaceKey("/AcroForm", QPDFObjectHandle::newDictionary());
    pdf.getRoot().getKey("/AcroForm").replaceKey("/Fields", fields);
}

// Forms drawing the form below them twice, 40 deep: 2^40 words.
void formsInsideForms(QPDF& pdf)
{
    QPDFObjectHandle page = pdf.getAllPages().at(0);
    QPDFObjectHandle font = page.getKey("/Resources").getKey("/Font");
    // The word is set in the page's first font, under its resource name with the leading slash cut
    // off. This needs page 1 to have at least one font, as the fixture's text pages do.
    const std::string fontName = font.getKeys().begin()->substr(1);
    QPDFObjectHandle below;
    // Levels 0 to 40 make 41 forms. Level 0 shows one word, and each higher level draws the level
    // below twice, the second copy shifted one unit right. Drawing the top form therefore paints
    // 2^40 words.
    for (int level = 0; level <= 40; ++level) {
        const std::string content = level == 0 ? "BT /" + fontName + " 10 Tf 10 10 Td (Word) Tj ET"
                                               : "q /X Do Q q 1 0 0 1 1 0 cm /X Do Q";
        QPDFObjectHandle form = pdf.newStream(content);
        QPDFObjectHandle dict = form.getDict();
        dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
        dict.replaceKey("/BBox", QPDFObjectHandle::parse("[0 0 600 800]"));
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/Font", font);
        if (level > 0) {
            QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
            xobjects.replaceKey("/X", below);
            resources.replaceKey("/XObject", xobjects);
        }
        dict.replaceKey("/Resources", resources);
        below = form;
    }
    QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
    xobjects.replaceKey("/Top", below);
    page.getKey("/Resources").replaceKey("/XObject", xobjects);
    // false appends the drawing of /Top after the page's existing content. The page's /XObject
    // resources now hold this single top form.
    page.addPageContents(pdf.newStream("q /Top Do Q"), false);
}

// One page object listed three times in the page tree.
void pageListedThrice(QPDF& pdf)
{
    QPDFObjectHandle pages = pdf.getRoot().getKey("/Pages");
    // Pages two and three drop out of the tree. /Count is set to 3 to match the three entries,
    // which are all one object whose /Parent still names this node.
    QPDFObjectHandle first = pages.getKey("/Kids").getArrayItem(0);
    QPDFObjectHandle kids = QPDFObjectHandle::newArray();
    for (int i = 0; i < 3; ++i)
        kids.appendItem(first);
    pages.replaceKey("/Kids", kids);
    pages.replaceKey("/Count", QPDFObjectHandle::newInteger(3));
}

// Info entries of a megabyte each and a page 14400 points square.
void hugeInfoAndPage(QPDF& pdf)
{
    QPDFObjectHandle info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    for (const char* key : {"/Title", "/Subject", "/Author", "/Keywords"})
        info.replaceKey(key, QPDFObjectHandle::newString(std::string(1 << 20, 'I')));
    pdf.getTrailer().replaceKey("/Info", info);
    QPDFObjectHandle page = pdf.getAllPages().at(0);
    page.replaceKey("/MediaBox", QPDFObjectHandle::parse("[0 0 14400 14400]"));
}

} // namespace

void writeDeepOutlinePdf(const std::string& path, int levels)
{
    const std::string plain = testsupport::PdfBuilder().pages(2).bytes();
    QPDF pdf;
    pdf.processMemoryFile("plain", plain.data(), plain.size());
    const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    // Destinations name page objects directly as [page /Fit]: every "z" item points at page 1 and
    // every "a" item at page 2.
    auto fitOn = [&pages](size_t page) {
        QPDFObjectHandle dest = QPDFObjectHandle::newArray();
        dest.appendItem(pages[page].getObjectHandle());
        dest.appendItem(QPDFObjectHandle::newName("/Fit"));
        return dest;
    };
    // The root's /Count 2 counts the two items of level 0, z0 and a0. They are the only items
    // shown while every z below them is closed.
    QPDFObjectHandle root = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines /Count 2 >>"));
    QPDFObjectHandle parent = root;
    for (int level = 0; level < levels; ++level) {
        QPDFObjectHandle z = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        QPDFObjectHandle a = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        z.replaceKey("/Title", QPDFObjectHandle::newUnicodeString("z" + std::to_string(level)));
        a.replaceKey("/Title", QPDFObjectHandle::newUnicodeString("a" + std::to_string(level)));
        z.replaceKey("/Dest", fitOn(0));
        a.replaceKey("/Dest", fitOn(1));
        z.replaceKey("/Parent", parent);
        a.replaceKey("/Parent", parent);
        z.replaceKey("/Next", a);
        a.replaceKey("/Prev", z);
        // This level's z and a become the only children of the previous z (of the root at level
        // 0), linked to each other as first and last sibling.
        parent.replaceKey("/First", z);
        parent.replaceKey("/Last", a);
        // In PDF a negative /Count marks an item closed, its magnitude the number of items shown
        // once it is opened. With levels 2 the root holds z0 and a0, z0 (count -2) holds z1 and
        // a1, and z1 has neither children nor a count.
        if (level > 0)
            parent.replaceKey("/Count", QPDFObjectHandle::newInteger(-2));
        parent = z;
    }
    pdf.getRoot().replaceKey("/Outlines", root);
    std::ofstream(path, std::ios::binary) << bytesOf(pdf);
}

std::vector<std::string> writeHostilePdfs(const ScratchFolder& folder)
{
    std::vector<std::string> names;
    // add records each name in writing order and answers its path in the folder, so each write
    // line names its file once.
    const auto add = [&](const std::string& name) {
        names.push_back(name);
        return folder.file(name);
    };
    const auto write = [](const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    };
    write(add("shared-fields.pdf"), changed(formOfSharedFields));
    // The offset is broken after serialising, on the written bytes, since qpdf's writer would put
    // a correct offset back.
    write(add("shared-fields-wrong-xref.pdf"), withWrongCrossReferenceOffset(changed(formOfSharedFields)));
    write(add("shared-widget-fields.pdf"), changed(widgetOverSharedFields));
    write(add("circular-fields.pdf"), changed(circularFields));
    write(add("forms-inside-forms.pdf"), changed(formsInsideForms));
    // The empty change passes the fixture through the same writer as the other variants, so only
    // the garbled bytes set this file apart.
    write(add("garbled-stream.pdf"), withGarbledStream(changed([](QPDF&) {})));
    write(add("page-listed-thrice.pdf"), changed(pageListedThrice));
    write(add("huge-info-and-page.pdf"), changed(hugeInfoAndPage));

    std::ifstream in(latexManual(), std::ios::binary);
    // The whole manual is read into memory; the truncated copy keeps its first half byte for byte.
    const std::string manual((std::istreambuf_iterator<char>(in)), {});
    write(add("manual-truncated.pdf"), manual.substr(0, manual.size() / 2));
    write(add("manual-unreadable-page.pdf"), withUnreadablePageContents(manual, 2));
    writeUnrepairablePdf(add("unrepairable.pdf"));
    writePageTreeLoopPdf(add("page-tree-loop.pdf"));
    // Twelve names, in the order the files were written.
    return names;
}

std::vector<std::string> copyRepositoryPdfs(const ScratchFolder& folder)
{
    namespace fs = std::filesystem;
    const fs::path source(sourceDir());
    std::vector<std::string> names;
    // Each copy is named by its folder's last component and the file's stem, with .pdf added: a
    // seed "abc" in fuzz_words becomes "fuzz_words-abc.pdf". Corpus seeds are copied whatever
    // their extension; files in the other folders are copied only when they end in .pdf.
    const auto copy = [&](const fs::path& file, const std::string& prefix) {
        const std::string name = prefix + "-" + file.stem().string() + ".pdf";
        fs::copy_file(file, folder.file(name), fs::copy_options::overwrite_existing);
        names.push_back(name);
    };
    for (const char* corpus : {"host/fuzz/corpus/fuzz_document", "host/fuzz/corpus/fuzz_navigation",
                               "host/fuzz/corpus/fuzz_words"})
        for (const auto& entry : fs::directory_iterator(source / corpus))
            copy(entry.path(), fs::path(corpus).filename().string());
    for (const char* folderName : {"samples", "tests/data", "tests/SM/SplitNavigation/data"})
        for (const auto& entry : fs::directory_iterator(source / folderName))
            if (entry.path().extension() == ".pdf")
                copy(entry.path(), fs::path(folderName).filename().string());
    // directory_iterator gives no set order, so the names are sorted to keep the list the same
    // from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace testsupport
