// Feeds arbitrary bytes to the navigation objects as a PDF file: walk the
// outline, the named destinations, the threads, the form fields and every
// link's action chain, then edit each of them once and save. Host errors
// are the expected answer to bad input; anything else escaping, a crash or
// a walk that does not end is a fault.
#include <cstdint>
#include <string>

#include "host/annotations.h"
#include "host/forms.h"
#include "host/named_dests.h"
#include "host/outlines.h"
#include "host/threads.h"

namespace {

using namespace host;

void readEverything(const PDDoc& doc)
{
    forEachBookmark(outlineRoot(doc), [&](const PDBookmark& item, int) {
        (void)bookmarkTitle(item);
        (void)resolveActionDestination(bookmarkAction(item), doc);
        return true;
    });
    (void)bookmarkCount(outlineRoot(doc));
    for (const auto& named : namedDestinations(doc))
        (void)lookupNamedDestination(doc, named.name);
    for (int index = 0; index < threadCount(doc); ++index)
        (void)threadBeads(threadAt(doc, index));
    for (const auto& field : formFields(doc)) {
        (void)fieldByName(doc, fieldFullName(field));
        (void)fieldValueText(field);
    }
    const int pages = pageCount(doc);
    for (int index = 0; index < pages && index < 20; ++index) {
        PDPage page = acquirePage(doc, index);
        for (int at = 0; at < annotCount(page) && at < 100; ++at) {
            PDAnnot annot = annotAt(page, at);
            (void)linkBorder(annot);
            for (const auto& action : actionChain(linkAction(annot))) {
                PDViewDestination dest = resolveActionDestination(action, doc);
                if (destinationIsValid(dest))
                    (void)destinationAttributes(dest, doc);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        PDDoc doc = openDocumentFromMemory(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
        readEverything(doc);
        PDBookmark added = addNewChild(outlineRoot(doc), "added");
        if (PDBookmark first = bookmarkFirstChild(outlineRoot(doc)); !first.isNull() && !(first == added))
            addChild(first, added);
        if (pageCount(doc) > 0) {
            PDPage page = acquirePage(doc, 0);
            addNamedDestination(doc, "added", createDestination(doc, page, atomFromString("Fit"), {}, NoZoom, 0).cosObj());
            for (const auto& field : formFields(doc)) {
                if (fieldIsTerminal(field) && atomToString(fieldType(field)) == std::string("Tx"))
                    setFieldValueText(field, "value");
            }
            flattenPages(doc, 0, 0);
            if (threadCount(doc) > 0)
                addBead(threadAt(doc, 0), PDBead(), page, ASFixedRect{});
        }
        readEverything(doc);
        (void)saveDocumentToMemory(doc);
    } catch (const HostError&) {
    }
    return 0;
}
