/*
 * Carries out the file commands for one open viewer document and shows it through a PageView that
 * fills the tab. Each of title, needsSave, save, saveAs and closeAsking first checks
 * host::isDocOpen, so a tab whose document has closed answers an empty title, no saving needed,
 * and false or true without touching the document. save takes the document's own file or the path
 * askPath gives and hands it to saveAs. saveAs turns away a file another open document uses and
 * turns host errors into alerts. closeAsking calls save when the person answers Save, and closes
 * the document only when that succeeds or saving is declined.
 */
#include "DocumentTab.h"

#include <filesystem>

#include <QVBoxLayout>

#include "PageView.h"
#include "host/core.h"
#include "host/pd.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"

namespace workbench {
namespace {

// The answers closeAsking compares host::alert's result with, one for each button in the order the
// buttons are given.
enum SaveQuestionAnswer { AnswerSave = 1, AnswerDontSave = 2, AnswerCancel = 3 };

} // namespace

DocumentTab::DocumentTab(host::AVDoc* doc, CommandRunner run, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_pageView(new PageView(doc, std::move(run), this))
{
    auto* layout = new QVBoxLayout(this);
    // No margins, so the page view fills the whole tab.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pageView);
}

QString DocumentTab::title() const
{
    // A closed document has no title to read; an empty one is answered instead.
    if (!host::isDocOpen(m_doc))
        return {};
    const QString title = QString::fromStdString(m_doc->title());
    // For example, report.pdf with unsaved changes is shown as "report.pdf *".
    return needsSave() ? title + QStringLiteral(" *") : title;
}

bool DocumentTab::needsSave() const
{
    // Reads the NeedsSave bit of the document's flags; a closed document never needs saving.
    return host::isDocOpen(m_doc) && (host::documentFlags(m_doc->pdDoc()) & host::docflags::NeedsSave);
}

bool DocumentTab::saveAs(const QString& path)
{
    // An empty path is what an unanswered askPath gives: nothing is saved and no alert is shown.
    if (path.isEmpty() || !host::isDocOpen(m_doc))
        return false;
    // Writing over the file of another open document would change it on
    // disk under its tab, which still shows the old content.
    for (host::AVDoc* other : host::openDocs()) {
        if (other == m_doc)
            continue;
        // A document never saved has a null path and is skipped.
        const host::ASPathName otherPath = host::documentPath(other->pdDoc());
        std::error_code error;
        // equivalent compares the files themselves, so another spelling of the same file is
        // caught. The error_code overload does not throw, and a target that does not exist yet
        // answers false, which lets a new file through.
        if (!otherPath.isNull() && std::filesystem::equivalent(otherPath.path(), path.toStdString(), error)) {
            host::alert({m_doc, "",
                         "The document could not be saved as \"" + path.toStdString() + "\": that file is open as \"" +
                             other->title() + "\". Close it first, or choose another name.",
                         host::AlertIconError, false, {"OK"}});
            return false;
        }
    }
    try {
        // What was deleted or replaced is left out of the file.
        host::saveDocument(m_doc->pdDoc(), host::pathFromText(path.toStdString()),
                           host::saveflags::Full | host::saveflags::RemoveUnreferenced, host::SaveMode::SaveAs);
    } catch (const host::HostError& error) {
        // The host's message says why; answering false keeps closeAsking from closing the
        // document.
        host::alert({m_doc, "", "The document could not be saved as \"" + path.toStdString() + "\": " + error.what(),
                     host::AlertIconError, false, {"OK"}});
        return false;
    }
    return true;
}

bool DocumentTab::save(const std::function<QString()>& askPath)
{
    if (!host::isDocOpen(m_doc))
        return false;
    const host::ASPathName path = host::documentPath(m_doc->pdDoc());
    // A document never saved has no path, so askPath answers; an empty answer makes saveAs return
    // false.
    return saveAs(path.isNull() ? askPath() : QString::fromStdString(path.path()));
}

bool DocumentTab::closeAsking(const std::function<QString()>& askPath)
{
    // Already closed counts as closed, so a caller closing several documents moves on.
    if (!host::isDocOpen(m_doc))
        return true;
    if (needsSave()) {
        const int answer = host::alert({m_doc, "", "Save changes to \"" + m_doc->title() + "\" before closing?",
                                        host::AlertIconWarning, false, {"Save", "Don't Save", "Cancel"}});
        // Cancel, or Save when saving did not succeed, leaves the document open. Don't Save, or
        // any other answer, falls through to closing without saving.
        if (answer == AnswerCancel || (answer == AnswerSave && !save(askPath)))
            return false;
    }
    host::closeDoc(m_doc);
    return true;
}

} // namespace workbench
