// "Add/Edit Page Mark": the mark of the page the front document shows.
#include <QCoreApplication>
#include <memory>

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "SM/Ui/CAddPageMarkDlg.h"
#include "SM/Engine/PageMarks/PageMarkDocument.h"
#include "SM/Engine/PageMarks/USMPageMarkUtils.h"
#include "host/view_annot_handlers.h"
#include "host/view_documents.h"
#include "ui_CAddPageMarkDlg.h"

namespace {

// The info keys in field order after the file name, so key i fills field Title + i.
constexpr const char* kInfoKeys[] = {"Title", "Subject", "Author", "Keywords"};

// The value must be below kValueCount; index 0 is the file name, then Title, Subject, Author and
// Keywords.
QLineEdit* ValueField(CAddPageMarkDlg& dialog, int value)
{
    QLineEdit* fields[pagemark::kValueCount] = {dialog.ui->filenameLineEdit, dialog.ui->titleLineEdit,
                                                 dialog.ui->subjectLineEdit, dialog.ui->authorLineEdit,
                                                 dialog.ui->keywordsLineEdit};
    return fields[value];
}

// The values of the page's mark, the last complete one when the page has
// several; false when it has none.
bool FillFromMark(CAddPageMarkDlg& dialog, const host::PDPage& page)
{
    bool found = false;
    for (int i = 0, count = host::annotCount(page); i < count; ++i) {
        const host::CosObj annot = host::annotAt(page, i).cosObj();
        if (!pagemark::IsPageMark(annot))
            continue;
        // Any page mark switches the title to Edit, even one whose values cannot be read and that
        // is skipped below.
        dialog.setWindowTitle(QStringLiteral("Edit Page Mark"));
        pagemark::Values values;
        if (!pagemark::ReadValues(annot, values))
            continue;
        // A later complete mark overwrites the fields an earlier one filled, so the last complete
        // mark wins.
        for (int v = 0; v < pagemark::kValueCount; ++v)
            ValueField(dialog, v)->setText(QString::fromStdString(values[v]));
        found = true;
    }
    return found;
}

// The document's own information and file name.
void FillWithDefaults(CAddPageMarkDlg& dialog, const host::PDDoc& doc)
{
    try {
        ORV_REQUIRE_HOST(host::Area::PDModel, 2, 0, "gPDModelVersion >=0x00020000");
        for (int i = 0; i < 4; ++i)
            ValueField(dialog, pagemark::Title + i)->setText(QString::fromStdString(host::infoText(doc, kInfoKeys[i])));
    } catch (const host::HostError&) {
        // The fields filled so far keep their values.
    }
    // The file name is set even when reading the document information failed.
    dialog.ui->filenameLineEdit->setText(QString::fromStdString(host::documentPath(doc).fileName()));
}

} // namespace

void USMPageMarkUtils::MarkCurrentPageWithName()
{
    try {
        ORV_REQUIRE_HOST(host::Area::View, 2, 0, "gAcroViewVersion >=0x00020000");
        host::AVDoc* front = host::activeDoc();
        host::AVPageView* view = front ? front->pageView() : nullptr;
        // Without a page view, or with a negative page number, there is no shown page to mark.
        if (!view || view->pageNumber() < 0)
            return;
        const host::PDDoc doc = front->pdDoc();
        const host::CosDoc cosDoc = host::cosDocOf(doc);
        const int pageNumber = view->pageNumber();
        host::PDPage page = host::acquirePage(doc, pageNumber);

        auto dialog = std::make_unique<CAddPageMarkDlg>();
        // The defaults are used only when the page has no readable mark.
        if (!FillFromMark(*dialog, page))
            FillWithDefaults(*dialog, doc);
        // SetPages gets the 1-based page and the page count; the third page of a 10-page document
        // gives 3 and 10.
        dialog->SetPages(pageNumber + 1, host::pageCount(doc));
        const int result = dialog->ExecModal();
        dialog->raise();
        QCoreApplication::processEvents();
        if (result != QDialog::Accepted)
            return;

        std::string values[pagemark::kValueCount];
        for (int v = 0; v < pagemark::kValueCount; ++v)
            values[v] = ValueField(*dialog, v)->text().toStdString();
        host::PDAnnot mark;
        // The five texts are passed in field order; a false answer returns without redrawing
        // anything.
        if (!MarkThisPageWithThisName(page, cosDoc, values[0].c_str(), values[1].c_str(), values[2].c_str(),
                                      values[3].c_str(), values[4].c_str(), &mark))
            return;
        // Only the new mark's area is redrawn, so the view shows the mark without a full repaint.
        const host::AVDevRect area = host::annotViewBBox(view, mark.cosObj());
        view->invalidateRect(&area);
    } catch (const host::HostError&) {
        // The document stays as it is at this point; there is no message.
    }
}
