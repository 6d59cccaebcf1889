/*
 * Reads a saved PDF's outline back into plain Item values using qpdf alone, and turns it into
 * forms that test assertions can compare: a shape string, counts, depths and top-level titles.
 * ReadOutline walks the /First and /Next links recursively through ReadList. One set of visited
 * object ids is shared across the whole walk, so a cycle or a shared item is read only once. Each
 * item's page comes from its /Dest or from its action's /D; named destinations are looked up in
 * the /Names /Dests tree, then in the catalog's /Dests dictionary. WrongCount checks each /Count
 * against the items shown below it, and SaveAndCheck writes a copy and returns qpdf's check
 * result.
 */
#include "OutlineReadBack.h"

#include <map>
#include <set>

#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include "PdfFixtures.h"

namespace outlinetest {

namespace {

using Handle = QPDFObjectHandle;

// The name tree is searched first, and the catalog /Dests dictionary only if the tree lacks the
// name. A dictionary value wraps the real destination array under /D. A null handle means that
// neither place has the name.
Handle Named(QPDF& pdf, const std::string& name)
{
    Handle root = pdf.getRoot();
    Handle names = root.getKey("/Names");
    if (names.isDictionary() && names.getKey("/Dests").isDictionary()) {
        QPDFNameTreeObjectHelper tree(names.getKey("/Dests"), pdf);
        Handle value;
        if (tree.findObject(name, value))
            return value.isDictionary() ? value.getKey("/D") : value;
    }
    Handle dests = root.getKey("/Dests");
    if (dests.isDictionary() && dests.hasKey("/" + name)) {
        Handle value = dests.getKey("/" + name);
        return value.isDictionary() ? value.getKey("/D") : value;
    }
    return Handle::newNull();
}

int PageOf(QPDF& pdf, Handle dest)
{
    // A name is looked up without its leading slash; a string is decoded as UTF-8 before the
    // lookup.
    if (dest.isName())
        dest = Named(pdf, dest.getName().substr(1));
    else if (dest.isString())
        dest = Named(pdf, dest.getUTF8Value());
    if (!dest.isArray() || dest.getArrayNItems() == 0)
        return -1;
    Handle target = dest.getArrayItem(0);
    // An integer first element, as remote go-to actions use, is taken as the page number directly.
    if (target.isInteger())
        return target.getIntValueAsInt();
    const std::vector<Handle> pages = pdf.getAllPages();
    // Otherwise the page object is matched by object and generation number. A destination whose
    // first element is the third page's object therefore gives 2, and one that matches no page
    // gives -1.
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i].getObjGen() == target.getObjGen())
            return int(i);
    return -1;
}

std::vector<Item> ReadList(QPDF& pdf, Handle first, std::set<QPDFObjGen>& seen)
{
    std::vector<Item> items;
    // The loop ends at a non-dictionary, or at an item already in `seen`, because insert's .second
    // is false for a repeat. `seen` is passed by reference into the recursion for /First, so it
    // covers the whole tree and not just one sibling list.
    for (Handle item = first; item.isDictionary() && seen.insert(item.getObjGen()).second; item = item.getKey("/Next")) {
        Item read;
        // A title that is not a string is read as empty.
        read.title = item.getKey("/Title").isString() ? item.getKey("/Title").getUTF8Value() : std::string();
        if (item.getKey("/Count").isInteger()) {
            read.hasCount = true;
            read.count = item.getKey("/Count").getIntValueAsInt();
        }
        Handle dest = item.getKey("/Dest");
        // /Dest wins; the action's /D is used only when /Dest is absent.
        if (dest.isNull() && item.getKey("/A").isDictionary())
            dest = item.getKey("/A").getKey("/D");
        read.page = PageOf(pdf, dest);
        read.kids = ReadList(pdf, item.getKey("/First"), seen);
        items.push_back(std::move(read));
    }
    return items;
}

// Items shown below an open item.
int Visible(const Item& item)
{
    // Each kid counts once, and an open kid (positive count) adds its own visible items. For
    // example, a kid with count 2 and two leaf kids, plus one leaf sibling, gives 1 + 2 + 1 = 4.
    int shown = 0;
    for (const Item& kid : item.kids)
        shown += 1 + (kid.count > 0 ? Visible(kid) : 0);
    return shown;
}

std::string FirstWrong(const std::vector<Item>& items)
{
    for (const Item& item : items) {
        if (item.kids.empty()) {
            // A leaf is wrong only if it carries a non-zero /Count; an absent count or 0 is
            // accepted.
            if (item.hasCount && item.count != 0)
                return item.title;
        } else if (!item.hasCount || (item.count != Visible(item) && item.count != -Visible(item))) {
            return item.title;
        }
        // Each item is checked before its kids, so the result is the first wrong title in outline
        // order.
        const std::string below = FirstWrong(item.kids);
        if (!below.empty())
            return below;
    }
    return {};
}

} // namespace

std::vector<Item> ReadOutline(QPDF& pdf)
{
    Handle outlines = pdf.getRoot().getKey("/Outlines");
    std::set<QPDFObjGen> seen;
    // Without an /Outlines dictionary the outline reads as empty.
    return outlines.isDictionary() ? ReadList(pdf, outlines.getKey("/First"), seen) : std::vector<Item>();
}

std::vector<Item> ReadOutline(const std::string& path)
{
    QPDF pdf;
    pdf.processFile(path.c_str());
    return ReadOutline(pdf);
}

std::vector<std::string> TopTitles(const std::vector<Item>& items)
{
    std::vector<std::string> titles;
    for (const Item& item : items)
        titles.push_back(item.title);
    return titles;
}

std::string Shape(const std::vector<Item>& items)
{
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (i > 0)
            text += ' ';
        text += item.title;
        if (!item.kids.empty()) {
            std::string inner;
            for (size_t k = 0; k < item.kids.size(); ++k)
                inner += (k > 0 ? "," : "") + Shape({item.kids[k]});
            text += "(" + inner + ")";
        }
    }
    return text;
}

std::string WrongCount(QPDF& pdf)
{
    const std::vector<Item> items = ReadOutline(pdf);
    return FirstWrong(items);
}

bool SaveAndCheck(const host::PDDoc& doc, const std::string& path, std::string* report)
{
    // Any failure to save is reported as the path already existing, and no check is run in that
    // case.
    if (!host::saveDocumentAsNewFile(doc, host::ASPathName(path), host::saveflags::Full, host::SaveMode::WriteCopy)) {
        if (report)
            *report = path + " exists already";
        return false;
    }
    return testsupport::qpdfCheck(path, report);
}

int CountItems(const std::vector<Item>& items)
{
    int count = 0;
    for (const Item& item : items)
        count += 1 + CountItems(item.kids);
    return count;
}

namespace {

void AddDepths(const std::vector<Item>& items, int depth, std::vector<int>& depths)
{
    for (const Item& item : items) {
        depths.push_back(depth);
        // Kids are visited right after their parent, one level deeper, which matches the order
        // ReadOutline produces.
        AddDepths(item.kids, depth + 1, depths);
    }
}

} // namespace

std::vector<int> Depths(const std::vector<Item>& items)
{
    std::vector<int> depths;
    AddDepths(items, 0, depths);
    return depths;
}

} // namespace outlinetest
