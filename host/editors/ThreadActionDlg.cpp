// "Thread": an article of this document, chosen by its title, or the
// article with a number in another file.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "ActionEditorDlg.h"
#include "host/text.h"
#include "host/threads.h"
#include "ui_ThreadActionDlg.h"

namespace {

class ThreadActionDlg : public ActionEditorDlg {
public:
    ThreadActionDlg(QWidget* parent, const host::ActionEditRequest& request) : ActionEditorDlg(parent, request)
    {
        ui.setupUi(this);
        const host::PDDoc doc = document();
        // A null document gives an empty article list instead of a query.
        const int count = doc.isNull() ? 0 : host::threadCount(doc);
        for (int i = 0; i < count; ++i) {
            QString title = QString::fromStdString(host::threadInfoText(host::threadAt(doc, i), "Title"));
            // An untitled thread gets a 1-based placeholder title. A /D string equal to such a
            // placeholder is then found by load.
            if (title.isEmpty())
                title = QStringLiteral("Article %1").arg(i + 1);
            ui.articleComboBox->addItem(title);
        }
        ui.fileLineEdit->setText(fileEntry());
        // load must come after the combo box is filled, because it indexes into it and searches
        // its titles.
        load(doc, count);
        connect(ui.browseButton, &QPushButton::clicked, this,
                [this] { browseInto(ui.fileLineEdit, QStringLiteral("PDF files (*.pdf)")); });
        // A non-empty file means an article in another file. That article is chosen by number in
        // the spin box, so the combo box is disabled.
        auto inFile = [this] {
            const bool other = !ui.fileLineEdit->text().trimmed().isEmpty();
            ui.articleComboBox->setEnabled(!other);
            ui.articleSpinBox->setEnabled(other);
            refresh();
        };
        connect(ui.fileLineEdit, &QLineEdit::textChanged, this, inFile);
        // False only when no file is given and the combo box is empty (index -1), e.g. a document
        // without threads.
        setUpButtons(ui.buttonBox, [this] {
            return !ui.fileLineEdit->text().trimmed().isEmpty() || ui.articleComboBox->currentIndex() >= 0;
        });
        // Run once so the enabled states fit the loaded /F before the user types.
        inFile();
    }

    void store() override
    {
        const QString file = ui.fileLineEdit->text().trimmed();
        // Within this document /D is the 0-based combo box index. For another file it is the spin
        // value minus one, so spin 3 stores 2.
        int index = ui.articleComboBox->currentIndex();
        if (file.isEmpty()) {
            // Without a file, /F is dropped so the action points into this document.
            host::cosDictRemove(m_dict, "F");
        } else {
            putFile(file, true);
            index = ui.articleSpinBox->value() - 1;
        }
        host::cosDictPut(m_dict, "D", host::cosNewInteger(cosDoc(), false, index));
        // A bead of the former article would not belong to the new one.
        host::cosDictRemove(m_dict, "B");
    }

private:
    // /D: an index, a thread dictionary or a title.
    void load(const host::PDDoc& doc, int count)
    {
        const host::CosObj dest = host::cosDictGet(m_dict, "D");
        int index = -1;
        if (host::cosType(dest) == host::CosType::Integer) {
            // The integer is taken as a 0-based index. For example, index 5 in a document with 2
            // threads sets the spin box to 6 and leaves the combo box alone.
            index = host::cosIntegerValue(dest);
        } else if (host::cosType(dest) == host::CosType::Dictionary) {
            // A dictionary is matched by identity against each thread's object. No match leaves
            // the index at -1.
            for (int i = 0; i < count; ++i)
                if (host::threadAt(doc, i).cosObj() == dest)
                    index = i;
        } else if (host::cosType(dest) == host::CosType::String) {
            // A string is matched against the combo box titles. findText gives -1 when none is
            // equal.
            index = ui.articleComboBox->findText(
                QString::fromStdString(host::pdfTextToUtf8(host::cosStringValue(dest))));
        }
        if (index >= 0) {
            ui.articleSpinBox->setValue(index + 1);
            if (index < count)
                ui.articleComboBox->setCurrentIndex(index);
        }
    }

    Ui::ThreadActionDlg ui;
};

} // namespace

std::unique_ptr<ActionEditorDlg> makeThreadEditor(QWidget* parent, const host::ActionEditRequest& request)
{
    return std::make_unique<ThreadActionDlg>(parent, request);
}
