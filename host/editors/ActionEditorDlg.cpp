/*
 * Implements the base the action editors share: it keeps the action dictionary and document view
 * from the edit request, ties OK and Cancel to a validity check that refresh() runs again, and
 * reads and writes dictionary entries for the subclasses. Each entry type has a reader and a
 * writer: text strings, integers and the /F file specification. A subclass fills its widgets from
 * the entries, calls setUpButtons or setUpWebAddressButtons, connects its edits to refresh, and
 * uses the put helpers in its store().
 */
#include "ActionEditorDlg.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "host/actions.h"
#include "host/files.h"
#include "host/text.h"
#include "host/view_documents.h"
#include "host/view_modal.h"
#include "WebAddressRule.h"

ActionEditorDlg::ActionEditorDlg(QWidget* parent, const host::ActionEditRequest& request)
    : QDialog(parent), m_dict(request.actionDict), m_doc(request.doc)
{
    // Takes the context-help button out of the title bar; every other window flag is kept.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

void ActionEditorDlg::setUpButtons(QDialogButtonBox* box, std::function<bool()> valid)
{
    m_buttons = box;
    m_valid = std::move(valid);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Runs the check once at once, so OK starts enabled or disabled to match entries the subclass
    // filled in before this call.
    refresh();
}

void ActionEditorDlg::setUpWebAddressButtons(QDialogButtonBox* box, QLineEdit* edit, QLabel* problem)
{
    // Each run also updates the label, so the problem shown follows the edit; an empty problem
    // text is what lets OK be enabled.
    setUpButtons(box, [edit, problem] {
        const QString text = webAddressProblem(edit->text().trimmed());
        problem->setText(text);
        return text.isEmpty();
    });
    connect(edit, &QLineEdit::textChanged, this, &ActionEditorDlg::refresh);
}

void ActionEditorDlg::refresh()
{
    // Does nothing before setUpButtons has stored a box; with no check given, OK stays enabled.
    if (m_buttons)
        m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!m_valid || m_valid());
}

// A request without a document view gives a null PDDoc, which the callers test before using it.
host::PDDoc ActionEditorDlg::document() const { return m_doc ? m_doc->pdDoc() : host::PDDoc(); }

QString ActionEditorDlg::textEntry(std::string_view key) const
{
    const host::CosObj value = host::cosDictGet(m_dict, key);
    // A missing entry, or one of another type, reads the same as an empty string.
    if (host::cosType(value) != host::CosType::String)
        return {};
    return QString::fromStdString(host::pdfTextToUtf8(host::cosStringValue(value)));
}

void ActionEditorDlg::putText(std::string_view key, const QString& text)
{
    // The UTF-8 text goes back to PDF text encoding, the reverse of textEntry, so a stored entry
    // reads back unchanged.
    host::cosDictPut(m_dict, key, host::cosNewString(cosDoc(), false, host::utf8ToPdfText(text.toStdString())));
}

int32_t ActionEditorDlg::integerEntry(std::string_view key) const
{
    const host::CosObj value = host::cosDictGet(m_dict, key);
    return host::cosType(value) == host::CosType::Integer ? host::cosIntegerValue(value) : 0;
}

QString ActionEditorDlg::fileEntry() const
{
    const host::PDFileSpec spec = host::fileSpecFromCosObj(host::cosDictGet(m_dict, "F"));
    return QString::fromStdString(host::fileSpecPathText(spec));
}

void ActionEditorDlg::putFile(const QString& path, bool relative)
{
    const host::PDDoc doc = document();
    host::ASPathName base;
    // The base stays empty unless a relative path was asked for, there is a document, and the
    // typed path is absolute; only then does the document's path become the base.
    if (relative && !doc.isNull() && QDir::isAbsolutePath(path))
        base = host::documentPath(doc);
    const host::PDFileSpec spec = host::fileSpecFromPath(doc, host::ASPathName(path.toStdString()), base);
    host::cosDictPut(m_dict, "F", spec.cosObj());
}

void ActionEditorDlg::browseInto(QLineEdit* edit, const QString& filter)
{
    QString start = edit->text();
    const host::PDDoc doc = document();
    // An empty edit starts the browser in the document's folder; otherwise it starts from what was
    // typed.
    if (start.isEmpty() && !doc.isNull())
        start = QString::fromStdString(host::documentPath(doc).folder().path());
    const QString chosen = QFileDialog::getOpenFileName(this, windowTitle(), start, filter);
    // A cancelled file dialog returns an empty string, which leaves the edit as it was.
    if (!chosen.isEmpty())
        edit->setText(chosen);
}
