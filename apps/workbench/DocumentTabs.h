// The open viewer documents, one tab each. The tabs follow the viewer
// model: a document opened anywhere (the File menu, the command line, a
// plug-in) gets a tab, a closed one loses it, and the front document is the
// current tab — choosing a tab brings its document to the front.
#pragma once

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

    static void docDidOpen(host::AVDoc* doc, host::ErrorCode error, void* clientData);
    static void docWillClose(host::AVDoc* doc, void* clientData);
    static void frontDocDidChange(host::AVDoc* doc, void* clientData);

    CommandRunner m_run;
    bool m_following = false;
};

} // namespace workbench
