/*
 * Reads a written PDF back with qpdf and the word-box helper, so that tests can check what a
 * contents run produced. It returns three things: outline entries with their depth and target
 * page, the link annotations of one page with their action, and a page's words grouped into lines.
 * SplitEntry then breaks each line into text, dot leader and trailing number. Outline and link
 * destinations go through DestPage, which resolves names through NamedDest and page objects
 * through PageIndexOf to a 0-based index. Each Read function opens the file itself and keeps no
 * state between calls.
 */
#include "TocReadBack.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include "PdfWordBoxes.h"

namespace toctest {

namespace {

// Compares object and generation numbers against the pages in document order, so the result is the
// 0-based index of the first match, or -1 when the target is not a page of this file.
int PageIndexOf(QPDF& pdf, QPDFObjectHandle target)
{
    const std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i].getObjGen() == target.getObjGen())
            return static_cast<int>(i);
    return -1;
}

// Looks in the /Names /Dests name tree first and falls back to the /Dests dictionary of the
// catalog; a dictionary value stands for its /D entry, and a name found in neither yields null.
QPDFObjectHandle NamedDest(QPDF& pdf, const std::string& name)
{
    QPDFObjectHandle names = pdf.getRoot().getKey("/Names");
    if (names.isDictionary() && names.getKey("/Dests").isDictionary()) {
        QPDFNameTreeObjectHelper tree(names.getKey("/Dests"), pdf);
        QPDFObjectHandle value;
        if (tree.findObject(name, value))
            return value.isDictionary() ? value.getKey("/D") : value;
    }
    QPDFObjectHandle dests = pdf.getRoot().getKey("/Dests");
    // Keys of the /Dests dictionary are PDF names, so the lookup name gets its leading slash back.
    if (dests.isDictionary() && dests.hasKey("/" + name)) {
        QPDFObjectHandle value = dests.getKey("/" + name);
        return value.isDictionary() ? value.getKey("/D") : value;
    }
    return QPDFObjectHandle::newNull();
}

// Turns any destination form into a 0-based page, or -1 when it cannot be resolved.
int DestPage(QPDF& pdf, QPDFObjectHandle dest)
{
    // String destinations and name destinations are both looked up by name; a name loses its
    // leading slash first, since NamedDest adds it back where needed.
    if (dest.isString())
        dest = NamedDest(pdf, dest.getUTF8Value());
    else if (dest.isName())
        dest = NamedDest(pdf, dest.getName().substr(1));
    // A null, non-array or empty destination, including a name that was not found, gives -1.
    if (!dest.isArray() || dest.getArrayNItems() == 0)
        return -1;
    QPDFObjectHandle target = dest.getArrayItem(0);
    // An integer first item is taken as the page number as written; otherwise it is a page object
    // reference.
    if (target.isInteger())
        return target.getIntValueAsInt();
    return PageIndexOf(pdf, target);
}

} // namespace

std::vector<OutlineEntry> ReadOutline(const std::string& path)
{
    QPDF pdf;
    pdf.processFile(path.c_str());
    QPDFOutlineDocumentHelper outlines(pdf);
    std::vector<OutlineEntry> entries;
    // A std::function so that the lambda can call itself for the kids; each level's items come in
    // by value.
    std::function<void(std::vector<QPDFOutlineObjectHelper>, int)> walk =
        [&](std::vector<QPDFOutlineObjectHelper> items, int depth) {
            for (QPDFOutlineObjectHelper& item : items) {
                OutlineEntry entry;
                entry.title = item.getTitle();
                entry.depth = depth;
                QPDFObjectHandle dict = item.getObjectHandle();
                // A direct /Dest is preferred; only when it is absent is the /D of a GoTo-style
                // action dictionary used.
                QPDFObjectHandle dest = dict.getKey("/Dest");
                if (dest.isNull() && dict.getKey("/A").isDictionary())
                    dest = dict.getKey("/A").getKey("/D");
                entry.page = DestPage(pdf, dest);
                entries.push_back(entry);
                // Kids are walked right after their parent, so top-level A with child B and
                // sibling C yields A at depth 0, B at depth 1, then C at depth 0.
                walk(item.getKids(), depth + 1);
            }
        };
    walk(outlines.getTopLevelOutlines(), 0);
    return entries;
}

std::vector<LinkAnnot> ReadLinks(const std::string& path, int page)
{
    QPDF pdf;
    pdf.processFile(path.c_str());
    std::vector<LinkAnnot> links;
    std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
    // An out-of-range page, or a page without an /Annots array, gives an empty list rather than an
    // error.
    if (page < 0 || page >= static_cast<int>(pages.size()))
        return links;
    QPDFObjectHandle annots = pages[page].getKey("/Annots");
    if (!annots.isArray())
        return links;
    for (QPDFObjectHandle annot : annots.aitems()) {
        // Only dictionaries whose /Subtype is /Link are read; other annotations are skipped.
        if (!annot.isDictionary() || !annot.getKey("/Subtype").isNameAndEquals("/Link"))
            continue;
        LinkAnnot link;
        QPDFObjectHandle rect = annot.getKey("/Rect");
        // The rectangle stays at zeros unless /Rect has exactly four items, and the corners are
        // kept as written, not normalized.
        if (rect.isArray() && rect.getArrayNItems() == 4) {
            link.left = rect.getArrayItem(0).getNumericValue();
            link.bottom = rect.getArrayItem(1).getNumericValue();
            link.right = rect.getArrayItem(2).getNumericValue();
            link.top = rect.getArrayItem(3).getNumericValue();
        }
        QPDFObjectHandle action = annot.getKey("/A");
        if (action.isDictionary()) {
            QPDFObjectHandle subtype = action.getKey("/S");
            // The action name without its slash, so /URI becomes "URI" and leaves page and file at
            // their defaults.
            link.kind = subtype.isName() ? subtype.getName().substr(1) : "";
            if (link.kind == "GoTo") {
                link.page = DestPage(pdf, action.getKey("/D"));
            } else if (link.kind == "GoToR" || link.kind == "Launch") {
                QPDFObjectHandle file = action.getKey("/F");
                // A file specification dictionary is reduced to its own /F string.
                if (file.isDictionary())
                    file = file.getKey("/F");
                link.file = file.isString() ? file.getUTF8Value() : "";
                QPDFObjectHandle dest = action.getKey("/D");
                // For remote targets only an integer first item is read, since a page object of
                // another file cannot be matched here; anything else leaves page at -1.
                if (dest.isArray() && dest.getArrayNItems() > 0 && dest.getArrayItem(0).isInteger())
                    link.page = dest.getArrayItem(0).getIntValueAsInt();
            }
        } else if (!annot.getKey("/Dest").isNull()) {
            link.kind = "GoTo";
            link.page = DestPage(pdf, annot.getKey("/Dest"));
        }
        // Every Link annotation is returned, even one whose kind stays empty.
        links.push_back(link);
    }
    return links;
}

std::vector<TextLine> ReadLines(const std::string& path, int page)
{
    testsupport::PageWords words = testsupport::pdfWordBoxes(path, page);
    // Words whose tops differ by more than one unit go top first; closer ones count as the same
    // line and go left to right.
    std::sort(words.words.begin(), words.words.end(), [](const auto& a, const auto& b) {
        return std::abs(a.yMin - b.yMin) > 1.0 ? a.yMin < b.yMin : a.xMin < b.xMin;
    });
    std::vector<TextLine> lines;
    for (const testsupport::WordBox& word : words.words) {
        // A new line starts when a word's top is more than one unit from the first word of the
        // current line; with tops 100.0, 100.6 and 101.4, the third starts a new line.
        if (lines.empty() || std::abs(lines.back().yMin - word.yMin) > 1.0) {
            lines.emplace_back();
            lines.back().yMin = word.yMin;
        }
        lines.back().words.push_back(word.text);
        // Overwritten for every word, so it ends as the right edge of the line's last word.
        lines.back().xMaxLast = word.xMax;
    }
    return lines;
}

EntryLine SplitEntry(const TextLine& line)
{
    EntryLine entry;
    if (line.words.empty())
        return entry;
    size_t end = line.words.size();
    const std::string& last = line.words.back();
    // A last word made only of digits is the page number; for example, "Part 1 .... 12" gives
    // number "12", leader true and text "Part 1".
    if (!last.empty() && std::all_of(last.begin(), last.end(), ::isdigit)) {
        entry.number = last;
        entry.numberRight = line.xMaxLast;
        --end;
    }
    auto isLeader = [](const std::string& word) {
        // A separate leader is a word of at least two characters, all dots.
        return word.size() >= 2 && std::all_of(word.begin(), word.end(), [](char c) { return c == '.'; });
    };
    if (end > 0 && isLeader(line.words[end - 1])) {
        entry.leader = true;
        --end;
    }
    for (size_t i = 0; i < end; ++i) {
        // A leader glued to the last word of the text.
        std::string word = line.words[i];
        // Only the final remaining word is searched, and only when no separate leader word was
        // found, so "Intro....." becomes text "Intro" with leader true.
        if (i + 1 == end && !entry.leader) {
            const size_t dots = word.find("..");
            if (dots != std::string::npos) {
                entry.leader = true;
                word = word.substr(0, dots);
            }
        }
        // Remaining words are joined with single spaces.
        entry.text += (entry.text.empty() ? "" : " ") + word;
    }
    return entry;
}

} // namespace toctest
