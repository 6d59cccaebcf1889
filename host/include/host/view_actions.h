// Performing a document's actions in the viewer: what the hand tool does
// with a clicked link and the bookmarks pane with a chosen bookmark.
//
// The action and its /Next actions run in turn:
// - GoTo: the document's page view shows the destination's page.
// - GoToR: the file it names (a path relative to the document's folder) is
//   opened in a window of its own, or its window comes to the front, and
//   shows the destination's page (a page number, or a named destination of
//   that file).
// - Named: NextPage, PrevPage, FirstPage and LastPage turn the page.
// - URI: the person is asked whether to open the web address; on Yes it is
//   handed to the web-address opener. Only http, https and mailto
//   addresses are handed on; others are refused with an alert.
// - Anything else (Launch, JavaScript, forms, sounds) is not performed:
//   nothing a document carries is ever run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/actions.h"
#include "host/annotations.h"
#include "host/view_types.h"

namespace host {

// Answers whether every action of the chain was performed (a refused web
// address, a missing file or a destination that does not resolve count as
// not performed; the person is told by an alert what went wrong).
bool performAction(AVDoc* doc, const PDAction& action);

// The link annotation under a device point of a page view (the topmost
// when links overlap); the null annotation when there is none.
PDAnnot linkAtPoint(AVPageView* view, AVDevPoint point);
// Performs the action of the link under the point; false when there is no
// link there. The hand tool's click.
bool followLinkAt(AVPageView* view, AVDevPoint point);

// Where web addresses go once the person agreed: the workbench hands them
// to the desktop. Answers whether the address was opened. Headless (or
// after a null opener) the addresses are only recorded.
using WebAddressOpener = std::function<bool(const std::string& address)>;
void setWebAddressOpener(WebAddressOpener opener);
// Every address handed on since the last clear, whoever opened it.
const std::vector<std::string>& openedWebAddresses();
void clearOpenedWebAddresses();

} // namespace host
