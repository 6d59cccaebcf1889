// The open viewer documents, one tab each. The tabs follow the viewer
// model: a document opened anywhere (the File menu, the command line, a
// plug-in) gets a tab, a closed one loses it, and the front document is the
// current tab — choosing a tab brings its document to the front. A
// document that has just opened gives its page view the window's keyboard
// the first time it comes to the front, so that End or Page Down work
// without a click first.
#pragma once

#include <QPointer>
#include <QTabWidget>
#include <vector>

#include "CommandRunner.h"
#include "host/core.h"

namespace host {
class AVDoc;
}

namespace workbench {

class DocumentTab;

class DocumentTabs : public QTabWidget {
    Q_OBJECT
public:
    explicit DocumentTabs(CommandRunner run, QWidget* parent = nullptr);
    ~DocumentTabs() override;

    DocumentTab* tabOf(const host::AVDoc* doc) const;
    DocumentTab* currentDocument() const;
    std::vector<DocumentTab*> documents() const;

    // Redraws what changed in each document and brings the titles up to date.
    void refresh();

signals:
    // Another document came to the front, or documents came or went.
    void frontChanged();
    // The page, zoom or layout a page view shows changed.
    void viewChanged();
    // The person clicked a tab's close button.
    void closeRequested(DocumentTab* tab);

private:
    void addDocument(host::AVDoc* doc);
    void removeDocument(host::AVDoc* doc);
    void showFront(host::AVDoc* doc);
    // The page view of a tab at the front for the first time takes the
    // window's keyboard.
    void focusNewFront();

    static void docDidOpen(host::AVDoc* doc, host::ErrorCode error, void* clientData);
    static void docWillClose(host::AVDoc* doc, void* clientData);
    static void frontDocDidChange(host::AVDoc* doc, void* clientData);

    CommandRunner m_run;
    bool m_following = false;
    // Tabs not yet at the front since their documents opened.
    std::vector<QPointer<DocumentTab>> m_notYetFront;
};

} // namespace workbench
