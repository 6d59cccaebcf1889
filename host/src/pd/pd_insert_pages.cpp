// Inserting the pages of another document: the pages with their own copies
// of their annotations; the other parts (fields, outline, threads,
// document-level content) live in their own files.
#include <filesystem>

#include "host/text.h"
#include "pd/insert_parts.h"
#include "pd/kept_layers.h"

namespace host {
namespace {

using namespace detail;

// Attributes a page may take from its ancestors; an inserted page gets
// them on itself since it leaves its source tree.
constexpr const char* InheritedKeys[] = {"/Resources", "/MediaBox", "/CropBox", "/Rotate"};

InsertSession& sessionFor(DocState& target, DocState& source)
{
    // Sessions of documents closed since are dead: their copier refers to a
    // qpdf document that is gone.
    std::erase_if(target.insertSessions, [](const auto& entry) {
        auto alive = entry.second->source.lock();
        return !alive || !alive->qpdf;
    });
    auto& slot = target.insertSessions[source.document().getUniqueId()];
    if (!slot || slot->sourceChangeCount != source.changeCount) {
        slot = std::make_shared<InsertSession>();
        slot->source = source.weak_from_this();
        slot->sourceChangeCount = source.changeCount;
        slot->copier = std::make_unique<CosCopier>(target.document(), source.document());
        copyLayersAsOneWhereUnread(*slot->copier, target, source.document());
    }
    // Pages deleted from the target since stand for nothing any more.
    if (slot->targetPageListVersion != target.pageListVersion)
        slot->copier->pages().retainIf(
            [&](const CosObj& page) { return target.pageNumberOf(page.handle().getObjGen()) >= 0; });
    return *slot;
}

// Gives the inserted page its own copy of each annotation, in order.
void copyAnnotations(InsertContext& context, QPDFObjectHandle sourcePage, QPDFObjectHandle page)
{
    QPDFObjectHandle sourceAnnots = sourcePage.getKey("/Annots");
    if (!sourceAnnots.isArray())
        return;
    CosCopier& copier = context.copier;
    std::vector<std::pair<QPDFObjectHandle, QPDFObjectHandle>> copies;
    // Popups, parents and replies among the page's annotations point at the
    // page's own copies; /P at this very page even when the source page is
    // inserted more than once.
    copier.setOverride(sourcePage, page);
    for (auto& annot : sourceAnnots.getArrayAsVector()) {
        if (!annot.isDictionary())
            continue;
        QPDFObjectHandle copy = context.target.makeIndirectObject(QPDFObjectHandle::newDictionary());
        if (annot.isIndirect())
            copier.setOverride(annot, copy);
        copies.emplace_back(annot, copy);
    }
    QPDFObjectHandle annots = QPDFObjectHandle::newArray();
    page.replaceKey("/Annots", annots);
    for (auto& [annot, copy] : copies) {
        const bool widget = isWidget(annot);
        // A widget's /Parent is its field: the form part links it.
        copier.copyEntries(annot, copy, widget ? std::vector<std::string_view>{"/P", "/Parent"}
                                               : std::vector<std::string_view>{"/P"});
        copy.replaceKey("/P", page);
        annots.appendItem(copy);
        context.navigationCopies.push_back(copy);
    }
    copier.finish();
    for (auto& [annot, copy] : copies) {
        if (isWidget(annot))
            attachWidgetFields(context, annot, copy);
    }
    copier.finish();
    copier.clearOverrides();
}

std::string labelOf(DocState& source)
{
    if (!source.path.empty())
        return std::filesystem::path(source.path).filename().string();
    QPDFObjectHandle title = source.document().getTrailer().getKey("/Info").getKey("/Title");
    return title.isString() ? pdfTextToUtf8(title.getStringValue()) : std::string();
}

} // namespace

void insertPages(const PDDoc& target, int afterIndex, const PDDoc& source, int firstPage, int count, uint32_t flags)
{
    const int sourceCount = static_cast<int>(openState(source).pages().size());
    if (count == AllPages)
        count = sourceCount - firstPage;
    if (firstPage < 0 || count < 0 || firstPage + count > sourceCount)
        raise(errors::PDPageRange, "source pages " + std::to_string(firstPage) + "+" + std::to_string(count) + " of "
                                       + std::to_string(sourceCount));
    std::vector<int> pages(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        pages[static_cast<size_t>(i)] = firstPage + i;
    insertPageList(target, afterIndex, source, pages, flags);
}

void insertPageList(const PDDoc& target, int afterIndex, const PDDoc& source, const std::vector<int>& pages,
                    uint32_t flags)
{
    DocState& targetState = openState(target);
    DocState& sourceState = openState(source);
    QPDF& targetQpdf = targetState.document();
    QPDF& sourceQpdf = sourceState.document();

    const int sourceCount = static_cast<int>(sourceState.pages().size());
    for (int index : pages)
        if (index < 0 || index >= sourceCount)
            raise(errors::PDPageRange, "source page " + std::to_string(index) + " of " + std::to_string(sourceCount));
    const int targetCount = static_cast<int>(targetState.pages().size());
    if (afterIndex != BeforeFirstPage && afterIndex != AfterLastPage && (afterIndex < 0 || afterIndex >= targetCount))
        raise(errors::PDPageRange, "after page " + std::to_string(afterIndex) + " of " + std::to_string(targetCount));
    if (pages.empty())
        return;

    InsertSession* inserted = nullptr;
    translateErrors(errors::PDBadObject, [&] {
        InsertSession& session = sessionFor(targetState, sourceState);
        inserted = &session;
        InsertContext context{targetQpdf, sourceQpdf, session, *session.copier, {}, labelOf(sourceState)};
        CosCopier& copier = context.copier;
        QPDFObjectHandle fields = targetQpdf.getRoot().getKey("/AcroForm").getKey("/Fields");
        if (fields.isArray() && targetState.insertFieldNamesChangeCount == targetState.changeCount &&
            targetState.insertFieldNamesLength == fields.getArrayNItems())
            context.fieldNames[QPDFObjGen()] = std::move(targetState.insertFieldNames);
        targetState.insertFieldNames.clear();
        targetState.insertFieldNamesChangeCount = ~uint64_t(0);

        // Every new page is known before anything is copied, so references
        // between the inserted pages find their counterparts. A page listed
        // twice is answered by its last copy.
        std::vector<QPDFObjectHandle> sourcePages;
        sourcePages.reserve(pages.size());
        for (int index : pages)
            sourcePages.push_back(sourceState.pages()[static_cast<size_t>(index)]);
        for (const auto& sourcePage : sourcePages) {
            QPDFObjectHandle page = targetQpdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            copier.pages().add(CosObj(sourcePage), CosObj(page));
            context.pages.emplace_back(sourcePage, page);
        }
        for (auto& [sourcePage, page] : context.pages) {
            // Threads are rebuilt from the beads on inserted pages.
            copier.copyEntries(sourcePage, page, {"/Parent", "/Annots", "/B"});
            for (const char* key : InheritedKeys) {
                if (!page.hasKey(key)) {
                    QPDFObjectHandle value = inheritedAttribute(sourcePage, key);
                    if (!value.isNull())
                        page.replaceKey(key, copier.copy(value));
                }
            }
            page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        }
        copier.finish();

        int after = afterIndex;
        for (auto& [sourcePage, page] : context.pages) {
            placePage(targetQpdf, targetState.pages(), page, after);
            after = after == AfterLastPage ? AfterLastPage : after + 1;
        }
        for (auto& [sourcePage, page] : context.pages)
            copyAnnotations(context, sourcePage, page);

        if (flags & insertflags::Bookmarks)
            insertOutline(context, (flags & insertflags::OnlyBookmarksOfInsertedPages) != 0);
        if (flags & insertflags::Threads)
            insertThreads(context);
        if (flags & insertflags::NamedDestinations)
            insertNamedDestinations(context);
        if (flags & insertflags::All)
            insertDocumentContent(context);
        copier.finish();
        keepCopiedLayers(targetState, sourceQpdf, copier);
        if (auto names = context.fieldNames.find(QPDFObjGen()); names != context.fieldNames.end()) {
            targetState.insertFieldNames = std::move(names->second);
            fields = targetQpdf.getRoot().getKey("/AcroForm").getKey("/Fields");
            targetState.insertFieldNamesLength = fields.isArray() ? fields.getArrayNItems() : -1;
        }
    });
    if (afterIndex == AfterLastPage || afterIndex == targetCount - 1)
        targetState.pagesAppended(static_cast<size_t>(targetCount));
    else
        targetState.pagesChanged();
    // Noted after the last change this insertion made.
    if (targetState.insertFieldNamesLength >= 0 && !targetState.insertFieldNames.empty())
        targetState.insertFieldNamesChangeCount = targetState.changeCount;
    inserted->targetPageListVersion = targetState.pageListVersion;
}

} // namespace host
