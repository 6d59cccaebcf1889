// "GoToE": a page or named destination of another document, given as its
// file.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "ActionEditorDlg.h"
#include "host/text.h"
#include "ui_GoToEmbeddedDlg.h"

namespace {

// Edits a GoToE dictionary: /F for the target file, /D as a named destination or a page array, and
// /NewWindow.
class GoToEmbeddedDlg : public ActionEditorDlg {
public:
    GoToEmbeddedDlg(QWidget* parent, const host::ActionEditRequest& request) : ActionEditorDlg(parent, request)
    {
        ui.setupUi(this);
        ui.fileLineEdit->setText(fileEntry());
        const host::CosObj dest = host::cosDictGet(m_dict, "D");
        // A string /D is a named destination. If /D is an array whose first element is an integer,
        // that is a zero-based page shown one-based: 0 becomes page 1. Any other form leaves the
        // defaults.
        if (host::cosType(dest) == host::CosType::String) {
            ui.destinationLineEdit->setText(QString::fromStdString(host::pdfTextToUtf8(host::cosStringValue(dest))));
        } else if (host::cosType(dest) == host::CosType::Array && host::cosArrayLength(dest) > 0) {
            const host::CosObj page = host::cosArrayGet(dest, 0);
            if (host::cosType(page) == host::CosType::Integer)
                ui.pageSpinBox->setValue(host::cosIntegerValue(page) + 1);
        }
        const host::CosObj newWindow = host::cosDictGet(m_dict, "NewWindow");
        // Checked only for a boolean true; a missing entry or one of another type unchecks it.
        ui.newWindowCheckBox->setChecked(host::cosType(newWindow) == host::CosType::Boolean &&
                                         host::cosBooleanValue(newWindow));
        connect(ui.browseButton, &QPushButton::clicked, this,
                [this] { browseInto(ui.fileLineEdit, QStringLiteral("PDF files (*.pdf)")); });
        // Only the file is required; an empty destination falls back to the page number.
        setUpButtons(ui.buttonBox, [this] { return !ui.fileLineEdit->text().trimmed().isEmpty(); });
        connect(ui.fileLineEdit, &QLineEdit::textChanged, this, &ActionEditorDlg::refresh);
    }

    void store() override
    {
        const host::CosDoc doc = cosDoc();
        // Always asks for a path relative to the document's folder.
        putFile(ui.fileLineEdit->text().trimmed(), true);
        const QString name = ui.destinationLineEdit->text().trimmed();
        // A typed destination name wins over the page number, which is then not written.
        if (!name.isEmpty()) {
            putText("D", name);
        } else {
            // Builds [page /Fit] with the page zero-based: a spin box at 3 writes [2 /Fit].
            host::CosObj dest = host::cosNewArray(doc, false, 2);
            host::cosArrayPut(dest, 0, host::cosNewInteger(doc, false, ui.pageSpinBox->value() - 1));
            host::cosArrayPut(dest, 1, host::cosNewName(doc, false, host::atomFromString("Fit")));
            host::cosDictPut(m_dict, "D", dest);
        }
        // Only true is written; unchecking removes the entry instead of storing false.
        if (ui.newWindowCheckBox->isChecked())
            host::cosDictPut(m_dict, "NewWindow", host::cosNewBoolean(doc, false, true));
        else
            host::cosDictRemove(m_dict, "NewWindow");
    }

private:
    Ui::GoToEmbeddedDlg ui;
};

} // namespace

std::unique_ptr<ActionEditorDlg> makeGoToEmbeddedEditor(QWidget* parent, const host::ActionEditRequest& request)
{
    return std::make_unique<GoToEmbeddedDlg>(parent, request);
}
