// "Launch" and "ImportData": the file the action opens (a document, or the
// form data to import), as a file specification relative to the document
// where possible.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "ActionEditorDlg.h"
#include "ui_FileActionDlg.h"

namespace {

class FileActionDlg : public ActionEditorDlg {
public:
    FileActionDlg(QWidget* parent, const host::ActionEditRequest& request) : ActionEditorDlg(parent, request)
    {
        ui.setupUi(this);
        const bool importsData = std::string_view(host::atomToString(request.type)) == "ImportData";
        setWindowTitle(importsData ? QStringLiteral("Import Form Data") : QStringLiteral("Open a File"));
        const QString filter = importsData ? QStringLiteral("Form data (*.fdf *.xfdf)") : QString();
        ui.fileLineEdit->setText(fileEntry());
        connect(ui.browseButton, &QPushButton::clicked, this, [this, filter] { browseInto(ui.fileLineEdit, filter); });
        setUpButtons(ui.buttonBox, [this] { return !ui.fileLineEdit->text().trimmed().isEmpty(); });
        connect(ui.fileLineEdit, &QLineEdit::textChanged, this, &ActionEditorDlg::refresh);
    }

    void store() override { putFile(ui.fileLineEdit->text().trimmed(), ui.relativeCheckBox->isChecked()); }

private:
    Ui::FileActionDlg ui;
};

} // namespace

std::unique_ptr<ActionEditorDlg> makeFileActionEditor(QWidget* parent, const host::ActionEditRequest& request)
{
    return std::make_unique<FileActionDlg>(parent, request);
}
