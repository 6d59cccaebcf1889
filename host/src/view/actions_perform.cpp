/*
 * Carries out actions in a viewer window and follows the link under a point. performAction walks
 * an action's chain and sends each step, by subtype, to going to a page, going to a page of
 * another file, a named page move, or opening a web address; other subtypes fail. Problems are
 * shown to the user as alert notes, and a web address needs confirmation. Confirmed addresses are
 * recorded and handed to a replaceable opener.
 */
#include <algorithm>
#include <array>
#include <cctype>

#include "host/view_actions.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"
#include "host/view_page_view.h"

namespace host {
namespace {

// Schemes handed to the desktop; anything else could start a program.
constexpr std::array<std::string_view, 3> kWebSchemes = {"http://", "https://", "mailto:"};

// The function that hands addresses onward, and every address the user confirmed, in order.
struct WebAddresses {
    WebAddressOpener opener;
    std::vector<std::string> opened;
};

WebAddresses& webAddresses()
{
    static auto* instance = new WebAddresses;
    return *instance;
}

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool isWebAddress(const std::string& address)
{
    const std::string start = lowered(address.substr(0, 8));
    return std::any_of(kWebSchemes.begin(), kWebSchemes.end(),
                       [&](std::string_view scheme) { return start.rfind(scheme, 0) == 0; });
}

void showPage(AVDoc* doc, int page)
{
    AVPageView* view = doc->pageView();
    view->goToPage(page);
    // The whole view is invalidated so it redraws at the new page.
    view->invalidateRect(nullptr);
}

// The page of an explicit or named destination in `doc`; -1 when it does
// not resolve to one of its pages.
int destinationPage(const PDViewDestination& dest, const PDDoc& doc)
{
    const PDViewDestination resolved = resolveDestination(dest, doc);
    if (resolved.isNull() || !destinationIsValid(resolved))
        return -1;
    const int page = destinationAttributes(resolved, doc).page;
    // A page outside the document counts as unresolved too.
    return page >= 0 && page < pageCount(doc) ? page : -1;
}

bool goTo(AVDoc* doc, const PDAction& action)
{
    // Resolved against the window's own document; a destination that cannot be resolved is
    // reported and fails.
    const int page = destinationPage(actionDestination(action), doc->pdDoc());
    if (page < 0) {
        alertNote("The destination of this link could not be found in the document.");
        return false;
    }
    showPage(doc, page);
    return true;
}

AVDoc* windowOfFile(const ASPathName& path)
{
    for (AVDoc* open : openDocs())
        if (documentPath(open->pdDoc()) == path)
            return open;
    return nullptr;
}

bool goToRemote(AVDoc* doc, const PDAction& action)
{
    const std::string written = fileSpecPathText(actionFileSpec(action));
    if (written.empty()) {
        alertNote("The link names no file to open.");
        return false;
    }
    ASPathName path = pathFromText(written);
    const ASPathName base = documentPath(doc->pdDoc());
    // A path not starting with '/' is taken relative to the folder of the document holding the
    // link, when that document has a path. For example, "b.pdf" beside "/x/a.pdf" becomes
    // "/x/b.pdf".
    if (written.front() != '/' && !base.isNull())
        path = pathFromText(base.folder().path() + "/" + written);
    // A window already showing the file is brought forward instead of opening the file twice.
    AVDoc* remote = windowOfFile(path);
    if (remote)
        setActiveDoc(remote);
    else if (!fileExists(path)) {
        alertNote("The file \"" + written + "\" that the link opens does not exist.");
        return false;
    } else if (!(remote = openDocFromFile(path)))
        return false; // the viewer said why
    // With no destination, opening the file is all there is to do.
    const PDViewDestination dest = actionDestination(action);
    if (dest.isNull())
        return true;
    int page = -1;
    // An explicit array is read directly against the target file, while a named destination is
    // looked up in it; both results are range-checked below.
    if (cosType(dest.cosObj()) == CosType::Array && destinationIsValid(dest))
        page = destinationAttributes(dest, remote->pdDoc()).page;
    else
        page = destinationPage(dest, remote->pdDoc());
    if (page < 0 || page >= pageCount(remote->pdDoc())) {
        alertNote("The destination of this link could not be found in \"" + path.fileName() + "\".");
        return false;
    }
    showPage(remote, page);
    return true;
}

bool named(AVDoc* doc, const PDAction& action)
{
    const CosObj name = cosDictGet(action.cosObj(), "N");
    if (cosType(name) != CosType::Name)
        return false;
    const std::string which = atomToString(cosNameValue(name));
    AVPageView* view = doc->pageView();
    const int last = view->pageCount() - 1;
    const int current = view->pageNumber();
    int page = -1;
    // Moves stop at the ends, so NextPage on the last page stays there. With no pages, last is -1
    // and NextPage gives -1, which fails. Unknown names fail too.
    if (which == "NextPage")
        page = std::min(current + 1, last);
    else if (which == "PrevPage")
        page = std::max(current - 1, 0);
    else if (which == "FirstPage")
        page = 0;
    else if (which == "LastPage")
        page = last;
    if (page < 0)
        return false;
    showPage(doc, page);
    return true;
}

bool openWebAddress(const PDAction& action)
{
    const CosObj uri = cosDictGet(action.cosObj(), "URI");
    // A missing or non-string /URI becomes an empty address, which the scheme test refuses.
    const std::string address = cosType(uri) == CosType::String ? cosStringValue(uri) : std::string();
    if (!isWebAddress(address)) {
        alertNote("The link's address \"" + address + "\" is not a web address; it is not opened.");
        return false;
    }
    if (!alertConfirmWithTitle("Open Web Address", "Open \"" + address + "\" in your web browser?"))
        return false;
    WebAddresses& web = webAddresses();
    // Recorded after confirmation whether or not an opener is set; with no opener, the action
    // counts as done.
    web.opened.push_back(address);
    return !web.opener || web.opener(address);
}

bool performOne(AVDoc* doc, const PDAction& action)
{
    if (!actionIsValid(action))
        return false;
    const ASAtom subtype = actionSubtype(action);
    // An action with no subtype is treated as GoTo.
    if (subtype == NullAtom || subtype == atomFromString("GoTo"))
        return goTo(doc, action);
    if (subtype == atomFromString("GoToR"))
        return goToRemote(doc, action);
    if (subtype == atomFromString("Named"))
        return named(doc, action);
    if (subtype == atomFromString("URI"))
        return openWebAddress(action);
    return false;
}

} // namespace

bool performAction(AVDoc* doc, const PDAction& action)
{
    if (!doc || !isDocOpen(doc) || action.isNull())
        return false;
    bool all = true;
    for (const PDAction& step : actionChain(action)) {
        // A step may open or close windows; the chain ends with its document.
        if (!isDocOpen(doc))
            return false;
        // performOne runs before the &&, so every step runs even after one fails; the result is
        // true only if all succeeded.
        all = performOne(doc, step) && all;
    }
    return all;
}

PDAnnot linkAtPoint(AVPageView* view, AVDevPoint point)
{
    if (!view || !view->doc())
        return {};
    const int page = view->pageAtPoint(point);
    if (page < 0)
        return {};
    DoubleMatrix toPage;
    // The device point is mapped back through the inverse of the page's matrix into page space,
    // where the /Rect values are.
    doubleMatrixInvert(view->pageToDeviceMatrix(page), toPage);
    double x = 0, y = 0;
    doubleMatrixTransform(toPage, point.x, point.y, x, y);
    const PDPage handle = acquirePage(view->doc()->pdDoc(), page);
    const ASAtom link = atomFromString("Link");
    // Walked from the end, so among overlapping links the last in the page's list wins. Hidden and
    // no-view links are skipped, and points on an edge count as inside.
    for (int i = annotCount(handle) - 1; i >= 0; --i) {
        const PDAnnot annot = annotAt(handle, i);
        if (!annotIsValid(annot) || annotSubtype(annot) != link)
            continue;
        if (annotFlags(annot) & (annotflags::Hidden | annotflags::NoView))
            continue;
        const ASFixedRect rect = annotRect(annot);
        if (x >= fixedToDouble(rect.left) && x <= fixedToDouble(rect.right) && y >= fixedToDouble(rect.bottom) &&
            y <= fixedToDouble(rect.top))
            return annot;
    }
    return {};
}

bool followLinkAt(AVPageView* view, AVDevPoint point)
{
    const PDAnnot link = linkAtPoint(view, point);
    if (link.isNull())
        return false;
    // True means a link was hit, whatever its action did.
    performAction(view->doc(), linkAction(link));
    return true;
}

void setWebAddressOpener(WebAddressOpener opener) { webAddresses().opener = std::move(opener); }

const std::vector<std::string>& openedWebAddresses() { return webAddresses().opened; }

void clearOpenedWebAddresses() { webAddresses().opened.clear(); }

} // namespace host
