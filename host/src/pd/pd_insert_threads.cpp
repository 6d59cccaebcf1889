// Article threads of inserted pages: each source thread with beads on the
// pages of this insertion becomes a new thread of just those beads, in
// their order along the source thread.
#include "pd/insert_parts.h"

namespace host::detail {

// Walks each source thread's bead chain from /F along /N and keeps only the beads whose indirect
// /P is one of this insertion's source pages. Each thread with a kept bead becomes a new thread of
// fresh beads on the inserted pages, in chain order.
void insertThreads(InsertContext& context)
{
    QPDFObjectHandle sourceThreads = context.source.getRoot().getKey("/Threads");
    if (!sourceThreads.isArray())
        return;
    // A source page listed twice maps to its last copy, since the later assignment overwrites the
    // earlier one.
    ObjGenMap<QPDFObjectHandle> insertedPage;
    for (auto& [sourcePage, page] : context.pages)
        insertedPage[sourcePage.getObjGen()] = page;

    QPDFObjectHandle catalog = context.target.getRoot();
    for (auto& thread : sourceThreads.getArrayAsVector()) {
        if (!thread.isDictionary())
            continue;
        std::vector<std::pair<QPDFObjectHandle, QPDFObjectHandle>> kept; // (source bead, target page)
        ObjGenSet seen;
        for (QPDFObjectHandle bead = thread.getKey("/F"); bead.isDictionary(); bead = bead.getKey("/N")) {
            // A chain that closes into a ring stops when it comes back to a bead already seen;
            // MaxChainLength bounds chains that never repeat.
            if (!seen.insert(bead.getObjGen()).second || seen.size() > MaxChainLength)
                break;
            auto page = insertedPage.find(bead.getKey("/P").getObjGen());
            if (bead.getKey("/P").isIndirect() && page != insertedPage.end())
                kept.emplace_back(bead, page->second);
        }
        if (kept.empty())
            continue;

        QPDFObjectHandle copy = context.target.makeIndirectObject(QPDFObjectHandle::newDictionary());
        copy.replaceKey("/Type", QPDFObjectHandle::newName("/Thread"));
        // Only the thread's /I is carried over (through the copier); other thread entries are not.
        if (thread.hasKey("/I"))
            copy.replaceKey("/I", context.copier.copy(thread.getKey("/I")));
        std::vector<QPDFObjectHandle> beads;
        for (auto& [sourceBead, page] : kept) {
            QPDFObjectHandle bead = context.target.makeIndirectObject(QPDFObjectHandle::newDictionary());
            bead.replaceKey("/Type", QPDFObjectHandle::newName("/Bead"));
            bead.replaceKey("/T", copy);
            bead.replaceKey("/P", page);
            if (sourceBead.hasKey("/R"))
                bead.replaceKey("/R", context.copier.copy(sourceBead.getKey("/R")));
            // Pages were copied without /B, so this array holds only the beads added by this
            // insertion; the first bead on a page creates it.
            QPDFObjectHandle onPage = page.getKey("/B");
            if (!onPage.isArray()) {
                onPage = QPDFObjectHandle::newArray();
                page.replaceKey("/B", onPage);
            }
            onPage.appendItem(bead);
            beads.push_back(bead);
        }
        // The new beads form a closed ring in both directions: with 3 beads, bead 0 gets /N 1 and
        // /V 2, and bead 2 gets /N 0 and /V 1; a single bead points at itself both ways.
        for (size_t index = 0; index < beads.size(); ++index) {
            beads[index].replaceKey("/N", beads[(index + 1) % beads.size()]);
            beads[index].replaceKey("/V", beads[(index + beads.size() - 1) % beads.size()]);
        }
        copy.replaceKey("/F", beads.front());
        // The catalog's /Threads is created on the first kept thread when the target has none.
        QPDFObjectHandle threads = catalog.getKey("/Threads");
        if (!threads.isArray()) {
            threads = QPDFObjectHandle::newArray();
            catalog.replaceKey("/Threads", threads);
        }
        threads.appendItem(copy);
    }
}

} // namespace host::detail
