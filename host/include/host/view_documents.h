// Viewer documents: PDF documents open in a viewer window, each with one
// page view, and the front (active) one.
//
// A window owns its document: closing the window closes the PDDoc. Closing
// never asks whether to save; unsaved changes are dropped.
//
// Notifications, each sent after its event: AVDocDidOpen (error 0) when a
// window opens; AVDocWillClose, then AVDocDidClose when one closes (the
// AVDoc is deleted after that); AVDocDidDeactivate, AVDocDidActivate and
// AVAppFrontDocDidChange when the front document changes; PDDocDidSave when
// a document with a window is saved as a file; PDPageContentsDidChange when
// the content of one of its pages changes; PDDocOutlineDidChange when its
// outline changes; PDDocPagesDidChange when pages are added, removed or
// moved.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/files.h"
#include "host/pd.h"
#include "host/view_page_view.h"
#include "host/view_types.h"

namespace host {

class AVDoc {
public:
    ~AVDoc();
    AVDoc(const AVDoc&) = delete;
    AVDoc& operator=(const AVDoc&) = delete;

    const PDDoc& pdDoc() const { return m_doc; }
    AVPageView* pageView() { return m_view.get(); }
    // The temporary title given when opened, else the file name, else
    // "Untitled" ("Untitled 2", "Untitled 3" ... while that title is taken
    // by an open window).
    const std::string& title() const { return m_title; }

private:
    friend AVDoc* openDocFromPDDoc(const PDDoc&, const std::string&);
    friend void closeDoc(AVDoc*);
    AVDoc(PDDoc doc, std::string title);
    PDDoc m_doc;
    std::string m_title;
    std::unique_ptr<AVPageView> m_view;
    int m_observer = -1;
};

// Opens a file in a new window and brings it to the front. A file that
// cannot be opened is reported with an alert naming the file and the
// reason; the call answers null then (it does not raise).
AVDoc* openDocFromFile(const ASPathName& path, const std::string& tempTitle = {});
// Opens a window on a document already open in this process; the window
// takes it over. A document that already has a window gets no second one:
// its window comes to the front and is answered.
AVDoc* openDocFromPDDoc(const PDDoc& doc, const std::string& tempTitle = {});
// Closes the window and its document without asking about changes. The
// next open window (most recently opened first) comes to the front.
void closeDoc(AVDoc* doc);
void closeAllDocs();

// The window showing a document; null when it has none.
AVDoc* docFromPDDoc(const PDDoc& doc);
// Every open window, in the order opened.
std::vector<AVDoc*> openDocs();
bool isDocOpen(const AVDoc* doc);

// The front (active) viewer document; null when none is open.
AVDoc* activeDoc();
// The PDF document of the front viewer document; null when none is open.
PDDoc activePDDoc();
// Brings an open document to the front; null or a document not open in the
// viewer leaves the front as it is.
void setActiveDoc(AVDoc* doc);

} // namespace host
