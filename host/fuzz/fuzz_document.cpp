// Feeds arbitrary bytes to the document layer as a PDF file: open with
// repair, walk the pages (boxes, rotation, matrices, annotations), insert
// them with outline, threads and fields into a new document, and save it.
// Host errors are the expected answer to bad input; anything else escaping,
// or a crash, is a fault.
#include <cstdint>
#include <string>

#include "host/cos.h"
#include "host/pd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace host;
    try {
        PDDoc source = openDocumentFromMemory(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
        const int count = pageCount(source);
        for (int index = 0; index < count && index < 50; ++index) {
            PDPage page = acquirePage(source, index);
            (void)pageBox(page, PageBox::Trim);
            (void)pageFlippedMatrix(page);
            cosEnumerate(page.dict(), [](const CosObj&, const CosObj&) { return true; });
        }
        (void)infoText(source, "Title");
        (void)documentPermissions(source);
        PDDoc target = createDocument();
        if (count > 0)
            insertPages(target, AfterLastPage, source, 0, count < 50 ? count : 50,
                        insertflags::Bookmarks | insertflags::Threads | insertflags::All);
        closeDocument(source);
        (void)saveDocumentToMemory(target);
    } catch (const HostError&) {
    }
    return 0;
}
