// One viewer document in its tab: its page view, its title, and the file
// commands that act on it (save, save as, close with the save question).
#pragma once

#include <QWidget>
#include <string>

#include "CommandRunner.h"

namespace host {
class AVDoc;
}

namespace workbench {

class PageView;

class DocumentTab : public QWidget {
    Q_OBJECT
public:
    DocumentTab(host::AVDoc* doc, CommandRunner run, QWidget* parent = nullptr);

    host::AVDoc* doc() const { return m_doc; }
    PageView* pageView() const { return m_pageView; }

    // The document's title, marked when it needs saving.
    QString title() const;
    bool needsSave() const;

    // Saves to the file the document came from; a document without one is
    // saved as `askPath` answers (empty: not saved). Failures are alerts.
    // Answers whether the document was saved.
    bool save(const std::function<QString()>& askPath);
    bool saveAs(const QString& path);
    // Closes the document, first asking whether to save it when it needs
    // saving ("Save", "Don't Save", "Cancel"). Answers false when the
    // document stays open.
    bool closeAsking(const std::function<QString()>& askPath);

private:
    host::AVDoc* m_doc;
    PageView* m_pageView;
};

} // namespace workbench
