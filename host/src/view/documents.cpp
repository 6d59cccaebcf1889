/*
 * Keeps the open document windows, each an AVDoc owning one PDDoc's page view, and which of them
 * is in front. Opening reuses the window already showing a PDDoc; otherwise it makes one titled by
 * its temporary title, its file name or an Untitled name, and sends AVDocDidOpen before activating
 * it. Each AVDoc forwards PDDoc changes as notifications through an observer and a viewer
 * listener, which closeDoc detaches before closing the PDDoc. Front changes go through
 * setActiveDoc, which sends deactivate, activate and front-changed notifications.
 */
#include "host/view_documents.h"

#include <algorithm>

#include "annot_drawing.h"
#include "cos/cos_helpers.h"
#include "host/notifications.h"
#include "host/view_alerts.h"
#include "host/view_selection.h"
#include "host/view_drawing.h"
#include "host/core.h"

namespace host {
namespace {

struct DocumentState {
    // Owns each window; front points into it or is null.
    std::vector<std::unique_ptr<AVDoc>> open;
    AVDoc* front = nullptr;
};

DocumentState& state()
{
    static DocumentState* instance = new DocumentState;
    return *instance;
}

// A document without a file of its own is "Untitled"; while a window of
// that title is open, the next is "Untitled 2", then "Untitled 3" (the
// first number free), so that windows of new documents can be told apart.
std::string untitled()
{
    const auto taken = [](const std::string& title) {
        for (const auto& owned : state().open)
            if (owned->title() == title)
                return true;
        return false;
    };
    std::string title = "Untitled";
    for (int number = 2; taken(title); ++number)
        title = "Untitled " + std::to_string(number);
    return title;
}

std::string titleFor(const PDDoc& doc, const std::string& tempTitle)
{
    if (!tempTitle.empty())
        return tempTitle;
    const ASPathName path = documentPath(doc);
    return path.isNull() ? untitled() : path.fileName();
}

PageSource pagesOf(const PDDoc& doc)
{
    PageSource source;
    // Count and revision read 0 once the PDDoc is closed, so the view sees no pages instead of
    // querying a closed document.
    source.count = [doc] { return isDocumentOpen(doc) ? pageCount(doc) : 0; };
    source.geometry = [doc](int page) {
        const PDPage handle = acquirePage(doc, page);
        return PageGeometry{pageBox(handle, PageBox::Crop), pageRotation(handle)};
    };
    source.revision = [doc] { return isDocumentOpen(doc) ? documentChangeCount(doc) : 0; };
    return source;
}

} // namespace

AVDoc::AVDoc(PDDoc doc, std::string title) : m_doc(std::move(doc)), m_title(std::move(title))
{
    m_view = std::make_unique<AVPageView>(this, pagesOf(m_doc));
    // Annotations are drawn first, so registered draw procedures paint over them.
    m_view->setDrawProc([](AVPageView& view, const AVDevRect& area) {
        drawAnnotations(view, area);
        callPageViewDrawProcs(view, area);
    });
    m_observer = addDocumentObserver(m_doc, [this](const DocNotification& what) {
        if (what.event == DocEvent::PageContentsChanged) {
            m_view->invalidateRect(nullptr);
            // Only an index within the page count gets a per-page notification; the view is
            // invalidated either way.
            if (what.page >= 0 && what.page < pageCount(m_doc))
                sendNotification<notify::PDPageContentsDidChange>(acquirePage(m_doc, what.page));
        } else if (what.event == DocEvent::DidSave) {
            // Saved as a file, the window is named by it: a temporary title
            // ("New Imposition") stood only for a document without one.
            m_title = titleFor(m_doc, {});
            sendNotification<notify::PDDocDidSave>(m_doc, ErrorCode(0));
        }
    });
    // Outline changes get their own notification; every other structure change is reported as a
    // change of pages.
    detail::openState(m_doc).viewerListener = [this](detail::DocState::Structure what) {
        if (what == detail::DocState::Structure::Outline)
            sendNotification<notify::PDDocOutlineDidChange>(m_doc);
        else
            sendNotification<notify::PDDocPagesDidChange>(m_doc);
    };
}

AVDoc::~AVDoc()
{
    // Detaches only while the PDDoc is still open; closeDoc has already detached before closing
    // it.
    if (isDocumentOpen(m_doc))
        releaseInDestructor([this] {
            removeDocumentObserver(m_doc, m_observer);
            detail::openState(m_doc).viewerListener = nullptr;
        });
}

AVDoc* openDocFromFile(const ASPathName& path, const std::string& tempTitle)
{
    PDDoc doc;
    try {
        doc = openDocument(path);
    } catch (const HostError& error) {
        // A failed open is reported to the user and answered with null, not rethrown.
        alert({nullptr, "", "The file \"" + path.fileName() + "\" could not be opened: " + error.what(), AlertIconError,
               false, {"OK"}});
        return nullptr;
    }
    return openDocFromPDDoc(doc, tempTitle);
}

AVDoc* openDocFromPDDoc(const PDDoc& doc, const std::string& tempTitle)
{
    if (doc.isNull() || !isDocumentOpen(doc))
        return nullptr;
    // A PDDoc gets at most one window: asking again brings the existing one to front.
    if (AVDoc* shown = docFromPDDoc(doc)) {
        setActiveDoc(shown);
        return shown;
    }
    state().open.push_back(std::unique_ptr<AVDoc>(new AVDoc(doc, titleFor(doc, tempTitle))));
    AVDoc* opened = state().open.back().get();
    // AVDocDidOpen goes out before activation, so listeners see the document open before it
    // becomes front.
    sendNotification<notify::AVDocDidOpen>(opened, ErrorCode(0));
    setActiveDoc(opened);
    return opened;
}

void closeDoc(AVDoc* doc)
{
    auto& open = state().open;
    auto found = std::find_if(open.begin(), open.end(), [&](const auto& owned) { return owned.get() == doc; });
    if (found == open.end())
        return;
    sendNotification<notify::AVDocWillClose>(doc);
    // The procedures may have closed it meanwhile.
    found = std::find_if(open.begin(), open.end(), [&](const auto& owned) { return owned.get() == doc; });
    if (found == open.end())
        return;
    // The front document passes front to the last other entry in the list, or to none when it was
    // the only one.
    if (state().front == doc) {
        AVDoc* next = nullptr;
        for (const auto& other : open)
            if (other.get() != doc)
                next = other.get();
        setActiveDoc(next);
    }
    // Found once more because notifications sent by setActiveDoc run procedures that can change
    // the list.
    found = std::find_if(open.begin(), open.end(), [&](const auto& owned) { return owned.get() == doc; });
    // Moved out so the AVDoc lives to the end of the function, keeping doc valid for the
    // AVDocDidClose notification.
    std::unique_ptr<AVDoc> closing = std::move(*found);
    open.erase(found);
    docClearSelection(doc, false);
    const PDDoc pdDoc = doc->pdDoc();
    removeDocumentObserver(pdDoc, doc->m_observer);
    detail::openState(pdDoc).viewerListener = nullptr;
    closeDocument(pdDoc);
    sendNotification<notify::AVDocDidClose>(doc);
}

void closeAllDocs()
{
    // Closes from the back; each closeDoc removes the entry it is given.
    while (!state().open.empty())
        closeDoc(state().open.back().get());
}

AVDoc* docFromPDDoc(const PDDoc& doc)
{
    for (const auto& owned : state().open)
        if (owned->pdDoc() == doc)
            return owned.get();
    return nullptr;
}

std::vector<AVDoc*> openDocs()
{
    std::vector<AVDoc*> docs;
    for (const auto& owned : state().open)
        docs.push_back(owned.get());
    return docs;
}

bool isDocOpen(const AVDoc* doc)
{
    for (const auto& owned : state().open)
        if (owned.get() == doc)
            return true;
    return false;
}

AVDoc* activeDoc() { return state().front; }

PDDoc activePDDoc()
{
    AVDoc* front = activeDoc();
    return front ? front->pdDoc() : PDDoc();
}

void setActiveDoc(AVDoc* doc)
{
    DocumentState& s = state();
    // Ignores a request for the current front or for a window not open; null is allowed and leaves
    // no front.
    if (doc == s.front || (doc && !isDocOpen(doc)))
        return;
    AVDoc* old = s.front;
    s.front = doc;
    // A front that is no longer open gets no deactivate notification.
    if (old && isDocOpen(old))
        sendNotification<notify::AVDocDidDeactivate>(old);
    if (doc)
        sendNotification<notify::AVDocDidActivate>(doc);
    sendNotification<notify::AVAppFrontDocDidChange>(doc);
}

} // namespace host
